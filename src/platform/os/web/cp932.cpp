// The converter of the page: CP932 and UTF-8 through the generated tables
// (the page has no C-library converter).
#include "platform/cp932.h"
#include "platform/os/web/cp932_table.h"

namespace bomp::platform {

Cp932Converter::Cp932Converter(Direction direction) : direction_(direction), handle_(nullptr) {}
Cp932Converter::~Cp932Converter() = default;
bool Cp932Converter::ok() const { return true; }

std::size_t Cp932Converter::Convert(std::string_view in, std::string& out) {
  std::size_t used = 0;
  while (used < in.size()) {
    char32_t point = 0;
    const std::string_view rest = in.substr(used);
    if (direction_ == Direction::FromUtf8) {
      const std::size_t length = DecodeUtf8(rest, point);
      if (length == 0 || !EncodeCp932(point, out)) break;
      used += length;
    } else {
      const std::size_t length = DecodeCp932(rest, point);
      if (length == 0) break;
      EncodeUtf8(point, out);
      used += length;
    }
  }
  return used;
}

}  // namespace bomp::platform
