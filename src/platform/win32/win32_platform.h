// The Win32 backend: the game's window as an overlapped window of its own
// class, with the system menu's copy pop-up, GDI painting of the presented
// image, keys from a Unicode window (the IME's text included) converted to
// Shift_JIS, the clipboard, message boxes, the beep and the clocks.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace bomp::platform {

struct Win32Options {
  int zoom = 1;  // each image pixel shown as zoom x zoom device pixels (1 to 4)
};

std::unique_ptr<Platform> MakeWin32Platform(Win32Options options = {});

// Connects standard output and error to the console that started this
// program, when there is one and they lead nowhere yet (a GUI program has
// none of its own).
void UseParentConsole();

}  // namespace bomp::platform
