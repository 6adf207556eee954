// The Windows build's window: the Win32 backend.
#include "platform/window_backend.h"

#include "platform/backends/win32/win32_platform.h"

namespace bomp::platform {

void PrepareProcess() { UseParentConsole(); }

std::unique_ptr<Platform> MakeWindowPlatform(int&, char**, WindowOptions options) {
  Win32Options win32;
  // Without --zoom the window takes as many device pixels as the monitor's DPI asks for.
  win32.zoom = options.zoomGiven ? options.zoom : 0;
  win32.onShot = std::move(options.onShot);
  return MakeWin32Platform(std::move(win32));
}

// The Windows fault box is shown by the faulting process itself.
int ShowFaultBoxProcess(const char*, const std::string&, const std::string&) { return 1; }

int EndProgram(int code) { return code; }

}  // namespace bomp::platform
