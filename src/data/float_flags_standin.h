// STAND-IN, for targets whose floating point has no x87 status flags
// (WebAssembly): the fault flags are worked out from each result instead of
// read from the hardware, and values are held in the target's long double.
// It gives the x87's faults for the game's own arithmetic (0/0, x/0, a
// result or a store out of range) but neither its rounding to a 64-bit
// significand nor its underflow and inexact flags; the portable
// extended-precision type replaces it.
#pragma once

#include <cmath>

namespace bomp::data::standin {

constexpr int kInvalid = 1, kDivideByZero = 4, kOverflow = 8, kAll = 0x3F;

inline int& Flags() {
  static int flags = 0;
  return flags;
}

// Notes the faults of `result = a op b`.
inline void NoteStep(long double a, long double b, long double result, bool divide) {
  if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) {
    Flags() |= kInvalid;
  } else if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) {
    Flags() |= divide && b == 0 ? kDivideByZero : kOverflow;
  }
}

// Notes the faults of narrowing `x` to `narrowed`.
inline void NoteNarrowing(long double x, float narrowed) {
  if (std::isinf(narrowed) && std::isfinite(x)) Flags() |= kOverflow;
}

}  // namespace bomp::data::standin
