// A build without a window backend (the Linux build without the toolkit):
// headless runs only.
#include "platform/window_backend.h"

#include <cstdio>

namespace bomp::platform {

void PrepareProcess() {}

std::unique_ptr<Platform> MakeWindowPlatform(int&, char**, WindowOptions) {
  std::fputs("bomp: built without the desktop backend; use --headless --input FILE\n", stderr);
  return nullptr;
}

int ShowFaultBoxProcess(const char*, const std::string&, const std::string&) { return 1; }

int EndProgram(int code) { return code; }

}  // namespace bomp::platform
