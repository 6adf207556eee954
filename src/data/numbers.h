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
std::int32_t SingleToIndex(Single x);
std::int16_t SingleToInteger(Single x);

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

// The generator's state word (204 at start), for tests and the benchmark.
std::uint32_t RandomStateForTests();
void SetRandomStateForTests(std::uint32_t state);

}  // namespace bomp::data
