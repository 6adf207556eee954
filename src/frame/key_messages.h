// The key messages of the main window (frame/window_events.h dispatches
// them); they fill the main window's key queue.
#pragma once

#include "screen/window_data.h"

namespace bomp::frame {

// Key down with a virtual key: the keys without a character put their codes
// into the queue; Shift and Ctrl set their modifier bits.
void OnKeyDown(screen::WindowData& window, int virtualKey);
// Key up: releasing Shift or Ctrl clears its bit.
void OnKeyUp(screen::WindowData& window, int virtualKey);
// A character message (one byte; a double-byte character comes as two): queued;
// the break character 3 also sets the break request.
void OnChar(screen::WindowData& window, int code);

}  // namespace bomp::frame
