/*
 * Finds the shared library with the desktop backend, opens it, checks it and hands out its table
 * of functions. Only the first candidate path that exists is opened; if that one fails, the other
 * is not tried. Success is remembered in two file-level pointers, so later calls return the same
 * table whatever executable they name. A failure leaves both null, and the next call starts over.
 */
#include "platform/desktop_module.h"

#include <memory>

#include "platform/files.h"
#include "platform/library.h"

// The installation's directory of the module, relative to the program's.
#ifndef BOMP_DESKTOP_MODULE_DIR
#define BOMP_DESKTOP_MODULE_DIR "../lib/bomp"
#endif

namespace bomp::platform {
namespace {

// The loaded module. Never unloaded: the platform it makes, the toolkit's
// objects and their exit handlers live in it until the process ends.
Library* loadedModule = nullptr;
// Set only after every check has passed, so non-null means that loading is complete.
const DesktopModule* loadedTable = nullptr;

// Keeps the separator: "/opt/bin/bomp" gives "/opt/bin/", and a bare "bomp" gives ".".
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string LoadFailure(const std::string& path, const std::string& reason) {
  return "cannot load the desktop backend " + path + ": " + reason;
}

}  // namespace

std::vector<std::string> DesktopModulePaths(const std::string& executable) {
  const std::string directory = DirectoryOf(executable);
  const std::string file = SharedLibraryFile(kDesktopModuleName);
  // The order is the order of preference: beside the program first, then the installation's
  // directory. The error for a missing backend names both entries.
  return {PathInDirectory(directory, file),
          PathInDirectory(PathInDirectory(directory, BOMP_DESKTOP_MODULE_DIR), file)};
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
  // Owned here until the checks are done, so each early return below destroys the Library again.
  auto opened = std::make_unique<Library>(*path);
  if (!opened->IsOpen()) {
    error = LoadFailure(*path, opened->Error());
    return nullptr;
  }
  auto entry = reinterpret_cast<DesktopModuleEntry>(opened->Symbol(kDesktopModuleEntryPoint));
  if (!entry) {
    error = LoadFailure(*path, std::string("it has no entry point ") + kDesktopModuleEntryPoint);
    return nullptr;
  }
  const DesktopModule* module = entry();
  // The version is compared before the function pointers are read, because a table of another
  // interface may be laid out differently.
  if (!module || module->version != kDesktopModuleInterface || !module->makePlatform ||
      !module->showFaultBox) {
    error = LoadFailure(*path, "it was built for another version of the program (interface " +
                                   std::to_string(module ? module->version : 0) + ", this one needs " +
                                   std::to_string(kDesktopModuleInterface) + ")");
    return nullptr;
  }
  loadedModule = opened.release();
  loadedTable = module;
  return loadedTable;
}

}  // namespace bomp::platform
