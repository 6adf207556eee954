/*
 * Writes timing lines to stderr from one global run record: NotePause starts or extends a run, and
 * NoteWait reports and clears it. With timing off, each note returns before it changes any state.
 */
#include "platform/kit/timing_notes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system_clock.h"

namespace bomp::platform {
namespace {

struct PauseRun {
  int count = 0;
  std::int64_t startMs = 0;
  std::int64_t startCpuMs = 0;
};

PauseRun g_run;
bool g_firstFrameSeen = false;

}  // namespace

bool TimingEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("BOMP_TIMING");
    return value && std::strcmp(value, "1") == 0;
  }();
  return enabled;
}

void NoteFirstFrame() {
  if (g_firstFrameSeen || !TimingEnabled()) return;
  g_firstFrameSeen = true;
  std::fprintf(stderr, "bomp-timing: first-frame %lld ms after start (epoch-ms %lld)\n",
               static_cast<long long>(SinceProcessStartMs()), static_cast<long long>(EpochNowMs()));
}

void NotePause() {
  if (!TimingEnabled()) return;
  // Only the run's first pause reads the clocks; later ones just add to the count.
  if (g_run.count++ == 0) {
    g_run.startMs = MonotonicNowMs();
    g_run.startCpuMs = ProcessCpuMs();
  }
}

void NoteWait() {
  if (!TimingEnabled()) return;
  if (g_run.count > 1) {
    std::fprintf(stderr, "bomp-timing: pauses %d in %lld ms, cpu %lld ms (epoch-ms %lld)\n",
                 g_run.count, static_cast<long long>(MonotonicNowMs() - g_run.startMs),
                 static_cast<long long>(ProcessCpuMs() - g_run.startCpuMs), static_cast<long long>(EpochNowMs()));
  }
  // Cleared even when a lone pause went unreported, so the next pause takes fresh start times.
  g_run = PauseRun{};
}

}  // namespace bomp::platform
