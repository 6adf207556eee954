// Dynamic-link libraries loaded at run time.
#include "platform/library.h"

#include <windows.h>

#include "platform/os/win32/wide.h"

namespace bomp::platform {

std::string SharedLibraryFile(const std::string& name) { return name + ".dll"; }

// A separator is added only when the directory lacks one, so the result of
// DefaultLibraryDirectory, which ends in a backslash, is joined as it is. An empty directory gives
// the bare file name.
std::string PathInDirectory(const std::string& directory, const std::string& file) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == '/') return directory + file;
  return directory + '\\' + file;
}

std::optional<std::string> DefaultLibraryDirectory() { return win32::Narrow(win32::ProgramDirectory()); }

// A failed load leaves handle_ null, for which Symbol answers nullptr and the destructor frees
// nothing.
Library::Library(const std::string& path) : handle_(LoadLibraryW(win32::Widen(path).c_str())) {}

// Pointers obtained from Symbol must not be used once this has released the library's last
// reference.
Library::~Library() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* Library::Symbol(const char* name) const {
  return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

}  // namespace bomp::platform
