#include "data/numbers.h"

#include <bit>
#include <cfenv>
#include <cmath>

#include "data/float_barrier.h"
#include "data/float_flags.h"
#include "errors/raise.h"

namespace bomp::data {
namespace {

std::uint32_t g_randomState = 204;

// The conditions that lead to an error. Inexact, underflow and denormal
// never do, and almost every step raises inexact.
constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Clears the status flags. Clearing rewrites the whole floating-point
// environment, which costs more than a whole statement of the game, so it is
// done only when a fault flag is set; the harmless flags may stay set
// meanwhile, since nothing reads them.
void ClearFlags() {
  if (detail::TestFloatFlags(kFaultFlags)) detail::ClearFloatFlags();
}

// Rounds halves away from zero, in extended precision.
long double RoundHalfAway(long double x) {
  if (x > 0.0L) return std::trunc(x + 0.5L);
  if (x < 0.0L) return std::trunc(x - 0.5L);
  return x;  // zero, and not-a-number, which the caller refuses
}

// Conversion to an integer in [low, high]: error 6 with `detail` outside it.
bool RoundToRange(Value x, long double low, long double high, std::uint32_t detail,
                  long double& rounded) {
  rounded = RoundHalfAway(detail::Opaque(x.Extended()));
  detail::Settle(rounded);
  ClearFlags();
  if (!(rounded >= low && rounded <= high)) {
    errors::RaiseRuntimeError(errors::kOverflow, detail);
    return false;
  }
  return true;
}

template <typename Op>
Value Step(Value a, Value b, Op op) {
  long double result = op(detail::Opaque(a.Extended()), detail::Opaque(b.Extended()));
  detail::Settle(result);
  CheckFloatResult();
  return Value::FromExtended(result);
}

}  // namespace

void ResetFloatEnvironment() {
  // The default environment of the x86-64 ABI: x87 at 64-bit precision,
  // rounding to nearest, all exceptions masked, no flags.
  std::fesetenv(FE_DFL_ENV);
}

void CheckFloatResult() {
  int flags = detail::TestFloatFlags(kFaultFlags);
  if (flags) detail::ClearFloatFlags();
  if (flags & FE_INVALID) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(0xE0, 1));
  } else if (flags & FE_DIVBYZERO) {
    errors::RaiseRuntimeError(errors::kDivisionByZero, errors::Detail(0xE0, 2));
  } else if (flags & FE_OVERFLOW) {
    errors::RaiseRuntimeError(errors::kOverflow, errors::Detail(0xE0, 3));
  }
}

Value operator+(Value a, Value b) {
  return Step(a, b, [](long double l, long double r) { return l + r; });
}
Value operator-(Value a, Value b) {
  return Step(a, b, [](long double l, long double r) { return l - r; });
}
Value operator*(Value a, Value b) {
  return Step(a, b, [](long double l, long double r) { return l * r; });
}
Value operator/(Value a, Value b) {
  return Step(a, b, [](long double l, long double r) { return l / r; });
}

Single& Single::operator=(Value value) {
  float narrowed = static_cast<float>(detail::Opaque(value.Extended()));
  detail::Settle(narrowed);
  value_ = narrowed;
  CheckFloatResult();
  return *this;
}

Value IntPart(Value x) {
  long double result = std::floor(detail::Opaque(x.Extended()));
  detail::Settle(result);
  CheckFloatResult();
  return Value::FromExtended(result);
}

std::int32_t SingleToIndex(Value x) {
  long double rounded;
  if (!RoundToRange(x, -2147483648.0L, 2147483647.0L, errors::Detail(0xE4, 1), rounded)) return 0;
  return static_cast<std::int32_t>(rounded);
}

std::int16_t SingleToInteger(Value x) {
  long double rounded;
  if (!RoundToRange(x, -32768.0L, 32767.0L, errors::Detail(0xE3, 1), rounded)) return 0;
  return static_cast<std::int16_t>(rounded);
}

float NarrowToSingle(Value x) {
  float narrowed = static_cast<float>(detail::Opaque(x.Extended()));
  detail::Settle(narrowed);
  bool failed = detail::TestFloatFlags(FE_INVALID | FE_OVERFLOW) != 0 || std::isnan(narrowed);
  ClearFlags();
  if (failed) {
    errors::RaiseRuntimeError(errors::kOverflow, errors::Detail(0xE5, 1));
    return 0.0f;
  }
  return narrowed;
}

Value Rnd(Value x) {
  // The argument as a single; only its bit pattern matters. Narrowing it must
  // leave no flag behind: Rnd cannot fail.
  fenv_t saved;
  std::feholdexcept(&saved);
  float single = static_cast<float>(detail::Opaque(x.Extended()));
  detail::Settle(single);
  std::fesetenv(&saved);

  std::uint32_t bits = std::bit_cast<std::uint32_t>(single);
  if (bits != 0) {
    if (bits & 0x80000000u) g_randomState = (bits << 16) | (bits >> 16);
    g_randomState = g_randomState * 2058568021u + 1276750819u;
  }
  std::uint32_t k = g_randomState >> 9;
  while (k == 0) {
    g_randomState = g_randomState * 2058568021u + 1276750819u;
    k = g_randomState >> 9;
  }
  return Value(static_cast<float>(k) / 8388608.0f);
}

void Randomize(std::int32_t n) { g_randomState ^= static_cast<std::uint32_t>(n); }

std::uint32_t RandomStateForTests() { return g_randomState; }
void SetRandomStateForTests(std::uint32_t state) { g_randomState = state; }

}  // namespace bomp::data
