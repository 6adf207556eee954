/*
 * Walks the text once from left to right. Printable ASCII is copied byte by byte, and a byte from
 * 0x80 up is offered to CharacterLength, whose nonzero result is the number of bytes to copy as
 * they are. Whatever is refused is escaped as one byte and the scan resumes at the next one, so a
 * broken sequence does not swallow the good text after it.
 */
#include "platform/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace bomp::platform {
namespace {

// The length of the well-formed UTF-8 character at text[i] (a printable
// one: no C1 control), or 0.
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  std::size_t length;
  std::uint32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  // Indexed by length, the smallest code that needs that many bytes, which refuses overlong forms:
  // E0 80 AF decodes to 0x2F, below 0x800.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code <= 0x9F) return 0;  // a C1 control
  return length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += text[i++];
      continue;
    }
    if (std::size_t length = byte >= 0x80 ? CharacterLength(text, i) : 0) {
      out.append(text, i, length);
      i += length;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
    ++i;
  }
  return out;
}

}  // namespace bomp::platform
