#include "data/soft_extended.h"

#include <cstring>
#include <utility>

#include "data/int128.h"

namespace bomp::data {
namespace {

using U128 = UInt128;

constexpr unsigned kMaxBiased = 0x7FFF;
constexpr int kBias = 16383;
constexpr std::uint64_t kIntegerBit = 0x8000000000000000ull;
constexpr std::uint64_t kQuietBit = 0x4000000000000000ull;

// The x87 decides that a result is tiny from the value rounded to the
// destination's precision with an unbounded exponent (so a value that rounds
// up to the smallest normal is not tiny).
constexpr bool kTininessAfterRounding = true;

// A binary format that results are rounded to.
struct Format {
  int precision;    // significand bits, the leading one included
  int minExponent;  // exponent of the smallest normal
  int maxExponent;  // exponent of the largest finite
};
constexpr Format kExtendedFormat{64, -16382, 16383};
constexpr Format kDoubleFormat{53, -1022, 1023};
constexpr Format kFloatFormat{24, -126, 127};

// A rounded result: zero, infinity, or significand x 2^(exponent - precision + 1)
// where the significand's bit precision-1 is set for normal numbers and clear
// for subnormal ones (whose exponent is then minExponent).
struct Rounded {
  enum Kind { Zero, Finite, Infinite } kind = Zero;
  bool negative = false;
  std::uint64_t significand = 0;
  int exponent = 0;
};

int LeadingZeros(U128 m) {
  auto high = static_cast<std::uint64_t>(m >> 64);
  if (high) return __builtin_clzll(high);
  return 64 + __builtin_clzll(static_cast<std::uint64_t>(m));
}

// The top k bits of m (bit 127 set), rounded to nearest even; the result may
// be 2^k after a carry. k may be 0 or negative: the value then lies below one
// unit of the kept position (k == 0: at least half of it).
U128 RoundTop(U128 m, int k, bool& inexact) {
  if (k <= 0) {
    inexact = true;
    return (k == 0 && m > (U128(1) << 127)) ? 1 : 0;
  }
  int shift = 128 - k;
  U128 keep = m >> shift;
  U128 rest = m & ((U128(1) << shift) - 1);
  U128 half = U128(1) << (shift - 1);
  inexact = rest != 0;
  if (rest > half || (rest == half && (keep & 1))) ++keep;
  return keep;
}

// Rounds m x 2^t (m != 0, bit 0 of m may stand for bits further below) to the
// format, adding the flags a masked x87 raises.
Rounded Round(bool negative, U128 m, int t, const Format& f, unsigned& flags) {
  Rounded r;
  r.negative = negative;
  if (m == 0) return r;  // only from an unnormal zero, which the x87 itself refuses
  int lz = LeadingZeros(m);
  m <<= lz;
  int e = t + 127 - lz;  // the exponent of the leading bit
  const int p = f.precision;

  bool inexact = false;
  U128 full = RoundTop(m, p, inexact);
  if (e >= f.minExponent) {
    if (full >> p) {
      full >>= 1;
      ++e;
    }
    if (e > f.maxExponent) {
      flags |= kSoftOverflow | kSoftInexact;
      r.kind = Rounded::Infinite;
      return r;
    }
    if (inexact) flags |= kSoftInexact;
    r.kind = Rounded::Finite;
    r.significand = static_cast<std::uint64_t>(full);
    r.exponent = e;
    return r;
  }

  bool tiny = kTininessAfterRounding ? e + static_cast<int>(full >> p) < f.minExponent : true;
  int kept = p - (f.minExponent - e);
  U128 denormal = RoundTop(m, kept, inexact);
  if (inexact) {
    flags |= kSoftInexact;
    if (tiny) flags |= kSoftUnderflow;
  }
  r.significand = static_cast<std::uint64_t>(denormal);
  r.exponent = f.minExponent;
  r.kind = denormal ? Rounded::Finite : Rounded::Zero;
  return r;
}

SoftExtended Infinity(bool negative) { return SoftExtended::FromParts(negative, kMaxBiased, kIntegerBit); }
SoftExtended Zero(bool negative) { return SoftExtended::FromParts(negative, 0, 0); }
// The NaN an invalid operation produces: the "real indefinite".
SoftExtended DefaultNaN() { return SoftExtended::FromParts(true, kMaxBiased, kIntegerBit | kQuietBit); }

SoftExtended Encode(const Rounded& r) {
  switch (r.kind) {
    case Rounded::Zero:
      return Zero(r.negative);
    case Rounded::Infinite:
      return Infinity(r.negative);
    case Rounded::Finite:
      break;
  }
  unsigned biased = (r.significand & kIntegerBit) ? static_cast<unsigned>(r.exponent + kBias) : 0;
  return SoftExtended::FromParts(r.negative, biased, r.significand);
}

SoftExtended RoundExtended(bool negative, U128 m, int t, unsigned& flags) {
  return Encode(Round(negative, m, t, kExtendedFormat, flags));
}

// Narrow formats: the bits of an IEEE binary format with `fractionBits`
// stored fraction bits and the exponent bias of `f`.
std::uint64_t EncodeNarrow(const Rounded& r, const Format& f) {
  const int fractionBits = f.precision - 1;
  const int exponentBits = f.precision == 24 ? 8 : 11;
  std::uint64_t sign = static_cast<std::uint64_t>(r.negative) << (fractionBits + exponentBits);
  std::uint64_t allOnes = (std::uint64_t{1} << exponentBits) - 1;
  switch (r.kind) {
    case Rounded::Zero:
      return sign;
    case Rounded::Infinite:
      return sign | (allOnes << fractionBits);
    case Rounded::Finite:
      break;
  }
  std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
  bool normal = (r.significand >> fractionBits) & 1;
  std::uint64_t biased = normal ? static_cast<std::uint64_t>(r.exponent + f.maxExponent) : 0;
  return sign | (biased << fractionBits) | (r.significand & fractionMask);
}

bool IsSignalling(SoftExtended x) { return x.IsNaN() && !(x.significand & kQuietBit); }

// Encodings without the integer bit where it belongs (unnormals, pseudo-NaNs
// and pseudo-infinities): the x87 refuses them as invalid operands.
bool IsUnsupported(SoftExtended x) {
  return x.BiasedExponent() != 0 && !(x.significand & kIntegerBit);
}
SoftExtended Quieted(SoftExtended x) {
  x.significand |= kQuietBit;
  return x;
}

// The NaN result of an operation with at least one NaN operand: a quiet NaN
// beats a signalling one, else the larger significand wins; a signalling NaN
// raises invalid.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b, unsigned& flags) {
  if (IsSignalling(a) || IsSignalling(b)) flags |= kSoftInvalid;
  if (!a.IsNaN()) return Quieted(b);
  if (!b.IsNaN()) return Quieted(a);
  bool sa = IsSignalling(a), sb = IsSignalling(b);
  if (sa != sb) return sa ? b : a;
  std::uint64_t fa = a.significand & ~kQuietBit, fb = b.significand & ~kQuietBit;
  if (fa != fb) return Quieted(fa > fb ? a : b);
  return Quieted(a.Negative() ? b : a);
}

// The value of a finite nonzero number as significand x 2^exponent.
struct Magnitude {
  std::uint64_t significand;
  int exponent;
};
Magnitude MagnitudeOf(SoftExtended x) {
  int biased = static_cast<int>(x.BiasedExponent());
  if (biased == 0) biased = 1;  // subnormals share the smallest normal's scale
  return {x.significand, biased - kBias - 63};
}

// Shifts right by `count`, keeping any bit shifted out as a one in bit 0.
U128 ShiftRightJamming(U128 m, int count) {
  if (count <= 0) return m;
  if (count >= 128) return m != 0;
  U128 lost = m & ((U128(1) << count) - 1);
  return (m >> count) | U128(lost != 0);
}

SoftExtended AddMagnitudes(SoftExtended a, SoftExtended b, bool subtract, unsigned& flags) {
  if (IsUnsupported(a) || IsUnsupported(b)) {
    flags |= kSoftInvalid;
    return DefaultNaN();
  }
  // a + b, or a - b with b's sign already turned: the signs decide.
  bool negA = a.Negative(), negB = b.Negative() != subtract;
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b, flags);
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsInfinite() && b.IsInfinite() && negA != negB) {
      flags |= kSoftInvalid;
      return DefaultNaN();
    }
    return Infinity(a.IsInfinite() ? negA : negB);
  }
  if (a.IsZero() && b.IsZero()) return Zero(negA && negB);
  if (b.IsZero()) return RoundExtended(negA, a.significand, MagnitudeOf(a).exponent, flags);
  if (a.IsZero()) return RoundExtended(negB, b.significand, MagnitudeOf(b).exponent, flags);

  Magnitude ma = MagnitudeOf(a), mb = MagnitudeOf(b);
  // Both significands at bits 63..126, so that a sum cannot overflow.
  U128 x = U128(ma.significand) << 63, y = U128(mb.significand) << 63;
  int tx = ma.exponent - 63, ty = mb.exponent - 63;
  bool negX = negA, negY = negB;
  if (tx < ty) {
    std::swap(x, y);
    std::swap(tx, ty);
    std::swap(negX, negY);
  }
  y = ShiftRightJamming(y, tx - ty);
  if (negX == negY) return RoundExtended(negX, x + y, tx, flags);
  if (x == y) return Zero(false);
  if (x > y) return RoundExtended(negX, x - y, tx, flags);
  return RoundExtended(negY, y - x, tx, flags);
}

}  // namespace

