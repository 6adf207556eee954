// Conversions between the program's Shift_JIS bytes (code page 932) and the
// UTF-8 text of the platform.
#pragma once

#include <string>
#include <string_view>

namespace bomp::screen {

// Bytes that are no Shift_JIS character become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// Characters that Shift_JIS cannot hold become '?'.
std::string Utf8ToSjis(std::string_view utf8);

}  // namespace bomp::screen
