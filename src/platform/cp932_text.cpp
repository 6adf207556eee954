// Texts from UTF-8 to Shift_JIS on every build, over the build's own
// Cp932Converter.
#include "platform/cp932.h"

namespace bomp::platform {

// Goes by the lead's range alone: 0xE3 gives 3, a continuation byte such as 0x81 gives 1. It is
// never 0, so a scan always advances.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out, std::size_t* badOffset) {
  Cp932Converter converter(Cp932Converter::Direction::FromUtf8);
  if (!converter.ok()) {
    if (badOffset) *badOffset = 0;
    return false;
  }
  std::size_t used = converter.Convert(utf8, out);
  if (used == utf8.size()) return true;
  if (badOffset) *badOffset = used;
  return false;
}

std::string Utf8ToCp932Lenient(std::string_view utf8) {
  std::string out;
  Cp932Converter converter(Cp932Converter::Direction::FromUtf8);
  if (!converter.ok()) return out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
    // A sequence cut off by the end is shortened to the bytes left: a lead of 3 with 2 remaining
    // gives n = 2.
    if (i + n > utf8.size()) n = utf8.size() - i;
    std::string piece;
    // Anything short of all n bytes drops the whole piece.
    if (converter.Convert(utf8.substr(i, n), piece) == n) out += piece;
    i += n;
  }
  return out;
}

}  // namespace bomp::platform
