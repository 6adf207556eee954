// The desktop backend's entry point when it is loaded as the program's
// module (libbomp-desktop.so).
#include "platform/backends/qt_loader/desktop_module.h"
#include "platform/backends/qt/desktop_platform.h"

namespace {

constexpr bomp::platform::DesktopModule kModule{
    bomp::platform::kDesktopModuleInterface,
    &bomp::platform::MakeDesktopPlatform,
    &bomp::platform::ShowFaultBox,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const bomp::platform::DesktopModule* BompDesktopModule() {
  return &kModule;
}
