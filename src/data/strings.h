// String values, string variables and the operand stack through which string
// values travel between run-time operations.
//
// An operation that makes a string places it on the StringOperandStack; the
// operation that uses it takes it from there. Two-operand operations take the
// right operand from the top and the left one below it. The script writes:
//
//   TimeString(); AssignString(timeText);                  // timeText = TIME$
//   PlaceStringVariable(timeText); MidString(4, 2);
//   randomSeed = ValOfString();                            // VAL(MID$(...))
//   PlaceStringConstant("合計点"); StrOfValue(redPoints + bluePoints);
//   ConcatStrings(); DrawText(...);                        // takes the text
//
// Temporaries are owned by the stack until an operation takes them and are
// released (their memory reclaimed) once used; a variable reference is read
// when it is taken and never released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/value.h"

namespace bomp::data {

// A length-counted byte string (Shift_JIS text; lengths and positions count
// bytes; a zero byte is an ordinary byte).
using StringValue = std::string;

constexpr std::int64_t kMaxStringLength = 2147483647;
constexpr std::size_t kStringStackCapacity = 85;

// A string variable of the script: empty at the start; assignment gives it a
// copy of its own (value semantics).
class StringVariable {
 public:
  const StringValue& Get() const { return value_; }

 private:
  friend void AssignString(StringVariable& variable);
  StringValue value_;
};

// Placing: a copy of a constant, a value made by an operation (a key read,
// the time text, ...), or a reference to a variable. An 86th entry raises
// error 16 (0xC501) and is dropped.
void PlaceStringConstant(std::string_view bytes);
void PlaceStringTemporary(StringValue value);
void PlaceStringVariable(const StringVariable& variable);

// Takes the top entry: the temporary itself, or a copy of the referenced
// variable's value. An empty stack gives the empty string.
StringValue TakeString();

// Releases every entry (a failing statement's temporaries, the end of the
// run, tests).
void ClearStringStack();
std::size_t StringStackDepth();

// Takes one value and gives it to the variable; the old value is released.
void AssignString(StringVariable& variable);

// Takes right, then left; places left followed by right. Longer than
// 2147483647 bytes raises 15 (0xC401).
void ConcatStrings();

// Takes s; places its bytes from `start` (counted from 1) for `length`
// bytes. start outside 1..2147483647 or a negative length raises 5 (0x9A01).
void MidString(std::int32_t start, std::int32_t length);

// Takes s; the number it spells (decimal, &H hexadecimal, &O octal), 0 when
// it spells none. A decimal number out of range raises 6 (0x9F01).
Value ValOfString();

// Place the text of a number: " 5", "-3", " .5" (FormatNumber, blank or
// minus); a variable in 6 digits, an intermediate value in 15 digits after
// rounding it to double precision.
void StrOfSingle(Single variable);
void StrOfValue(Value value);

enum class StringOrder { LeftLess = -1, Equal = 0, LeftGreater = 1 };

// Takes right, then left; compares them byte by byte as unsigned values, a
// shorter string that is a prefix being the smaller.
StringOrder CompareStrings();

// Places the local time (the platform's clock) as hh:mm:ss.
void TimeString();

}  // namespace bomp::data
