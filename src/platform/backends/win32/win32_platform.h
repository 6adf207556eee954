// The Win32 backend: the game's window (win32_window.h), the clipboard,
// message boxes, the beep and the clocks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace bomp::platform {

struct Win32Options {
  // Each image pixel shown as zoom x zoom device pixels (1 to 4); 0: as
  // many as the monitor's DPI asks for.
  int zoom = 0;
  // Told the file name of every shot F12 saved.
  std::function<void(const std::string&)> onShot;
};

std::unique_ptr<Platform> MakeWin32Platform(Win32Options options = {});

// Connects standard output and error to the console that started this
// program, when there is one and they lead nowhere yet (a GUI program has
// none of its own).
void UseParentConsole();

}  // namespace bomp::platform
