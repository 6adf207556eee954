/*
 * Gives the full path of the running executable as UTF-8 with forward slashes, ignoring the
 * argument it is passed.
 */
#include "platform/program_path.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/wide.h"

namespace bomp::platform {

std::string ProgramPath(const char*) {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return win32::Narrow(path);
}

}  // namespace bomp::platform
