// Timestamps for measuring the window backends, written to stderr when the
// environment variable BOMP_TIMING is 1:
//   bomp-timing: first-frame MS ms after start (epoch-ms E)
//       once, when the window first paints a presented image;
//   bomp-timing: pauses N in MS ms, cpu C ms (epoch-ms E)
//       when a wait for an event follows a run of N > 1 pauses: the time
//       from the start of the run's first pause to the wait, and the CPU
//       time the process used meanwhile (a play is one such run).
#pragma once

namespace bomp::platform {

bool TimingEnabled();
void NoteFirstFrame();
void NotePause();
void NoteWait();

}  // namespace bomp::platform
