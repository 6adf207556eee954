// The file names of shared libraries and paths in directories, as on Linux
// (and in the page, whose built-in libraries keep their Linux names).
#include "platform/library.h"

namespace bomp::platform {

std::string SharedLibraryFile(const std::string& name) { return "lib" + name + ".so"; }

std::optional<std::string> DefaultLibraryDirectory() { return std::nullopt; }

std::string PathInDirectory(const std::string& directory, const std::string& file) {
  if (directory.empty() || directory.back() == '/') return directory + file;
  return directory + '/' + file;
}

}  // namespace bomp::platform
