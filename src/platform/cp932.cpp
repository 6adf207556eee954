/*
 * Converts text between UTF-8 and CP932; the converter class is built on iconv here unless
 * BOMP_CP932_TABLES is set. Each free function opens a converter for its own call. The strict one
 * passes the whole text and takes a short count as failure, while the lenient one passes one
 * character at a time and drops those that fail.
 */
#include "platform/cp932.h"

#if !BOMP_CP932_TABLES
#include <iconv.h>
#endif

#include <cerrno>

namespace bomp::platform {

#if !BOMP_CP932_TABLES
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

// iconv_open reports failure as (iconv_t)-1, not as null.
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
    // E2BIG only means the 256-byte buffer is full: its bytes are already appended and iconv has
    // advanced `src`, so the loop goes on from there.
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;  // EILSEQ, EINVAL
  }
  // Puts the descriptor back into its initial state, so input that stopped this call leaves
  // nothing behind for the next.
  iconv(Iconv(handle_), nullptr, nullptr, nullptr, nullptr);
  return in.size() - srcLeft;
}
#endif

namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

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
    std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
    // A sequence cut off by the end of the text: a last byte 0xE3 asks for 3 bytes, gets 1, fails
    // to convert and is left out.
    if (i + n > utf8.size()) n = utf8.size() - i;
    std::string piece;
    if (converter.Convert(utf8.substr(i, n), piece) == n) out += piece;
    i += n;
  }
  return out;
}

}  // namespace bomp::platform
