// A double-extended number computed in software: the 80-bit format of the x87
// (sign, 15-bit exponent, 64-bit significand with an explicit integer bit),
// with the results and the status flags that unit gives at 64-bit precision,
// rounding to nearest even, every exception masked. For targets whose
// hardware has no such format.
//
// Every operation takes the sticky status flags it adds to; it never clears
// them. Encodings the x87 refuses (unnormals, pseudo-NaNs, pseudo-infinities)
// are invalid operands here too. A pseudo-denormal (biased exponent 0 with
// the integer bit set) is taken as the x87 takes it, in the arithmetic, the
// comparisons and the conversions alike: as the same significand at the
// smallest normal's exponent; no arithmetic result is ever one. Underflow
// is reported only for a tiny result that is also inexact, as a masked
// underflow is.
#pragma once

#include <cstdint>

namespace bomp::data {

// The status flags, with the bit positions of the x87 status word.
enum SoftFlag : unsigned {
  kSoftInvalid = 0x01,
  kSoftDivideByZero = 0x04,
  kSoftOverflow = 0x08,
  kSoftUnderflow = 0x10,
  kSoftInexact = 0x20,
};

// Where an order comparison finds nothing to order.
enum class SoftOrder { Less, Equal, Greater, Unordered };

struct SoftExtended {
  std::uint64_t significand = 0;  // bit 63 is the integer bit
  std::uint16_t signExponent = 0;  // bit 15 the sign, bits 0..14 the biased exponent

  static constexpr SoftExtended FromParts(bool negative, unsigned biasedExponent,
                                          std::uint64_t significand) {
    SoftExtended x;
    x.significand = significand;
    x.signExponent = static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (biasedExponent & 0x7FFFu));
    return x;
  }
  constexpr bool Negative() const { return (signExponent & 0x8000u) != 0; }
  constexpr unsigned BiasedExponent() const { return signExponent & 0x7FFFu; }
  constexpr bool IsNaN() const {
    return BiasedExponent() == 0x7FFF && (significand & 0x7FFFFFFFFFFFFFFFull) != 0;
  }
  constexpr bool IsInfinite() const {
    return BiasedExponent() == 0x7FFF && (significand & 0x7FFFFFFFFFFFFFFFull) == 0;
  }
  constexpr bool IsFinite() const { return BiasedExponent() != 0x7FFF; }
  constexpr bool IsZero() const { return BiasedExponent() == 0 && significand == 0; }
};

constexpr bool SameBits(SoftExtended a, SoftExtended b) {
  return a.significand == b.significand && a.signExponent == b.signExponent;
}

SoftExtended SoftAdd(SoftExtended a, SoftExtended b, unsigned& flags);
SoftExtended SoftSubtract(SoftExtended a, SoftExtended b, unsigned& flags);
SoftExtended SoftMultiply(SoftExtended a, SoftExtended b, unsigned& flags);
SoftExtended SoftDivide(SoftExtended a, SoftExtended b, unsigned& flags);

// Sign changes: exact, no flag, a NaN keeps its payload.
constexpr SoftExtended SoftNegate(SoftExtended x) {
  x.signExponent = static_cast<std::uint16_t>(x.signExponent ^ 0x8000u);
  return x;
}
constexpr SoftExtended SoftAbs(SoftExtended x) {
  x.signExponent = static_cast<std::uint16_t>(x.signExponent & 0x7FFFu);
  return x;
}

// Comparisons. The quiet one raises invalid only for a signalling NaN, the
// ordered one for any NaN.
SoftOrder SoftCompareQuiet(SoftExtended a, SoftExtended b, unsigned& flags);
SoftOrder SoftCompareOrdered(SoftExtended a, SoftExtended b, unsigned& flags);

// To an integral value in the same format, rounding down or toward zero, as
// the C library's floor and trunc do on the x87: a dropped fraction sets
// inexact; a signalling NaN raises invalid and is quieted.
SoftExtended SoftFloor(SoftExtended x, unsigned& flags);
SoftExtended SoftTrunc(SoftExtended x, unsigned& flags);

// Exact widening; a signalling NaN raises invalid and is quieted.
SoftExtended SoftFromFloat(float f, unsigned& flags);
SoftExtended SoftFromDouble(double d, unsigned& flags);
SoftExtended SoftFromInt64(std::int64_t n);
SoftExtended SoftFromUint64(std::uint64_t n);

// Rounding to the narrower formats, to nearest even.
float SoftToFloat(SoftExtended x, unsigned& flags);
double SoftToDouble(SoftExtended x, unsigned& flags);

// Conversion to integers truncating toward zero; a NaN, an infinity or a value
// out of range gives the integer indefinite (the most negative integer) and
// invalid; a fraction dropped sets inexact.
std::int32_t SoftToInt32(SoftExtended x, unsigned& flags);
std::int64_t SoftToInt64(SoftExtended x, unsigned& flags);

// The IEEE binary128 encoding of a number (WebAssembly's long double) as its
// two 64-bit halves: the same sign and 15-bit biased exponent (1 for a
// pseudo-denormal, whose value is a normal one there), and 112 fraction bits
// without the integer bit, so every number moves across exactly. Back, the
// fraction is rounded to 63 bits (to nearest even), without flags.
struct Binary128 {
  std::uint64_t low, high;
};
Binary128 SoftToBinary128(SoftExtended x);
SoftExtended SoftFromBinary128(Binary128 bits);

// 10^n for 0 <= n < 5000, correctly rounded (inexact set when it is not exact).
SoftExtended SoftPowerOfTen(int n, unsigned& flags);

}  // namespace bomp::data
