#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace bomp::platform {
namespace {

// One conversion descriptor per call: conversions happen per typed key or
// per input-script line, so opening costs nothing that matters.
class Converter {
 public:
  Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  // Converts as much as it can; returns the number of input bytes consumed.
  std::size_t Convert(std::string_view in, std::string& out) {
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - srcLeft;
  }

 private:
  iconv_t cd_;
};

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string& out, std::size_t* badOffset) {
  Converter converter;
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
  Converter converter;
  if (!converter.ok()) return out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
    if (i + n > utf8.size()) n = utf8.size() - i;
    std::string piece;
    if (converter.Convert(utf8.substr(i, n), piece) == n) out += piece;
    converter.Reset();
    i += n;
  }
  return out;
}

}  // namespace bomp::platform
