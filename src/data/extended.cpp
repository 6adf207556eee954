/*
 * Moves values between the software extended type and the compiler's long double, and supplies
 * powers of ten to either build of the arithmetic. The preprocessor picks one conversion pair by
 * the format of long double: a byte copy, a binary128 bit pattern, or a detour through double.
 * Routines that want a flag word get a local one that is dropped, so the shared status stays as it
 * was.
 */
#include "data/extended.h"

#include <cstring>

namespace bomp::data::ext {

#if BOMP_SOFT_EXTENDED

#if LDBL_MANT_DIG == 64

// The compiler's long double is the x87 format itself.
long double ToLongDouble(Extended x) {
  long double l = 0.0L;
  // The value fills ten bytes: significand in bytes 0 to 7, sign and exponent in bytes 8 and 9.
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

// IEEE binary128, the low half first in memory (a little-endian target).
long double ToLongDouble(Extended x) {
  Binary128 bits = SoftToBinary128(x);
  static_assert(sizeof(long double) == sizeof bits);
  long double l;
  std::memcpy(&l, &bits, sizeof l);
  return l;
}

Extended FromLongDouble(long double l) {
  Binary128 bits;
  std::memcpy(&bits, &l, sizeof bits);
  return SoftFromBinary128(bits);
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
  // The native build copies the software result too, so both builds use identical powers.
  SoftExtended x = SoftPowerOfTen(n, ignored);
  long double l = 0.0L;
  std::memcpy(&l, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&l) + 8, &x.signExponent, 2);
  return l;
}

#endif

}  // namespace bomp::data::ext
