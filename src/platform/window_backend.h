// The window backend of this build, as the program starts it. Each build
// compiles the one folder that implements this header (CMake picks it):
// backends/qt_loader/ (the Linux desktop: loads the module of backends/qt/),
// backends/win32/, backends/web/, or backends/no_window/ (a build without a
// window: headless runs only). A new backend brings its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace bomp::platform {

struct WindowOptions {
  int zoom = 1;            // --zoom: image pixels shown zoom x zoom device pixels
  bool zoomGiven = false;  // whether --zoom was given (else the backend's own choice)
  // Told each shot's file once it is saved (the recorder notes it).
  std::function<void(const std::string&)> onShot;
};

// What the system needs of the process before anything is written (on
// Windows: standard output and error joined to the console that started
// the program). Called first by main.
void PrepareProcess();

// The platform of the game's window for the program's command line; nullptr,
// with the reason on standard error, when there can be no window.
std::unique_ptr<Platform> MakeWindowPlatform(int& argc, char** argv, WindowOptions options);

// Shows the box a fault handler's fresh process was started for
// (IsFaultBoxInvocation) and gives the process's exit code.
int ShowFaultBoxProcess(const char* argv0, const std::string& title, const std::string& text);

// The end of main with `code`: a return, or, in the page, whose run may have
// handed control back to the browser on the way, an exit.
int EndProgram(int code);

}  // namespace bomp::platform
