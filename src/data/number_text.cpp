/*
 * Turns numbers into decimal text and text back into numbers, with exact rules for rounding,
 * layout and range. Formatting reads sign, zero, infinity and NaN from the bits, then gets the
 * rounded digits and a decimal exponent, which together choose plain or exponent notation. Parsing
 * gathers digits and a power of ten, settles the class, and only then scales in extended precision
 * between saving and restoring the floating-point flags. The radix functions work separately: one
 * recognises the prefix, the other reads the digits after it.
 */
#include "data/number_text.h"

#include <cstdio>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "data/extended.h"

namespace bomp::data {
namespace {

constexpr int kMaxSignificantDigits = 28;
constexpr int kExponentLimit = 512;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The significant digits of |value| (d1 from 1 to 9), kept to `precision`
// digits with the half-up rule on digit precision+1, trailing zeros dropped.
struct Digits {
  // Must hold precision + 1 characters, because the guard digit used for rounding is stored here
  // too; at precision 15 that is 16.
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
  // std::from_chars accepts a minus sign but not a plus, so the plus has to be skipped first.
  if (*e == '+') ++e;
  std::from_chars(e, end, d.exponent);

  // The guard digit is itself already rounded: at precision 6, 1.23456496 arrives as 1.234565 and
  // goes up to 1.23457. A carry runs through nines: 9999996 becomes 1 with exponent 7.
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


}  // namespace

std::string FormatNumber(double value, NumberClass numberClass, SignStyle signStyle) {
  // The sign, zero and the values that are not numbers are read from the
  // bits: a comparison raises invalid for a NaN, and that flag would be taken
  // for a fault of the next checked step.
  constexpr std::uint64_t kInfinity = 0x7FF0000000000000ull;
  const auto bits = __builtin_bit_cast(std::uint64_t, value);
  const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
  const bool isNaN = magnitude > kInfinity;
  std::string out;
  // Negative zero and NaN get no minus; they take the blank when the style asks for one.
  if ((bits >> 63) && magnitude != 0 && !isNaN) {
    out += '-';
  } else if (signStyle == SignStyle::BlankOrMinus) {
    out += ' ';
  }
  if (magnitude == 0) {
    out += '0';
    return out;
  }
  if (magnitude >= kInfinity) {
    out += isNaN ? "NaN" : "Inf";
    return out;
  }

  const int p = numberClass == NumberClass::Single ? 6 : 15;
  // The sign bit is cleared because SignificantDigits expects a digit as the first character.
  Digits d = SignificantDigits(__builtin_bit_cast(double, magnitude), p);
  const int e = d.exponent, n = d.count;
  if (e >= 0 && e < p) {
    // Positions past the kept digits are filled with zeros: 1200 has digits 12 and e = 3. In the
    // single class 100000 stays plain, while 1000000 has e = 6 and becomes 1E+06.
    for (int i = 0; i <= e; ++i) out += i < n ? d.digit[i] : '0';
    if (n > e + 1) {
      out += '.';
      out.append(d.digit + e + 1, static_cast<std::size_t>(n - e - 1));
    }
  } else if (e < 0 && (-e - 1 + n) <= p) {
    // Leading zeros count towards the precision: .00125 needs 2 + 3 places and fits in 6, but
    // .00123457 needs 8 and becomes 1.23457E-03.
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
  // For 12.5 this ends at -1, for .005 at -3, and for a 30-digit whole number at +2.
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
  // A lone point counts as a number and yields zero; a lone sign does not.
  if (!anyDigit && !point) return std::nullopt;

  ParsedNumber result;
  // Trailing zeros count, so 1.0000000 is Double; an exponent letter below overrides this choice.
  result.numberClass = kept > 7 ? NumberClass::Double : NumberClass::Single;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    bool doubleLetter = text[i] == 'D' || text[i] == 'd';
    result.numberClass = doubleLetter ? NumberClass::Double : NumberClass::Single;
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      // Growth stops below one million, so a long run of digits cannot overflow, yet the remaining
      // digits are still consumed.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  // Handled before the range check, so zero is accepted with any exponent and keeps its sign.
  if (kept == 0) {
    result.value = negative ? -0.0L : 0.0L;
    return result;
  }

  // 12.5E3 gives 3 - 1 + 3 - 1 = 4. The check also bounds the scale before it is cast to int.
  long decimalExponent = exponent + shift + kept - 1;  // of the first significant digit
  if (decimalExponent >= kExponentLimit || decimalExponent <= -kExponentLimit) return std::nullopt;

  // The powers of ten are correctly rounded (exact up to 10^27).
  ext::HeldFlags saved = ext::HoldFlags();
  ext::Extended mantissa = ext::FromInt(0);
  // Nineteen digits always fit in 64 bits; longer mantissas are built in extended steps that may
  // round.
  if (kept <= 19) {
    std::uint64_t whole = 0;
    for (int k = 0; k < kept; ++k) whole = whole * 10 + static_cast<std::uint64_t>(significant[k] - '0');
    mantissa = ext::FromUint64(whole);
  } else {
    const ext::Extended ten = ext::FromInt(10);
    for (int k = 0; k < kept; ++k) {
      mantissa = ext::Add(ext::Multiply(mantissa, ten), ext::FromInt(significant[k] - '0'));
    }
  }
  long scale = exponent + shift;
  ext::Extended value = scale < 0 ? ext::Divide(mantissa, ext::PowerOfTen(static_cast<int>(-scale)))
                                  : ext::Multiply(mantissa, ext::PowerOfTen(static_cast<int>(scale)));
  // Narrowing only tests the range: 1E39 is refused, 1D39 accepted. It can raise flags, so it must
  // come before RestoreFlags.
  bool inRange = result.numberClass == NumberClass::Single ? std::isfinite(ext::ToFloat(value))
                                                           : std::isfinite(ext::ToDouble(value));
  ext::RestoreFlags(saved);
  if (!inRange) return std::nullopt;
  result.value = ext::ToLongDouble(negative ? ext::Negate(value) : value);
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
    // Any other character maps to base, which ends the loop, as does a digit too large for the
    // base, such as 8 in octal.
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
