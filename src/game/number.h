// The script's arithmetic beyond the value type's operators: random draws and
// the step of a counted loop.
#pragma once

#include "data/value.h"
#include "game/runtime_calls.h"

namespace bomp::game {

// A random whole number from 1 to k: IntPart(k * Rnd(1)) + 1.
inline Value RandomUpTo(int k) { return rt::IntPart(k * rt::Rnd(1)) + 1; }

// A counted loop's NEXT: adds the step and tells whether to run the body
// again (the limit was taken once, when the loop began).
inline bool Next(Single& counter, Value step, Value limit) {
  counter = counter + step;
  return step >= 0 ? Value(counter) <= limit : Value(counter) >= limit;
}

}  // namespace bomp::game
