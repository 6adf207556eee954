// The life of a run: window servicing, the break, and the end sequence that
// abandons the script from any depth.
#pragma once

#include <cstdint>
#include <functional>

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

// The frame's one wait: waits for the main window's events and dispatches
// them until `done` holds (asked before each wait), then true. False when
// there is no window to wait in. A window that can deliver no more events is
// closed as if the player had closed it; once the quit notice is posted the
// run ends (EndRun).
bool WaitInWindow(const std::function<bool()>& done);

// The break character was read: the interrupted prompt, then the end.
[[noreturn]] void CheckBreak();

// Registers a function run at the end of the run, after the script was
// abandoned (the last registered runs first).
void AddExitCallback(void (*callback)());
// Runs and forgets the registered exit callbacks.
void RunExitCallbacks();

}  // namespace bomp::frame
