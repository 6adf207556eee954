// Shared libraries on the web: the page cannot load code at run time, so the
// libraries the run-time knows are linked in, and opening one by its file
// name (in any directory) gives the built-in copy.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/library.h"

extern "C" int BompErrorText(void* library, std::uint16_t number, char* buffer, std::uint16_t size);

namespace bomp::platform {
namespace {

struct BuiltinSymbol {
  const char* library;  // file name
  const char* name;
  void* address;
};

const BuiltinSymbol kSymbols[] = {
    {"libbomperrtext.so", "BompErrorText", reinterpret_cast<void*>(&BompErrorText)},
};

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

Library::Library(const std::string& path) {
  for (const BuiltinSymbol& symbol : kSymbols) {
    if (FileName(path) == symbol.library) handle_ = const_cast<char*>(symbol.library);
  }
}

Library::~Library() = default;

void* Library::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  for (const BuiltinSymbol& symbol : kSymbols) {
    if (symbol.library == handle_ && std::strcmp(symbol.name, name) == 0) return symbol.address;
  }
  return nullptr;
}

}  // namespace bomp::platform
