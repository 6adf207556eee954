// The game's numbers: variables held as IEEE singles, intermediate values held
// in double-extended precision, and the checked arithmetic between them.
//
// How the game script writes its arithmetic:
//
//   Single ticksLeft;                  // a numeric variable, starts at +0.0
//   ticksLeft = 3000;                  // an integer constant enters exactly
//   ticksLeft = ticksLeft - 1;         // one step, then the store
//   StrOfValue(ticksLeft / 100);       // an intermediate value handed on
//   pieceX[piece] = pieceX[piece] + pieceStepX[piece];
//   restartDepth = IntPart(Rnd(1) * 1000) + 1;
//   if (ticksLeft == 0) ...            // comparisons are exact
//
// Every +, -, * and / of two operands is one arithmetic step: it is evaluated
// in extended precision and followed at once by CheckFloatResult, so a fault
// is raised at the step that caused it (0/0 gives error 5, 1/0 error 11, an
// overflow error 6). Assigning a Value to a Single narrows it to single
// precision (to nearest, ties to even) and calls CheckFloatResult again, so
// storing 3E+38 * 10 raises error 6 at the store. IntPart is checked the same
// way. Comparisons and unary minus are not steps and raise nothing.
//
// Constants: an int literal is an integer constant (exact); a single constant
// is written with the f suffix (2.5f). A double literal does not compile, on
// purpose: the script has no double constants.
#pragma once

#include <cfloat>
#include <cstdint>

#include "data/extended.h"

namespace bomp::data {

class Single;

// An intermediate value: the result of an arithmetic step, kept in extended
// precision while it is an operand or an argument.
class Value {
 public:
  constexpr Value() = default;
  BOMP_EXTENDED_CONSTEXPR Value(int integerConstant) : x_(ext::FromInt(integerConstant)) {}
  BOMP_EXTENDED_CONSTEXPR Value(float singleConstant) : x_(ext::FromFloat(singleConstant)) {}
  Value(Single variable);  // NOLINT: reading a variable is implicit

  // The number in the layer's own extended type.
  static BOMP_EXTENDED_CONSTEXPR Value FromRaw(ext::Extended x) {
    Value v;
    v.x_ = x;
    return v;
  }
  BOMP_EXTENDED_CONSTEXPR ext::Extended Raw() const { return x_; }

  // The same number as the compiler's long double, for tests and logs.
  static BOMP_EXTENDED_CONSTEXPR Value FromExtended(long double x) { return FromRaw(ext::FromLongDouble(x)); }
  BOMP_EXTENDED_CONSTEXPR long double Extended() const { return ext::ToLongDouble(x_); }

 private:
  ext::Extended x_{};
};

// A numeric variable or array element: an IEEE single, +0.0 at the start.
class Single {
 public:
  constexpr Single() = default;
  constexpr explicit Single(float value) : value_(value) {}
  constexpr Single(const Single&) = default;

  // The store: narrows to single precision, then CheckFloatResult.
  Single& operator=(Value value);
  Single& operator=(const Single&) = default;

  constexpr float Get() const { return value_; }

 private:
  float value_ = 0.0f;
};
static_assert(sizeof(Single) == 4, "array elements are 4-byte singles");

inline Value::Value(Single variable) : x_(ext::FromFloat(variable.Get())) {}

// The operators live at namespace scope (not as hidden friends) so that
// ticksLeft - 1, with no Value among its operands, still finds them.
Value operator+(Value a, Value b);
Value operator-(Value a, Value b);
Value operator*(Value a, Value b);
Value operator/(Value a, Value b);
BOMP_EXTENDED_CONSTEXPR Value operator-(Value a) { return Value::FromRaw(ext::Negate(a.Raw())); }

BOMP_EXTENDED_CONSTEXPR bool operator==(Value a, Value b) { return ext::Equal(a.Raw(), b.Raw()); }
BOMP_EXTENDED_CONSTEXPR bool operator<(Value a, Value b) { return ext::Less(a.Raw(), b.Raw()); }
BOMP_EXTENDED_CONSTEXPR bool operator>(Value a, Value b) { return ext::Greater(a.Raw(), b.Raw()); }
BOMP_EXTENDED_CONSTEXPR bool operator<=(Value a, Value b) { return ext::LessEqual(a.Raw(), b.Raw()); }
BOMP_EXTENDED_CONSTEXPR bool operator>=(Value a, Value b) { return ext::GreaterEqual(a.Raw(), b.Raw()); }

// The largest integer not greater than x, followed by CheckFloatResult (a fault
// carried into it is reported here).
Value IntPart(Value x);

}  // namespace bomp::data
