#include "data/number_text.h"

#include <cfenv>
#include <cstdio>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace bomp::data {
namespace {

constexpr int kMaxSignificantDigits = 28;
constexpr int kExponentLimit = 512;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The significant digits of |value| (d1 from 1 to 9), kept to `precision`
// digits with the half-up rule on digit precision+1, trailing zeros dropped.
struct Digits {
  char digit[20];
  int count = 0;     // 1..precision
  int exponent = 0;  // value = d1.d2d3... x 10^exponent
};

Digits SignificantDigits(double magnitude, int precision) {
  // A correctly rounded conversion to precision+1 digits: "d.ddd...e+XX".
  char text[48];
#if defined(__EMSCRIPTEN__)
  // Its C++ library has no floating-point to_chars; its printf rounds as correctly.
  const char* end = text + std::snprintf(text, sizeof text, "%.*e", precision, magnitude);
#else
  auto [end, ec] = std::to_chars(text, text + sizeof text, magnitude,
                                 std::chars_format::scientific, precision);
  (void)ec;
#endif
  Digits d;
  d.digit[0] = text[0];
  for (int i = 1; i <= precision; ++i) d.digit[i] = text[i + 1];
  const char* e = text + precision + 3;  // after "d." + digits + "e"
  if (*e == '+') ++e;
  std::from_chars(e, end, d.exponent);

  if (d.digit[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && d.digit[i] == '9') d.digit[i--] = '0';
    if (i >= 0) {
      ++d.digit[i];
    } else {
      d.digit[0] = '1';
      ++d.exponent;
    }
  }
  d.count = precision;
  while (d.count > 1 && d.digit[d.count - 1] == '0') --d.count;
  return d;
}

void AppendExponent(std::string& out, int exponent, NumberClass numberClass) {
  out += numberClass == NumberClass::Single ? 'E' : 'D';
  out += exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  int width = (numberClass == NumberClass::Double || magnitude >= 100) ? 3 : 2;
  char text[8];
  auto [end, ec] = std::to_chars(text, text + sizeof text, magnitude);
  (void)ec;
  out.append(static_cast<std::size_t>(width - (end - text) > 0 ? width - (end - text) : 0), '0');
  out.append(text, end);
}

// 10^n, exact up to 10^27 in extended precision.
long double PowerOfTen(int n) {
  static const long double kExact[] = {
      1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
      1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
      1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
  if (n < 28) return kExact[n];
  return std::pow(10.0L, static_cast<long double>(n));
}

}  // namespace

std::string FormatNumber(double value, NumberClass numberClass, SignStyle signStyle) {
  std::string out;
  bool negative = value < 0.0;
  if (negative) {
    out += '-';
  } else if (signStyle == SignStyle::BlankOrMinus) {
    out += ' ';
  }
  if (value == 0.0) {
    out += '0';
    return out;
  }
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "NaN" : "Inf";
    return out;
  }

  const int p = numberClass == NumberClass::Single ? 6 : 15;
  Digits d = SignificantDigits(std::fabs(value), p);
  const int e = d.exponent, n = d.count;
  if (e >= 0 && e < p) {
    for (int i = 0; i <= e; ++i) out += i < n ? d.digit[i] : '0';
    if (n > e + 1) {
      out += '.';
      out.append(d.digit + e + 1, static_cast<std::size_t>(n - e - 1));
    }
  } else if (e < 0 && (-e - 1 + n) <= p) {
    out += '.';
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out.append(d.digit, static_cast<std::size_t>(n));
  } else {
    out += d.digit[0];
    if (n > 1) {
      out += '.';
      out.append(d.digit + 1, static_cast<std::size_t>(n - 1));
    }
    AppendExponent(out, e, numberClass);
  }
  return out;
}

std::optional<ParsedNumber> ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Mantissa: significant digits (leading zeros dropped, at most 28 kept) and
  // the power of ten that the point and any dropped digits amount to.
  char significant[kMaxSignificantDigits];
  int kept = 0;
  long shift = 0;
  bool anyDigit = false, point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    anyDigit = true;
    if (kept == 0 && c == '0') {
      if (point) --shift;
      continue;
    }
    if (kept < kMaxSignificantDigits) {
      significant[kept++] = c;
      if (point) --shift;
    } else if (!point) {
      ++shift;
    }
  }
  if (!anyDigit && !point) return std::nullopt;

  ParsedNumber result;
  result.numberClass = kept > 7 ? NumberClass::Double : NumberClass::Single;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    bool doubleLetter = text[i] == 'D' || text[i] == 'd';
    result.numberClass = doubleLetter ? NumberClass::Double : NumberClass::Single;
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (kept == 0) {
    result.value = negative ? -0.0L : 0.0L;
    return result;
  }

  long decimalExponent = exponent + shift + kept - 1;  // of the first significant digit
  if (decimalExponent >= kExponentLimit || decimalExponent <= -kExponentLimit) return std::nullopt;

  fenv_t saved;
  std::feholdexcept(&saved);
  long double mantissa = 0.0L;
  if (kept <= 19) {
    std::uint64_t whole = 0;
    for (int k = 0; k < kept; ++k) whole = whole * 10 + static_cast<std::uint64_t>(significant[k] - '0');
    mantissa = static_cast<long double>(whole);
  } else {
    for (int k = 0; k < kept; ++k) mantissa = mantissa * 10.0L + (significant[k] - '0');
  }
  long scale = exponent + shift;
  long double value = scale < 0 ? mantissa / PowerOfTen(static_cast<int>(-scale))
                                : mantissa * PowerOfTen(static_cast<int>(scale));
  bool inRange = result.numberClass == NumberClass::Single
                     ? std::isfinite(static_cast<float>(value))
                     : std::isfinite(static_cast<double>(value));
  std::fesetenv(&saved);
  if (!inRange) return std::nullopt;
  result.value = negative ? -value : value;
  return result;
}

int RadixPrefix(std::string_view text) {
  if (text.size() < 2 || text[0] != '&') return 0;
  if (text[1] == 'H' || text[1] == 'h') return 16;
  if (text[1] == 'O' || text[1] == 'o') return 8;
  return 0;
}

double UnsignedRadixValue(std::string_view digits, int base) {
  double value = 0.0;
  for (char c : digits) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                   : base;
    if (d >= base) break;
    value = value * base + d;
  }
  return value;
}

}  // namespace bomp::data
