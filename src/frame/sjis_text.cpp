/*
 * Converts CP932 bytes to UTF-8 through iconv, 256 output bytes at a time; if no converter can be
 * opened, the input comes back unchanged.
 */
#include "frame/sjis_text.h"

#include <iconv.h>

namespace bomp::frame {

std::string SjisToUtf8(std::string_view sjis) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(sjis);
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(sjis.data());
  std::size_t inLeft = sjis.size();
  while (inLeft > 0) {
    char* o = buffer;
    std::size_t oLeft = sizeof buffer;
    std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    // An error after some output, such as a full buffer, just loops again; only a stall skips a
    // byte.
    if (r == static_cast<std::size_t>(-1) && o == buffer) {
      out += '?';  // a byte that is no Shift_JIS character
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace bomp::frame
