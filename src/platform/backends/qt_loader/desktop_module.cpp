#include "platform/backends/qt_loader/desktop_module.h"

#include "platform/files.h"
#include "platform/library.h"

// The installation's directory of the module, relative to the program's.
#ifndef BOMP_DESKTOP_MODULE_DIR
#define BOMP_DESKTOP_MODULE_DIR "../lib/bomp"
#endif

namespace bomp::platform {
namespace {

// The loaded module's table. The module is never unloaded: the platform it
// makes, the toolkit's objects and their exit handlers live in it until the
// process ends.
const DesktopModule* loadedTable = nullptr;

// The directory part of `path` without its final separator ("." for none).
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// `relative` taken from `directory`, each leading "../" of it removing the
// directory's last part (the program's real path holds no links to go wrong).
std::string FromDirectory(std::string directory, std::string relative) {
  while (relative.compare(0, 3, "../") == 0 && directory != "." &&
         directory.find_first_of("/\\") != std::string::npos) {
    directory = DirectoryOf(directory);  // the root is its own parent
    relative.erase(0, 3);
  }
  return PathInDirectory(directory, relative);
}

std::string LoadFailure(const std::string& path, const std::string& reason) {
  return "cannot load the desktop backend " + path + ": " + reason;
}

}  // namespace

std::vector<std::string> DesktopModulePaths(const std::string& executable,
                                            const std::string& installedDirectory) {
  const std::string directory = DirectoryOf(executable);
  const std::string file = SharedLibraryFile(kDesktopModuleName);
  return {PathInDirectory(directory, file),
          PathInDirectory(FromDirectory(directory, installedDirectory), file)};
}

std::vector<std::string> DesktopModulePaths(const std::string& executable) {
  return DesktopModulePaths(executable, BOMP_DESKTOP_MODULE_DIR);
}

const DesktopModule* LoadDesktopModule(const std::string& executable, std::string& error) {
  if (loadedTable) return loadedTable;

  const std::vector<std::string> paths = DesktopModulePaths(executable);
  const std::string* path = nullptr;
  for (const std::string& candidate : paths) {
    if (EntryExists(candidate)) {
      path = &candidate;
      break;
    }
  }
  if (!path) {
    error = "the desktop backend is missing: neither " + paths[0] + " nor " + paths[1] + " exists";
    return nullptr;
  }
  Library opened(*path);
  if (!opened.IsOpen()) {
    error = LoadFailure(*path, opened.Error());
    return nullptr;
  }
  auto entry = reinterpret_cast<DesktopModuleEntry>(opened.Symbol(kDesktopModuleEntryPoint));
  if (!entry) {
    error = LoadFailure(*path, std::string("it has no entry point ") + kDesktopModuleEntryPoint);
    return nullptr;
  }
  const DesktopModule* module = entry();
  if (!module || module->version != kDesktopModuleInterface || !module->makePlatform ||
      !module->showFaultBox) {
    error = LoadFailure(*path, "it was built for another version of the program (interface " +
                                   std::to_string(module ? module->version : 0) + ", this one needs " +
                                   std::to_string(kDesktopModuleInterface) + ")");
    return nullptr;
  }
  opened.KeepLoaded();
  loadedTable = module;
  return loadedTable;
}

}  // namespace bomp::platform
