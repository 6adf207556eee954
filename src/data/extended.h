// The double-extended arithmetic the number layer computes with, and its
// status flags: the x87's own `long double` where the target has it, else the
// software type with the same results and flags (SoftExtended).
//
// BOMP_SOFT_EXTENDED selects the software type; it is forced on for targets
// without the x87 format (WebAssembly's long double has a 113-bit
// significand, and its <cfenv> has no exception flags) and can be set on x86
// (the CMake option of the same name) to run everything on the software type.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "data/soft_extended.h"

#if !defined(BOMP_SOFT_EXTENDED) || !((defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64)
#undef BOMP_SOFT_EXTENDED
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define BOMP_SOFT_EXTENDED 0
#else
#define BOMP_SOFT_EXTENDED 1
#endif
#endif

#if !BOMP_SOFT_EXTENDED
#include <cfenv>
#include <cmath>

#include "data/float_barrier.h"
#endif

namespace bomp::data::ext {

#if BOMP_SOFT_EXTENDED

using Extended = SoftExtended;
#define BOMP_EXTENDED_CONSTEXPR inline

enum Flags : int {
  kInvalid = kSoftInvalid,
  kDivideByZero = kSoftDivideByZero,
  kOverflow = kSoftOverflow,
  kUnderflow = kSoftUnderflow,
  kInexact = kSoftInexact,
  kAllFlags = kInvalid | kDivideByZero | kOverflow | kUnderflow | kInexact,
};

// The sticky status flags of the software type: one set for the process, as
// the FPU's are.
inline unsigned g_status = 0;

inline int TestFlags(int mask) { return static_cast<int>(g_status) & mask; }
inline void ClearFlags() { g_status = 0; }
inline void ResetEnvironment() { g_status = 0; }
struct HeldFlags {
  unsigned status;
};
// Saves the flags and clears them; RestoreFlags puts the saved ones back and
// drops whatever was raised in between.
inline HeldFlags HoldFlags() {
  HeldFlags held{g_status};
  g_status = 0;
  return held;
}
inline void RestoreFlags(const HeldFlags& held) { g_status = held.status; }

inline Extended Add(Extended a, Extended b) { return SoftAdd(a, b, g_status); }
inline Extended Subtract(Extended a, Extended b) { return SoftSubtract(a, b, g_status); }
inline Extended Multiply(Extended a, Extended b) { return SoftMultiply(a, b, g_status); }
inline Extended Divide(Extended a, Extended b) { return SoftDivide(a, b, g_status); }
inline Extended Negate(Extended x) { return SoftNegate(x); }
inline Extended Abs(Extended x) { return SoftAbs(x); }
inline Extended Floor(Extended x) { return SoftFloor(x, g_status); }
inline Extended Trunc(Extended x) { return SoftTrunc(x, g_status); }

inline bool Equal(Extended a, Extended b) { return SoftCompareQuiet(a, b, g_status) == SoftOrder::Equal; }
inline bool Less(Extended a, Extended b) { return SoftCompareOrdered(a, b, g_status) == SoftOrder::Less; }
inline bool Greater(Extended a, Extended b) { return SoftCompareOrdered(a, b, g_status) == SoftOrder::Greater; }
inline bool LessEqual(Extended a, Extended b) {
  SoftOrder order = SoftCompareOrdered(a, b, g_status);
  return order == SoftOrder::Less || order == SoftOrder::Equal;
}
inline bool GreaterEqual(Extended a, Extended b) {
  SoftOrder order = SoftCompareOrdered(a, b, g_status);
  return order == SoftOrder::Greater || order == SoftOrder::Equal;
}

inline Extended FromInt(std::int64_t n) { return SoftFromInt64(n); }
inline Extended FromUint64(std::uint64_t n) { return SoftFromUint64(n); }
inline Extended FromFloat(float f) { return SoftFromFloat(f, g_status); }
inline Extended FromDouble(double d) { return SoftFromDouble(d, g_status); }
inline float ToFloat(Extended x) { return SoftToFloat(x, g_status); }
inline double ToDouble(Extended x) { return SoftToDouble(x, g_status); }
inline std::int64_t ToInt64(Extended x) { return SoftToInt64(x, g_status); }

// The same number as the compiler's long double (exact: both have the
// x87's range, and long double has at least its precision), and back
// (rounded to nearest when the long double has more precision).
long double ToLongDouble(Extended x);
Extended FromLongDouble(long double x);

#else

using Extended = long double;
#define BOMP_EXTENDED_CONSTEXPR constexpr

enum Flags : int {
  kInvalid = FE_INVALID,
  kDivideByZero = FE_DIVBYZERO,
  kOverflow = FE_OVERFLOW,
  kUnderflow = FE_UNDERFLOW,
  kInexact = FE_INEXACT,
  kAllFlags = kInvalid | kDivideByZero | kOverflow | kUnderflow | kInexact,
};

// The flags among `mask` that are set in the x87 status word, which keeps
// them at the FE_ bit positions. The checked steps are x87 steps, so the SSE
// status register, which fetestexcept reads as well, is left out: its flags
// come from other code (a double comparison of a quiet NaN sets its invalid
// flag), never from a step. Read inline: a call into the library for every
// step of the arithmetic costs more than the step.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 && FE_UNDERFLOW == 0x10 &&
                  FE_INEXACT == 0x20,
              "the x87 status word holds the flags at their FE_ bit positions");
