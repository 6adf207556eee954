#include "data/extended.h"

#include <cstring>

namespace bomp::data::ext {

#if BOMP_SOFT_EXTENDED

#if LDBL_MANT_DIG == 64

// The compiler's long double is the x87 format itself.
long double ToLongDouble(Extended x) {
  long double l = 0.0L;
  std::memcpy(&l, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&l) + 8, &x.signExponent, 2);
  return l;
}

Extended FromLongDouble(long double l) {
  Extended x;
  std::memcpy(&x.significand, &l, 8);
  std::memcpy(&x.signExponent, reinterpret_cast<const char*>(&l) + 8, 2);
  return x;
}

#elif LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384

// IEEE binary128: the same sign, the same 15-bit biased exponent (subnormals
// included), and a fraction of 112 bits without the integer bit, so every
// double-extended number moves across bit for bit.
namespace {
__extension__ typedef unsigned __int128 U128;
}

long double ToLongDouble(Extended x) {
  U128 bits = (U128(x.signExponent) << 112) | (U128(x.significand & 0x7FFFFFFFFFFFFFFFull) << 49);
  long double l;
  std::memcpy(&l, &bits, sizeof l);
  return l;
}

Extended FromLongDouble(long double l) {
  U128 bits;
  std::memcpy(&bits, &l, sizeof bits);
  auto signExponent = static_cast<std::uint16_t>(bits >> 112);
  auto fraction = static_cast<std::uint64_t>(bits >> 49) & 0x7FFFFFFFFFFFFFFFull;
  std::uint64_t rest = static_cast<std::uint64_t>(bits) & ((std::uint64_t{1} << 49) - 1);
  unsigned biased = signExponent & 0x7FFFu;
  bool negative = signExponent & 0x8000u;
  std::uint64_t significand = (biased == 0 ? 0 : 0x8000000000000000ull) | fraction;
  // The 49 bits beyond the 64-bit significand are rounded off, to nearest
  // even: one unit of the significand is 2^49 of them.
  const std::uint64_t half = std::uint64_t{1} << 48;
  if (biased != 0x7FFF && (rest > half || (rest == half && (significand & 1)))) {
    if (++significand == 0) {
      significand = 0x8000000000000000ull;
      ++biased;
    } else if (biased == 0 && (significand >> 63)) {
      biased = 1;  // a subnormal rounded up to the smallest normal
    }
  }
  return SoftExtended::FromParts(negative, biased, significand);
}

#else

long double ToLongDouble(Extended x) {
  unsigned ignored = 0;
  return SoftToDouble(x, ignored);
}

Extended FromLongDouble(long double l) {
  unsigned ignored = 0;
  return SoftFromDouble(static_cast<double>(l), ignored);
}

#endif

Extended PowerOfTen(int n) {
  unsigned ignored = 0;
  return SoftPowerOfTen(n, ignored);
}

#else

Extended PowerOfTen(int n) {
  unsigned ignored = 0;
  SoftExtended x = SoftPowerOfTen(n, ignored);
  long double l = 0.0L;
  std::memcpy(&l, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&l) + 8, &x.signExponent, 2);
  return l;
}

#endif

}  // namespace bomp::data::ext
