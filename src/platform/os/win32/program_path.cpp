/*
 * Gives the running executable's path, with forward slashes, and the command-line arguments, both
 * read from Windows as wide characters and returned in UTF-8. The caller's argv serves only when
 * Windows cannot split the command line.
 */
#include "platform/program_path.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/os/win32/wide.h"

namespace bomp::platform {

std::string ProgramPath(const char*) {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return win32::Narrow(path);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(win32::Narrow(wide[i]));
  // The pointer array and its strings are one allocation, so a single LocalFree releases both.
  LocalFree(wide);
  return arguments;
}

}  // namespace bomp::platform
