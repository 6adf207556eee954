/*
 * Opens a shared library, keeps the loader's reason if that fails, and closes it with the object.
 */
#include "platform/library.h"

#include <dlfcn.h>

namespace bomp::platform {

Library::Library(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) {
    // dlerror clears its message when read, so the result is kept.
    const char* reason = ::dlerror();
    error_ = reason ? reason : "the library could not be loaded";
  }
}

Library::~Library() {
  if (handle_) ::dlclose(handle_);
}

void* Library::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace bomp::platform
