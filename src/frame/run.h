// The life of a run: window servicing, the break, and the end sequence that
// abandons the script from any depth.
#pragma once

#include <cstdint>

namespace bomp::frame {

// Thrown by EndRun and caught by start-up; it carries the script's stack away
// from wherever the run ends. Never caught anywhere else.
struct RunEnded {};

// The end sequence: closes the window and the open files, releases the
// run-time's resources and abandons the script. Never returns.
[[noreturn]] void EndRun();

// ExitCode := code, then the end sequence (no prompt).
[[noreturn]] void EndProgram(std::uint16_t code);

// Takes and dispatches every waiting window event without blocking; false
// when the quit notice of the main window was taken.
bool ServiceWindow();

// The break character was read: the interrupted prompt, then the end.
[[noreturn]] void CheckBreak();

// Registers a function run at the end of the run, after the script was
// abandoned (the last registered runs first).
void AddExitCallback(void (*callback)());
// Runs and forgets the registered exit callbacks.
void RunExitCallbacks();

}  // namespace bomp::frame
