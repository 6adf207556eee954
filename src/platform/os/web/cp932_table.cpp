/*
 * Converts one character at a time between bytes and code points, CP932 by search in the generated
 * tables and UTF-8 by bit arithmetic. The decoders return the number of bytes taken and set the
 * point only on success; the encoders append to the caller's string. A text is converted by
 * pairing one side's decoder with the other's encoder and advancing by the returned length.
 */
#include "platform/os/web/cp932_table.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace bomp::platform {
namespace {

struct Pair {
  std::uint32_t from, to;
};

#include "cp932_table.inc"

// The table must be sorted by `from`, or the binary search misses entries.
template <std::size_t N>
const Pair* Find(const Pair (&table)[N], std::uint32_t key) {
  const Pair* found = std::lower_bound(std::begin(table), std::end(table), key,
                                       [](const Pair& p, std::uint32_t k) { return p.from < k; });
  return found != std::end(table) && found->from == key ? found : nullptr;
}

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

std::size_t DecodeCp932(std::string_view in, char32_t& point) {
  if (in.empty()) return 0;
  const auto lead = static_cast<unsigned char>(in[0]);
  if (const Pair* single = Find(kDecode, lead)) {
    point = single->to;
    return 1;
  }
  if (!IsLeadByte(lead) || in.size() < 2) return 0;
  // The key of a double-byte character has the lead byte on top: 0x82 0xA0 is looked up as 0x82A0.
  const Pair* pair = Find(kDecode, static_cast<std::uint32_t>(lead) << 8 | static_cast<unsigned char>(in[1]));
  if (!pair) return 0;
  point = pair->to;
  return 2;
}

bool EncodeCp932(char32_t point, std::string& out) {
  const Pair* pair = Find(kEncode, point);
  if (!pair) return false;
  if (pair->to > 0xFF) out += static_cast<char>(pair->to >> 8);
  out += static_cast<char>(pair->to & 0xFF);
  return true;
}

std::size_t DecodeUtf8(std::string_view in, char32_t& point) {
  if (in.empty()) return 0;
  const auto lead = static_cast<unsigned char>(in[0]);
  std::size_t length;
  char32_t value;
  char32_t smallest;
  if (lead < 0x80) {
    point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  if (in.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(in[i]);
    if ((byte & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E3 81 82 goes from 0x3 through 0xC1 to 0x3042.
    value = value << 6 | (byte & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 gives 0, below 0x800), surrogates, and values past the
  // Unicode range (F4 90 80 80 gives 0x110000).
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
  point = value;
  return length;
}

// The caller must pass a scalar value; it is not checked here.
void EncodeUtf8(char32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | point >> 6);
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | point >> 12);
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | point >> 18);
    out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace bomp::platform
