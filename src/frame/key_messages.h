// The main window's key and character messages, handed to the key queue.
#pragma once

#include "screen/window_data.h"

namespace bomp::frame {

void OnKeyDown(screen::WindowData& window, int virtualKey);
void OnKeyUp(screen::WindowData& window, int virtualKey);
void OnChar(screen::WindowData& window, int code);

}  // namespace bomp::frame
