#include "data/numbers.h"

#include <bit>
#include <cmath>

#include "data/extended.h"
#include "errors/raise.h"

namespace bomp::data {
namespace {

std::uint32_t g_randomState = 204;

// The conditions that lead to an error. Inexact, underflow and denormal
// never do, and almost every step raises inexact.
constexpr int kFaultFlags = ext::kInvalid | ext::kDivideByZero | ext::kOverflow;

// Clears the status flags. Clearing rewrites the whole floating-point
// environment, which costs more than a whole statement of the game, so it is
// done only when a fault flag is set; the harmless flags may stay set
// meanwhile, since nothing reads them.
void ClearFlags() {
  if (ext::TestFlags(kFaultFlags)) ext::ClearFlags();
}

// Rounds halves away from zero, in extended precision.
ext::Extended RoundHalfAway(ext::Extended x) {
  const ext::Extended zero = ext::FromInt(0), half = ext::FromFloat(0.5f);
  if (ext::Greater(x, zero)) return ext::Trunc(ext::Add(x, half));
  if (ext::Less(x, zero)) return ext::Trunc(ext::Subtract(x, half));
  return x;  // zero, and not-a-number, which the caller refuses
}

// Conversion to an integer in [low, high]: error 6 with `detail` outside it.
bool RoundToRange(Value x, std::int64_t low, std::int64_t high, std::uint32_t detail,
                  std::int64_t& result) {
  ext::Extended rounded = RoundHalfAway(x.Raw());
  ClearFlags();
  if (!(ext::GreaterEqual(rounded, ext::FromInt(low)) && ext::LessEqual(rounded, ext::FromInt(high)))) {
    errors::RaiseRuntimeError(errors::kOverflow, detail);
    return false;
  }
  result = ext::ToInt64(rounded);
  return true;
}

template <typename Op>
Value Step(Value a, Value b, Op op) {
  ext::Extended result = op(a.Raw(), b.Raw());
  CheckFloatResult();
  return Value::FromRaw(result);
}

}  // namespace

void ResetFloatEnvironment() {
  ext::ResetEnvironment();
}

void CheckFloatResult() {
  int flags = ext::TestFlags(kFaultFlags);
  if (flags) ext::ClearFlags();
  if (flags & ext::kInvalid) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(0xE0, 1));
  } else if (flags & ext::kDivideByZero) {
    errors::RaiseRuntimeError(errors::kDivisionByZero, errors::Detail(0xE0, 2));
  } else if (flags & ext::kOverflow) {
    errors::RaiseRuntimeError(errors::kOverflow, errors::Detail(0xE0, 3));
  }
}

Value operator+(Value a, Value b) {
  return Step(a, b, ext::Add);
}
Value operator-(Value a, Value b) {
  return Step(a, b, ext::Subtract);
}
Value operator*(Value a, Value b) {
  return Step(a, b, ext::Multiply);
}
Value operator/(Value a, Value b) {
  return Step(a, b, ext::Divide);
}

Single& Single::operator=(Value value) {
  value_ = ext::ToFloat(value.Raw());
  CheckFloatResult();
  return *this;
}

Value IntPart(Value x) {
  ext::Extended result = ext::Floor(x.Raw());
  CheckFloatResult();
  return Value::FromRaw(result);
}

std::int32_t SingleToIndex(Value x) {
  std::int64_t rounded;
  if (!RoundToRange(x, -2147483648LL, 2147483647LL, errors::Detail(0xE4, 1), rounded)) return 0;
  return static_cast<std::int32_t>(rounded);
}

std::int16_t SingleToInteger(Value x) {
  std::int64_t rounded;
  if (!RoundToRange(x, -32768, 32767, errors::Detail(0xE3, 1), rounded)) return 0;
  return static_cast<std::int16_t>(rounded);
}

float NarrowToSingle(Value x) {
  float narrowed = ext::ToFloat(x.Raw());
  bool failed = ext::TestFlags(ext::kInvalid | ext::kOverflow) != 0 || std::isnan(narrowed);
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
  ext::HeldFlags saved = ext::HoldFlags();
  float single = ext::ToFloat(x.Raw());
  ext::RestoreFlags(saved);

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
