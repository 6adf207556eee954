#include "screen/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace bomp::screen {
namespace {

// Bytes to step over at an unconvertible place: one Shift_JIS byte, or the
// whole UTF-8 sequence of the character there.
std::size_t SkipLength(bool utf8Source, const char* at, std::size_t left) {
  if (!utf8Source) return 1;
  std::size_t n = 1;
  while (n < left && (static_cast<unsigned char>(at[n]) & 0xC0) == 0x80) ++n;
  return n;
}

std::string Convert(const char* to, const char* from, bool utf8Source, std::string_view in,
                    std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  char* source = const_cast<char*>(in.data());
  std::size_t sourceLeft = in.size();
  char buffer[512];
  while (sourceLeft > 0) {
    char* target = buffer;
    std::size_t targetLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &source, &sourceLeft, &target, &targetLeft);
    const int error = errno;
    out.append(buffer, static_cast<std::size_t>(target - buffer));
    if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
      // An invalid sequence, or an incomplete one at the end: replace it.
      out.append(replacement);
      const std::size_t step =
          error == EINVAL ? sourceLeft : SkipLength(utf8Source, source, sourceLeft);
      source += step;
      sourceLeft -= step;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  return Convert("UTF-8", "CP932", false, sjis, "\xEF\xBF\xBD");
}

std::string Utf8ToSjis(std::string_view utf8) { return Convert("CP932", "UTF-8", true, utf8, "?"); }

}  // namespace bomp::screen