SoftExtended SoftAdd(SoftExtended a, SoftExtended b, unsigned& flags) {
  return AddMagnitudes(a, b, false, flags);
}

SoftExtended SoftSubtract(SoftExtended a, SoftExtended b, unsigned& flags) {
  return AddMagnitudes(a, b, true, flags);
}

SoftExtended SoftMultiply(SoftExtended a, SoftExtended b, unsigned& flags) {
  if (IsUnsupported(a) || IsUnsupported(b)) {
    flags |= kSoftInvalid;
    return DefaultNaN();
  }
  bool negative = a.Negative() != b.Negative();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b, flags);
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsZero() || b.IsZero()) {
      flags |= kSoftInvalid;
      return DefaultNaN();
    }
    return Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  Magnitude ma = MagnitudeOf(a), mb = MagnitudeOf(b);
  return RoundExtended(negative, U128(ma.significand) * mb.significand, ma.exponent + mb.exponent,
                       flags);
}

SoftExtended SoftDivide(SoftExtended a, SoftExtended b, unsigned& flags) {
  if (IsUnsupported(a) || IsUnsupported(b)) {
    flags |= kSoftInvalid;
    return DefaultNaN();
  }
  bool negative = a.Negative() != b.Negative();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b, flags);
  if (a.IsInfinite()) {
    if (b.IsInfinite()) {
      flags |= kSoftInvalid;
      return DefaultNaN();
    }
    return Infinity(negative);
  }
  if (b.IsInfinite()) return Zero(negative);
  if (b.IsZero()) {
    if (a.IsZero()) {
      flags |= kSoftInvalid;
      return DefaultNaN();
    }
    flags |= kSoftDivideByZero;
    return Infinity(negative);
  }
  if (a.IsZero()) return Zero(negative);

  Magnitude ma = MagnitudeOf(a), mb = MagnitudeOf(b);
  int la = __builtin_clzll(ma.significand), lb = __builtin_clzll(mb.significand);
  std::uint64_t sa = ma.significand << la, sb = mb.significand << lb;
  int ta = ma.exponent - la, tb = mb.exponent - lb;
  // sa / sb lies in (1/2, 2): 128 quotient bits and a sticky remainder.
  U128 q1 = (U128(sa) << 64) / sb;
  auto r1 = static_cast<std::uint64_t>((U128(sa) << 64) % sb);
  U128 q2 = (U128(r1) << 64) / sb;
  bool r2 = (U128(r1) << 64) % sb != 0;
  U128 m;
  int t;
  if (q1 >> 64) {
    m = (q1 << 63) | (q2 >> 1) | U128(((q2 & 1) != 0) || r2);
    t = ta - tb - 127;
  } else {
    m = (q1 << 64) | q2 | U128(r2);
    t = ta - tb - 128;
  }
  return RoundExtended(negative, m, t, flags);
}

