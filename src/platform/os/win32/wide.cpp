/*
 * Converts between UTF-8 and UTF-16 and, on top of that, reads environment variables and the
 * program's directory through the wide calls. Each conversion calls Windows twice, first for the
 * length and then to fill a string of exactly that length.
 */
#include "platform/os/win32/wide.h"

#include <windows.h>

namespace bomp::platform::win32 {

std::wstring Widen(std::string_view utf8) {
  // Windows rejects a length of 0, so empty text is answered here.
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::string EnvironmentValue(const char* name) {
  const std::wstring wideName = Widen(name);
  std::wstring value(256, L'\0');
  DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
  // When the buffer is too small, n is the size needed with the terminator; on success it excludes
  // it. A 300-character value first gives 301, then 300 in the enlarged buffer.
  if (n >= value.size()) {
    value.resize(n);
    n = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
  }
  // This also gives an empty result if the value grew between the two calls.
  if (n == 0 || n >= value.size()) return {};
  value.resize(n);
  return Narrow(value);
}

std::wstring ProgramDirectory() {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace bomp::platform::win32
