// The Linux desktop's window: the module of backends/qt/, loaded the first
// time a window or the fault box is needed.
#include "platform/window_backend.h"

#include <cstdio>

#include "platform/backends/qt_loader/desktop_module.h"
#include "platform/printable_text.h"
#include "platform/files.h"

namespace bomp::platform {
namespace {

// The module, loaded beside or below the program; nullptr, with the reason
// on standard error, when it is missing or broken.
const DesktopModule* DesktopBackend(const char* argv0) {
  std::string error;
  const DesktopModule* module = LoadDesktopModule(ExecutablePath(argv0), error);
  if (!module) std::fprintf(stderr, "bomp: %s\n", PrintableText(error).c_str());
  return module;
}

}  // namespace

void PrepareProcess() {}

std::unique_ptr<Platform> MakeWindowPlatform(int& argc, char** argv, WindowOptions options) {
  const DesktopModule* module = DesktopBackend(argv[0]);
  if (!module) return nullptr;
  DesktopOptions desktop;
  desktop.zoom = options.zoom;
  desktop.onShot = std::move(options.onShot);
  return module->makePlatform(argc, argv, std::move(desktop));
}

int ShowFaultBoxProcess(const char* argv0, const std::string& title, const std::string& text) {
  const DesktopModule* module = DesktopBackend(argv0);
  return module ? module->showFaultBox(argv0, title, text) : 1;
}

int EndProgram(int code) { return code; }

}  // namespace bomp::platform
