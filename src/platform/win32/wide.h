// UTF-8 and UTF-16 for the wide-character calls of Windows.
#pragma once

#include <string>
#include <string_view>

namespace bomp::platform::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The directory of the running executable, with its final backslash.
std::wstring ProgramDirectory();

}  // namespace bomp::platform::win32
