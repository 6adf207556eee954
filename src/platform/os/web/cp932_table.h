// CP932 and Unicode by table, for targets without the C library's converter.
// The tables are generated at build time from the Linux C library's CP932
// converter (scripts/cp932_table.py), so both convert the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bomp::platform {

// Decodes the CP932 character at the start of `in`: its code point and its
// length in bytes (1 or 2); 0 when `in` is empty, starts with a byte that is
// no character, or ends inside a double-byte character.
std::size_t DecodeCp932(std::string_view in, char32_t& point);

// Appends the CP932 bytes of `point`; false when CP932 has no such character.
bool EncodeCp932(char32_t point, std::string& out);

// Decodes the UTF-8 sequence at the start of `in` (shortest form, a scalar
// value); its length, or 0 when it is invalid or incomplete.
std::size_t DecodeUtf8(std::string_view in, char32_t& point);
void EncodeUtf8(char32_t point, std::string& out);

}  // namespace bomp::platform
