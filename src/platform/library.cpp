/*
 * Builds library file names and paths, and wraps a dlopen handle that is closed with the object.
 */
#include "platform/library.h"

#include <dlfcn.h>

namespace bomp::platform {

std::string SharedLibraryFile(const std::string& name) { return "lib" + name + ".so"; }

std::string PathInDirectory(const std::string& directory, const std::string& file) {
  // An empty directory gives the bare file name, not a path at the root.
  if (directory.empty() || directory.back() == '/') return directory + file;
  return directory + '/' + file;
}

Library::Library(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

Library::~Library() {
  if (handle_) ::dlclose(handle_);
}

void* Library::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace bomp::platform