SoftOrder SoftCompareQuiet(SoftExtended a, SoftExtended b, unsigned& flags) {
  if (IsUnsupported(a) || IsUnsupported(b)) {
    flags |= kSoftInvalid;
    return SoftOrder::Unordered;
  }
  if (a.IsNaN() || b.IsNaN()) {
    if (IsSignalling(a) || IsSignalling(b)) flags |= kSoftInvalid;
    return SoftOrder::Unordered;
  }
  if (a.IsZero() && b.IsZero()) return SoftOrder::Equal;
  if (a.Negative() != b.Negative()) return a.Negative() ? SoftOrder::Less : SoftOrder::Greater;
  // The magnitudes by their scale, then their significands; a pseudo-denormal
  // shares the smallest normal's scale, as it does in the arithmetic.
  Magnitude ma = MagnitudeOf(a), mb = MagnitudeOf(b);
  if (ma.exponent == mb.exponent && ma.significand == mb.significand) return SoftOrder::Equal;
  bool aLarger = ma.exponent != mb.exponent ? ma.exponent > mb.exponent : ma.significand > mb.significand;
  return aLarger != a.Negative() ? SoftOrder::Greater : SoftOrder::Less;
}

SoftOrder SoftCompareOrdered(SoftExtended a, SoftExtended b, unsigned& flags) {
  if (a.IsNaN() || b.IsNaN() || IsUnsupported(a) || IsUnsupported(b)) flags |= kSoftInvalid;
  unsigned ignored = 0;
  return SoftCompareQuiet(a, b, ignored);
}

