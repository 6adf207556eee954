// Shift_JIS through the system's code page 932 conversions.
#include "platform/cp932.h"

#include <windows.h>

namespace bomp::platform {
namespace {

constexpr UINT kShiftJis = 932;

// The length of the Shift_JIS character that starts with `lead`.
std::size_t ShiftJisLength(unsigned char lead) {
  return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
}

// One character of `in` (`code` page) as UTF-16; false when it is not one.
bool ToWide(UINT codePage, std::string_view in, std::wstring& wide) {
  wchar_t buffer[4];
  int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()),
                              buffer, 4);
  if (n <= 0) return false;
  wide.assign(buffer, static_cast<std::size_t>(n));
  return true;
}

// Single bytes that some code page 932 tables give characters of their own
// (U+0080, U+F8F0 to U+F8F3) but that are no Shift_JIS characters: refused,
// both ways, so that every build converts the same texts.
bool Unassigned(unsigned char byte) { return byte == 0x80 || byte == 0xA0 || byte >= 0xFD; }
bool UnassignedWide(const std::wstring& wide) {
  return wide.size() == 1 && (wide[0] == 0x80 || (wide[0] >= 0xF8F0 && wide[0] <= 0xF8F3));
}

}  // namespace

Cp932Converter::Cp932Converter(Direction direction) : direction_(direction), handle_(nullptr) {}

Cp932Converter::~Cp932Converter() = default;

bool Cp932Converter::ok() const { return IsValidCodePage(kShiftJis) != 0; }

// Character by character, so that the conversion stops exactly before the
// first sequence that does not convert.
std::size_t Cp932Converter::Convert(std::string_view in, std::string& out) {
  std::size_t i = 0;
  while (i < in.size()) {
    const auto lead = static_cast<unsigned char>(in[i]);
    std::size_t n = direction_ == Direction::FromUtf8 ? Utf8SequenceLength(lead) : ShiftJisLength(lead);
    if (i + n > in.size()) break;
    if (direction_ == Direction::ToUtf8 && n == 1 && Unassigned(lead)) break;
    std::wstring wide;
    if (!ToWide(direction_ == Direction::FromUtf8 ? CP_UTF8 : kShiftJis, in.substr(i, n), wide)) break;
    if (direction_ == Direction::FromUtf8 && UnassignedWide(wide)) break;
    char buffer[8];
    int got;
    if (direction_ == Direction::FromUtf8) {
      BOOL lossy = FALSE;
      got = WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(),
                                static_cast<int>(wide.size()), buffer, sizeof buffer, nullptr, &lossy);
      if (lossy) got = 0;
    } else {
      got = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), buffer,
                                sizeof buffer, nullptr, nullptr);
    }
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
    i += n;
  }
  return i;
}

}  // namespace bomp::platform
