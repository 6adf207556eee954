/*
 * Converts text between UTF-8 and CP932 through one iconv descriptor, opened with the object and
 * reused by each conversion.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace bomp::platform {

namespace {
iconv_t Iconv(void* handle) { return static_cast<iconv_t>(handle); }
}  // namespace

Cp932Converter::Cp932Converter(Direction direction)
    : direction_(direction),
      handle_(direction == Direction::FromUtf8 ? iconv_open("CP932", "UTF-8")
                                               : iconv_open("UTF-8", "CP932")) {}

Cp932Converter::~Cp932Converter() {
  if (ok()) iconv_close(Iconv(handle_));
}

bool Cp932Converter::ok() const { return Iconv(handle_) != reinterpret_cast<iconv_t>(-1); }

std::size_t Cp932Converter::Convert(std::string_view in, std::string& out) {
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    std::size_t result = iconv(Iconv(handle_), &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    // E2BIG only means that the buffer is full, so the next round goes on from src; other errors
    // stop at the input that failed.
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;  // EILSEQ, EINVAL
  }
  // Resets the shift state, so a conversion that stopped early does not affect the next.
  iconv(Iconv(handle_), nullptr, nullptr, nullptr, nullptr);
  return in.size() - srcLeft;
}

}  // namespace bomp::platform
