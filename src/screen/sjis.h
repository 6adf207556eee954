// Shift_JIS (code page 932) text: conversion to and from UTF-8 and the
// decoding of single characters for glyph lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bomp::screen {

// True for the first byte of a two-byte Shift_JIS character (0x81-0x9F,
// 0xE0-0xFC).
constexpr bool IsSjisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Converts Shift_JIS bytes to UTF-8; a byte or pair that has no character
// becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// Converts UTF-8 text to Shift_JIS bytes; a character without a Shift_JIS
// form becomes "?".
std::string Utf8ToSjis(std::string_view utf8);

// The code point of one single-byte character (0 for a lead byte or a byte
// without a character).
char32_t DecodeSjisByte(std::uint8_t byte);

// The code point of the pair (lead, trail); 0 when the pair is no character.
char32_t DecodeSjisPair(std::uint8_t lead, std::uint8_t trail);

}  // namespace bomp::screen
