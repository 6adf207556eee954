// UTF-8 to Shift_JIS (code page 932) for typed text: the keyboard side of
// the platform turns what the user types into the byte codes of character
// messages.
#pragma once

#include <string>
#include <string_view>

namespace bomp::platform {

// Converts one or more UTF-8 characters to CP932. False (and `out` holds
// what was converted before) when the text is not valid UTF-8 or holds a
// character CP932 cannot represent; `badOffset` then gives the byte offset
// of the first character that failed.
bool Utf8ToCp932(std::string_view utf8, std::string& out, std::size_t* badOffset = nullptr);

// The same, character by character, leaving out the characters CP932 cannot
// represent (and invalid bytes).
std::string Utf8ToCp932Lenient(std::string_view utf8);

}  // namespace bomp::platform