namespace {

SoftExtended RoundToIntegral(SoftExtended x, bool down, unsigned& flags) {
  if (IsUnsupported(x)) {
    flags |= kSoftInvalid;
    return DefaultNaN();
  }
  if (x.IsNaN()) {
    if (IsSignalling(x)) flags |= kSoftInvalid;
    return Quieted(x);
  }
  if (x.IsInfinite() || x.IsZero()) return x;
  int e = static_cast<int>(x.BiasedExponent()) - kBias;
  if (e >= 63) return x;
  bool below = down && x.Negative();  // rounding away from zero
  if (e < 0) {
    flags |= kSoftInexact;
    return below ? SoftExtended::FromParts(true, kBias, kIntegerBit) : Zero(x.Negative());
  }
  std::uint64_t mask = (std::uint64_t{1} << (63 - e)) - 1;
  if ((x.significand & mask) == 0) return x;
  flags |= kSoftInexact;
  std::uint64_t whole = x.significand & ~mask;
  if (!below) return SoftExtended::FromParts(x.Negative(), x.BiasedExponent(), whole);
  whole += mask + 1;
  if (whole == 0) return SoftExtended::FromParts(true, x.BiasedExponent() + 1, kIntegerBit);
  return SoftExtended::FromParts(true, x.BiasedExponent(), whole);
}

}  // namespace

SoftExtended SoftFloor(SoftExtended x, unsigned& flags) { return RoundToIntegral(x, true, flags); }
SoftExtended SoftTrunc(SoftExtended x, unsigned& flags) { return RoundToIntegral(x, false, flags); }

