// UTF-8 and UTF-16 for the wide-character calls of Windows.
#pragma once

#include <string>
#include <string_view>

namespace bomp::platform::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The value of the environment variable `name` in UTF-8, read wide (the C
// library's getenv gives it in the ANSI code page); empty when it is unset.
std::string EnvironmentValue(const char* name);

// The directory of the running executable, with its final backslash.
std::wstring ProgramDirectory();

}  // namespace bomp::platform::win32
