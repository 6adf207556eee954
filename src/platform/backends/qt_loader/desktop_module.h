// The desktop backend lives in a module of its own (libbomp-desktop.so), so
// that a headless run never loads the toolkit: the program loads it the
// first time it needs a window or the fault box, and keeps it to the end of
// the process. The module's code calls the platform layer of the program
// that loaded it (the program exports its symbols); it has no copy of its own.
#pragma once

#include <string>
#include <vector>

#include "platform/backends/qt/desktop_platform.h"

namespace bomp::platform {

// The module's name, as SharedLibraryFile takes it.
inline constexpr const char* kDesktopModuleName = "bomp-desktop";
// The one symbol the program asks the module for.
inline constexpr const char* kDesktopModuleEntryPoint = "BompDesktopModule";
// Changed whenever the table below or the types it passes change, so that a
// module of another build is refused instead of called.
inline constexpr int kDesktopModuleInterface = 1;

// What the module gives the program.
struct DesktopModule {
  int version;  // kDesktopModuleInterface of the build that made the module
  std::unique_ptr<Platform> (*makePlatform)(int& argc, char** argv, DesktopOptions options);
  int (*showFaultBox)(const char* argv0, const std::string& title, const std::string& text);
};
using DesktopModuleEntry = const DesktopModule* (*)();

// Where the module of the program at `executable` (its real path) is looked
// for, in this order: beside the program (the build tree), then in
// `installedDirectory`, relative to the program's directory (each leading
// "../" taking away one part of it).
std::vector<std::string> DesktopModulePaths(const std::string& executable,
                                            const std::string& installedDirectory);
// The same with the installation's directory of this build (bin/../lib/bomp/
// for the usual layout).
std::vector<std::string> DesktopModulePaths(const std::string& executable);

// The loaded module, or nullptr with a one-line reason in `error` (the file
// and what the loader said) when it is missing or is no module of this
// program. Loaded once; later calls give the same table.
const DesktopModule* LoadDesktopModule(const std::string& executable, std::string& error);

}  // namespace bomp::platform
