// Fault checks, conversions to integers and singles, and random numbers.
#pragma once

#include <cstdint>

#include "data/value.h"

namespace bomp::data {

// Sets up the floating-point environment the arithmetic relies on: extended
// precision, rounding to nearest, every exception masked, all flags clear.
// Start-up calls it before the first statement; a raised error calls it again.
void ResetFloatEnvironment();

// Reads the sticky fault flags and clears every status flag; then raises
// error 5 (0xE001) for invalid operation, else 11 (0xE002) for division by
// zero, else 6 (0xE003) for overflow.
void CheckFloatResult();

// Rounding to the nearest integer, halves away from zero; out of range or not
// a number raises error 6 (0xE401 for 32 bits, 0xE301 for 16 bits) and gives 0.
std::int32_t SingleToIndex(Value x);
std::int16_t SingleToInteger(Value x);
// The same for a variable: a whole number in range is taken as it is.
inline std::int32_t SingleToIndex(Single x);
inline std::int16_t SingleToInteger(Single x);

// Narrows to single precision (to nearest, ties to even); overflow or an
// invalid value raises error 6 (0xE501) and gives 0. Drawing coordinates.
float NarrowToSingle(Value x);

BOMP_EXTENDED_CONSTEXPR Value IntegerToSingle(std::int16_t n) { return Value(static_cast<int>(n)); }

// The random generator. Rnd(x): x > 0 the next number, x == +0 the number of
// the current state again, x < 0 restarts from a state fixed by x. Results lie
// in (0, 1) and are multiples of 1/8388608.
Value Rnd(Value x);
// RandomState := RandomState XOR n.
void Randomize(std::int32_t n);

// ---- The variables' fast path, inline: the script converts a variable for
// every array element it touches.

namespace detail {

// The conditions that lead to an error. Inexact, underflow and denormal
// never do, and almost every step raises inexact.
constexpr int kFaultFlags = ext::kInvalid | ext::kDivideByZero | ext::kOverflow;

// Clears the status flags, only when a fault flag is set: reading the flags
// costs less than clearing them, and the harmless flags may stay set
// meanwhile, since nothing reads them.
inline void ClearFlags() {
  if (ext::TestFlags(kFaultFlags)) [[unlikely]] ext::ClearFlags();
}

// A single that holds a whole number of magnitude below 2^31, read from its
// bits; false for every other single.
inline bool WholeSingle(float x, std::int32_t& whole) {
  const auto bits = __builtin_bit_cast(std::uint32_t, x);
  if ((bits << 1) == 0) {
    whole = 0;
    return true;
  }
  const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
  if (exponent < 0 || exponent > 30) return false;
  const std::uint32_t significand = (bits & 0x7FFFFFu) | 0x800000u;
  std::uint32_t magnitude;
  if (exponent >= 23) {
    magnitude = significand << (exponent - 23);
  } else {
    if (significand & ((1u << (23 - exponent)) - 1)) return false;
    magnitude = significand >> (23 - exponent);
  }
  whole = (bits >> 31) ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
  return true;
}

}  // namespace detail

inline std::int32_t SingleToIndex(Single x) {
  std::int32_t whole;
  if (!detail::WholeSingle(x.Get(), whole)) [[unlikely]] return SingleToIndex(Value(x));
  detail::ClearFlags();
  return whole;
}

inline std::int16_t SingleToInteger(Single x) {
  std::int32_t whole;
  if (!detail::WholeSingle(x.Get(), whole) || whole < -32768 || whole > 32767) [[unlikely]] {
    return SingleToInteger(Value(x));
  }
  detail::ClearFlags();
  return static_cast<std::int16_t>(whole);
}

// The generator's state word (204 at start), for tests and the benchmark.
std::uint32_t RandomStateForTests();
void SetRandomStateForTests(std::uint32_t state);

}  // namespace bomp::data