inline int TestFlags(int mask) {
  unsigned short status = 0;
  asm volatile("fnstsw %0" : "=am"(status) : : "memory");
  return status & mask;
}
// Clears the flags of the x87 status word.
inline void ClearFlags() { asm volatile("fnclex" : : : "memory"); }
// The default environment of the x86 ABI: x87 at 64-bit precision, rounding
// to nearest, all exceptions masked, no flags.
inline void ResetEnvironment() { std::fesetenv(FE_DFL_ENV); }
struct HeldFlags {
  fenv_t environment;
};
inline HeldFlags HoldFlags() {
  HeldFlags held;
  std::feholdexcept(&held.environment);
  return held;
}
inline void RestoreFlags(const HeldFlags& held) { std::fesetenv(&held.environment); }

// Each step goes through the barriers: computed where it stands, never folded
// at build time, so that its flags are raised when the layer reads them.
template <typename T>
inline T Settled(T value) {
  detail::Settle(value);
  return value;
}
inline Extended Add(Extended a, Extended b) { return Settled(detail::Opaque(a) + detail::Opaque(b)); }
inline Extended Subtract(Extended a, Extended b) { return Settled(detail::Opaque(a) - detail::Opaque(b)); }
inline Extended Multiply(Extended a, Extended b) { return Settled(detail::Opaque(a) * detail::Opaque(b)); }
inline Extended Divide(Extended a, Extended b) { return Settled(detail::Opaque(a) / detail::Opaque(b)); }
constexpr Extended Negate(Extended x) { return -x; }
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended Floor(Extended x) { return Settled(std::floor(detail::Opaque(x))); }
inline Extended Trunc(Extended x) { return Settled(std::trunc(detail::Opaque(x))); }

constexpr bool Equal(Extended a, Extended b) { return a == b; }
constexpr bool Less(Extended a, Extended b) { return a < b; }
constexpr bool Greater(Extended a, Extended b) { return a > b; }
constexpr bool LessEqual(Extended a, Extended b) { return a <= b; }
constexpr bool GreaterEqual(Extended a, Extended b) { return a >= b; }

constexpr Extended FromInt(std::int64_t n) { return static_cast<Extended>(n); }
constexpr Extended FromUint64(std::uint64_t n) { return static_cast<Extended>(n); }
constexpr Extended FromFloat(float f) { return f; }
constexpr Extended FromDouble(double d) { return d; }
inline float ToFloat(Extended x) { return Settled(static_cast<float>(detail::Opaque(x))); }
inline double ToDouble(Extended x) { return Settled(static_cast<double>(detail::Opaque(x))); }
inline std::int64_t ToInt64(Extended x) { return Settled(static_cast<std::int64_t>(detail::Opaque(x))); }

constexpr long double ToLongDouble(Extended x) { return x; }
constexpr Extended FromLongDouble(long double x) { return x; }

#endif

// 10^n (0 <= n < 5000), correctly rounded, without flags.
Extended PowerOfTen(int n);

}  // namespace bomp::data::ext
