// Temporary: Shift_JIS to UTF-8 for the frame's message boxes and settings,
// until the text area's conversion is available.
#pragma once

#include <string>
#include <string_view>

namespace bomp::frame {

std::string SjisToUtf8(std::string_view sjis);

}  // namespace bomp::frame
