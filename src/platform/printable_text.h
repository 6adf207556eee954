// Text from outside (a file's line, an argument) made safe to show on a
// terminal: control bytes, C1 controls and bytes that are not UTF-8 become
// \xNN; UTF-8 characters (Japanese text) stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace bomp::platform {

std::string PrintableText(std::string_view text);

}  // namespace bomp::platform
