#include "screen/sjis.h"

#include <array>
#include <memory>

#include "platform/cp932.h"

namespace bomp::screen {
namespace {

// One conversion direction, opened on first use and kept for the process;
// Convert leaves `in` at the first sequence that does not convert and tells
// whether there was one.
class Converter {
 public:
  explicit Converter(platform::Cp932Converter::Direction direction) : iconv_(direction) {}
  bool ok() const { return iconv_.ok(); }
  bool Convert(std::string_view& in, std::string& out) {
    in.remove_prefix(iconv_.Convert(in, out));
    return in.empty();
  }

 private:
  platform::Cp932Converter iconv_;
};

Converter& SjisToUtf8Converter() {
  static Converter converter(platform::Cp932Converter::Direction::ToUtf8);
  return converter;
}

Converter& Utf8ToSjisConverter() {
  static Converter converter(platform::Cp932Converter::Direction::FromUtf8);
  return converter;
}

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Decodes one UTF-8 sequence (the whole input); 0 when it is not exactly one.
char32_t DecodeOneUtf8(const std::string& text) {
  if (text.empty()) return 0;
  auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = Utf8SequenceLength(lead);
  if (length != text.size()) return 0;
  if (length == 1) return lead;
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return value;
}

char32_t DecodeBytes(const char* bytes, std::size_t length) {
  Converter& converter = SjisToUtf8Converter();
  if (!converter.ok()) return 0;
  std::string_view in(bytes, length);
  std::string out;
  if (!converter.Convert(in, out) || !in.empty()) return 0;
  return DecodeOneUtf8(out);
}

// Code points of single bytes and of pairs, filled one lead byte at a time
// on first use: glyph lookup runs for every character drawn.
struct DecodeTables {
  std::array<char32_t, 256> single{};
  std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> pairs;

  DecodeTables() {
    for (int byte = 0; byte < 256; ++byte) {
      if (IsSjisLeadByte(static_cast<std::uint8_t>(byte))) continue;
      char c = static_cast<char>(byte);
      single[byte] = byte < 0x80 ? static_cast<char32_t>(byte) : DecodeBytes(&c, 1);
    }
  }

  const std::array<char32_t, 256>& Row(std::uint8_t lead) {
    if (!pairs[lead]) {
      auto row = std::make_unique<std::array<char32_t, 256>>();
      for (int trail = 0; trail < 256; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        (*row)[trail] = DecodeBytes(pair, 2);
      }
      pairs[lead] = std::move(row);
    }
    return *pairs[lead];
  }
};

DecodeTables& Tables() {
  static DecodeTables tables;
  return tables;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  Converter& converter = SjisToUtf8Converter();
  while (!sjis.empty()) {
    if (converter.ok() && converter.Convert(sjis, out)) break;
    // An unconvertible byte or pair: replace it and go on after it.
    std::size_t skip = IsSjisLeadByte(static_cast<std::uint8_t>(sjis[0])) && sjis.size() > 1 ? 2 : 1;
    out += "\xEF\xBF\xBD";
    sjis.remove_prefix(skip);
  }
  return out;
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  Converter& converter = Utf8ToSjisConverter();
  while (!utf8.empty()) {
    if (converter.ok() && converter.Convert(utf8, out)) break;
    std::size_t skip = Utf8SequenceLength(static_cast<unsigned char>(utf8[0]));
    out += '?';
    utf8.remove_prefix(skip < utf8.size() ? skip : utf8.size());
  }
  return out;
}

char32_t DecodeSjisByte(std::uint8_t byte) { return Tables().single[byte]; }

char32_t DecodeSjisPair(std::uint8_t lead, std::uint8_t trail) {
  if (!IsSjisLeadByte(lead)) return 0;
  return Tables().Row(lead)[trail];
}

}  // namespace bomp::screen
