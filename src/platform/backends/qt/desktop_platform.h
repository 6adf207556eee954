// The desktop backend: the window on the user's display (Qt 6 Widgets).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace bomp::platform {

struct DesktopOptions {
  int zoom = 1;  // the window shows each image pixel as zoom x zoom pixels (1 to 4)
  // Told the file name of every shot the screenshot key (F12) saved.
  std::function<void(const std::string&)> onShot;
};

// Opens the display (makes the process's QApplication, or uses the one that
// exists). nullptr, with a message on stderr, when there is no display.
// `argc` and `argv` must outlive the platform (Qt keeps them).
std::unique_ptr<Platform> MakeDesktopPlatform(int& argc, char** argv, DesktopOptions options = {});

// The box of a processor fault, in the fresh process the fault handler
// started: error icon, OK, above every other window. Returns once OK closed
// it: 0, or 1 when there is no display to show it on.
int ShowFaultBox(const char* argv0, const std::string& title, const std::string& text);

}  // namespace bomp::platform