SoftExtended SoftFromFloat(float f, unsigned& flags) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bool negative = bits >> 31;
  std::uint32_t biased = (bits >> 23) & 0xFF, fraction = bits & 0x7FFFFF;
  if (biased == 0xFF) {
    if (fraction == 0) return Infinity(negative);
    if (!(fraction & 0x400000)) flags |= kSoftInvalid;
    return SoftExtended::FromParts(negative, kMaxBiased,
                                   kIntegerBit | kQuietBit | (std::uint64_t{fraction} << 40));
  }
  if (biased == 0 && fraction == 0) return Zero(negative);
  std::uint64_t significand = biased ? (fraction | 0x800000u) : fraction;
  int exponent = (biased ? static_cast<int>(biased) : 1) - 127 - 23;
  unsigned exact = 0;
  return RoundExtended(negative, significand, exponent, exact);
}

SoftExtended SoftFromDouble(double d, unsigned& flags) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  bool negative = bits >> 63;
  auto biased = static_cast<std::uint32_t>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
  if (biased == 0x7FF) {
    if (fraction == 0) return Infinity(negative);
    if (!(fraction & 0x8000000000000ull)) flags |= kSoftInvalid;
    return SoftExtended::FromParts(negative, kMaxBiased, kIntegerBit | kQuietBit | (fraction << 11));
  }
  if (biased == 0 && fraction == 0) return Zero(negative);
  std::uint64_t significand = biased ? (fraction | 0x10000000000000ull) : fraction;
  int exponent = (biased ? static_cast<int>(biased) : 1) - 1023 - 52;
  unsigned exact = 0;
  return RoundExtended(negative, significand, exponent, exact);
}

SoftExtended SoftFromUint64(std::uint64_t n) {
  unsigned exact = 0;
  return n ? RoundExtended(false, n, 0, exact) : Zero(false);
}

SoftExtended SoftFromInt64(std::int64_t n) {
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  unsigned exact = 0;
  return n ? RoundExtended(n < 0, magnitude, 0, exact) : Zero(false);
}

