// The life of a run: the end sequence that abandons the script from any depth.
#pragma once

namespace bomp::frame {

// Thrown by EndRun and caught by start-up; it carries the script's stack away
// from wherever the run ends. Never caught anywhere else.
struct RunEnded {};

// The end sequence: closes the window and the open files, releases the
// run-time's resources and abandons the script. Never returns.
[[noreturn]] void EndRun();

}  // namespace bomp::frame
