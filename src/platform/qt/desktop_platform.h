// The desktop backend: the window on the user's display (Qt 6 Widgets).
#pragma once

#include <memory>

#include "platform/platform.h"

namespace bomp::platform {

// Opens the display (makes the process's QApplication, or uses the one that
// exists). nullptr, with a message on stderr, when there is no display.
// `argc` and `argv` must outlive the platform (Qt keeps them).
std::unique_ptr<Platform> MakeDesktopPlatform(int& argc, char** argv);

}  // namespace bomp::platform