namespace {

// x rounded to a narrow format, as the format's bits.
std::uint64_t ToNarrow(SoftExtended x, const Format& f, unsigned& flags) {
  const int fractionBits = f.precision - 1;
  const int exponentBits = f.precision == 24 ? 8 : 11;
  if (IsUnsupported(x)) {  // gives the narrow format's default NaN
    flags |= kSoftInvalid;
    return (((std::uint64_t{1} << (exponentBits + 1)) - 1) << fractionBits) | (std::uint64_t{1} << (fractionBits - 1));
  }
  if (x.IsNaN()) {
    if (IsSignalling(x)) flags |= kSoftInvalid;
    std::uint64_t sign = static_cast<std::uint64_t>(x.Negative()) << (fractionBits + exponentBits);
    std::uint64_t allOnes = (std::uint64_t{1} << exponentBits) - 1;
    std::uint64_t fraction = (x.significand << 1) >> (64 - fractionBits);
    std::uint64_t quiet = std::uint64_t{1} << (fractionBits - 1);
    return sign | (allOnes << fractionBits) | fraction | quiet;
  }
  Rounded r;
  r.negative = x.Negative();
  if (x.IsInfinite()) {
    r.kind = Rounded::Infinite;
  } else if (!x.IsZero()) {
    Magnitude m = MagnitudeOf(x);
    r = Round(x.Negative(), m.significand, m.exponent, f, flags);
  }
  return EncodeNarrow(r, f);
}

// Truncation toward zero to a signed integer of `bits` bits.
std::int64_t ToInteger(SoftExtended x, int bits, unsigned& flags) {
  const std::uint64_t limit = std::uint64_t{1} << (bits - 1);  // |most negative|
  const auto indefinite = static_cast<std::int64_t>(0 - limit);
  if (!x.IsFinite() || IsUnsupported(x)) {
    flags |= kSoftInvalid;
    return indefinite;
  }
  if (x.IsZero()) return 0;
  int e = static_cast<int>(x.BiasedExponent()) - kBias;
  if (e < 0) {
    flags |= kSoftInexact;
    return 0;
  }
  if (e >= 64) {
    flags |= kSoftInvalid;
    return indefinite;
  }
  std::uint64_t magnitude = x.significand >> (63 - e);
  bool fraction = e < 63 && (x.significand << (e + 1)) != 0;
  if (magnitude > limit || (magnitude == limit && !x.Negative())) {
    flags |= kSoftInvalid;
    return indefinite;
  }
  if (fraction) flags |= kSoftInexact;
  return x.Negative() ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

}  // namespace

float SoftToFloat(SoftExtended x, unsigned& flags) {
  auto bits = static_cast<std::uint32_t>(ToNarrow(x, kFloatFormat, flags));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

double SoftToDouble(SoftExtended x, unsigned& flags) {
  std::uint64_t bits = ToNarrow(x, kDoubleFormat, flags);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::int32_t SoftToInt32(SoftExtended x, unsigned& flags) {
  return static_cast<std::int32_t>(ToInteger(x, 32, flags));
}

std::int64_t SoftToInt64(SoftExtended x, unsigned& flags) { return ToInteger(x, 64, flags); }

Binary128 SoftToBinary128(SoftExtended x) {
  std::uint64_t fraction = x.significand & 0x7FFFFFFFFFFFFFFFull;
  std::uint64_t signExponent = x.signExponent;
  if (x.BiasedExponent() == 0 && (x.significand & kIntegerBit)) signExponent |= 1;  // a pseudo-denormal
  Binary128 bits;
  bits.high = (signExponent << 48) | (fraction >> 15);
  bits.low = fraction << 49;
  return bits;
}

SoftExtended SoftFromBinary128(Binary128 bits) {
  auto signExponent = static_cast<unsigned>(bits.high >> 48);
  std::uint64_t fraction = ((bits.high & 0xFFFFFFFFFFFFull) << 15) | (bits.low >> 49);
  std::uint64_t rest = bits.low & ((std::uint64_t{1} << 49) - 1);
  unsigned biased = signExponent & kMaxBiased;
  bool negative = signExponent & 0x8000u;
  std::uint64_t significand = (biased == 0 ? 0 : kIntegerBit) | fraction;
  // One unit of the 64-bit significand is 2^49 units of the dropped bits.
  const std::uint64_t half = std::uint64_t{1} << 48;
  if (biased == kMaxBiased) {
    if (fraction == 0 && rest != 0) significand |= 1;  // a NaN stays a NaN
  } else if (rest > half || (rest == half && (significand & 1))) {
    if (++significand == 0) {
      significand = kIntegerBit;
      ++biased;  // to infinity past the largest finite
    } else if (biased == 0 && (significand & kIntegerBit)) {
      biased = 1;  // a subnormal rounded up to the smallest normal
    }
  }
  return SoftExtended::FromParts(negative, biased, significand);
}

SoftExtended SoftPowerOfTen(int n, unsigned& flags) {
  if (n <= 0) return SoftFromUint64(1);
  if (n > 4999) n = 4999;
  // 10^n exactly, as little-endian 64-bit words (10^4999 < 2^16607).
  constexpr int kWords = 260;
  std::uint64_t words[kWords] = {1};
  int used = 1;
  for (int i = 0; i < n; ++i) {
    U128 carry = 0;
    for (int w = 0; w < used; ++w) {
      U128 product = U128(words[w]) * 10 + carry;
      words[w] = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
    if (carry) words[used++] = static_cast<std::uint64_t>(carry);
  }
  int high = used - 1;
  if (high == 0) return SoftFromUint64(words[0]);
  int s = __builtin_clzll(words[high]);
  U128 m = (U128(words[high]) << 64) | words[high - 1];
  std::uint64_t below = high >= 2 ? words[high - 2] : 0;
  bool sticky = false;
  if (s > 0) {
    m = (m << s) | (below >> (64 - s));
    sticky = (below << s) != 0;
  } else {
    sticky = below != 0;
  }
  for (int w = 0; w + 2 < high; ++w) sticky = sticky || words[w] != 0;
  return RoundExtended(false, m | U128(sticky), 64 * (high - 1) - s, flags);
}

}  // namespace bomp::data
