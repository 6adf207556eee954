#include "data/numbers.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "data/extended.h"
#include "errors/raise.h"

namespace bomp::data {
namespace {

// The bits of a single (the web target's C++ library has no std::bit_cast).
std::uint32_t BitsOf(float x) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<std::uint32_t>(x);
#else
  return __builtin_bit_cast(std::uint32_t, x);
#endif
}

std::uint32_t g_randomState = 204;

using detail::ClearFlags;
using detail::kFaultFlags;

// Rounds halves away from zero, in extended precision.
ext::Extended RoundHalfAway(ext::Extended x) {
  const ext::Extended zero = ext::FromInt(0), half = ext::FromFloat(0.5f);
  if (ext::Greater(x, zero)) return ext::Trunc(ext::Add(x, half));
  if (ext::Less(x, zero)) return ext::Trunc(ext::Subtract(x, half));
  return x;  // zero, and not-a-number, which the caller refuses
}

// RoundHalfAway worked out on the bits of x, without the FPU: the magnitude
// plus one half, rounded to the 64-bit significand as the FPU rounds the sum
// (to nearest, ties to even, so 1/2 - 2^-65 gives 1), then truncated. Covers
// zero, denormals and normal numbers below 2^32 in magnitude; false for the
// rest (larger numbers, infinities, not-a-number, unnormal encodings), which
// take the FPU's way.
bool RoundHalfAwayFromBits(ext::Extended x, std::int64_t& rounded) {
  // Both extended types keep the x87's bytes: the significand, then the sign
  // and exponent.
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&x);
  std::memcpy(&significand, bytes, sizeof significand);
  std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
  const int biased = signAndExponent & 0x7FFF;
  if (biased == 0) {  // zero and denormals: far below one half
    rounded = 0;
    return true;
  }
  if (!(significand >> 63)) return false;
  const int exponent = biased - 16383;  // |x| in [2^exponent, 2^(exponent + 1))
  if (exponent < -2) {  // |x| < 1/4: the sum stays below 3/4
    rounded = 0;
    return true;
  }
  if (exponent > 31) return false;
  // |x| = significand / 2^shift; the sum is (significand + 2^(shift - 1)) / 2^shift.
  const int shift = 63 - exponent;  // 32..65
  std::uint64_t low;
  bool carry;
  if (shift == 65) {
    low = significand;  // plus 2^64
    carry = true;
  } else {
    low = significand + (std::uint64_t{1} << (shift - 1));
    carry = low < significand;
  }
  std::uint64_t magnitude;
  if (!carry) {
    // The sum fits the 64-bit significand exactly.
    magnitude = shift == 64 ? 0 : low >> shift;
  } else {
    // A 65-bit sum: its lowest bit goes, a dropped 1 being an exact tie.
    std::uint64_t kept = (std::uint64_t{1} << 63) | (low >> 1);
    const int keptShift = shift - 1;  // the sum is kept / 2^keptShift
    if ((low & 1) && (kept & 1)) {
      if (kept == ~std::uint64_t{0}) {
        magnitude = std::uint64_t{1} << (64 - keptShift);  // rounded up to 2^64
        rounded = (signAndExponent & 0x8000) ? -static_cast<std::int64_t>(magnitude)
                                             : static_cast<std::int64_t>(magnitude);
        return true;
      }
      ++kept;
    }
    magnitude = keptShift == 64 ? 0 : kept >> keptShift;
  }
  rounded = (signAndExponent & 0x8000) ? -static_cast<std::int64_t>(magnitude)
                                       : static_cast<std::int64_t>(magnitude);
  return true;
}

// Conversion to an integer in [low, high]: error 6 with `detail` outside it.
bool RoundToRange(Value x, std::int64_t low, std::int64_t high, std::uint32_t detail,
                  std::int64_t& result) {
  std::int64_t rounded = 0;
  bool inRange;
  if (RoundHalfAwayFromBits(x.Raw(), rounded)) {
    ClearFlags();
    inRange = rounded >= low && rounded <= high;
  } else {
    ext::Extended extended = RoundHalfAway(x.Raw());
    ClearFlags();
    inRange = ext::GreaterEqual(extended, ext::FromInt(low)) && ext::LessEqual(extended, ext::FromInt(high));
    if (inRange) rounded = ext::ToInt64(extended);
  }
  if (!inRange) {
    errors::RaiseRuntimeError(errors::kOverflow, detail);
    return false;
  }
  result = rounded;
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
  if (flags == 0) [[likely]] return;
  ext::ClearFlags();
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

  std::uint32_t bits = BitsOf(single);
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
