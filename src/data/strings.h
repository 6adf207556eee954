// String values and the operand stack through which they travel between
// run-time operations.
#pragma once

#include <string>
#include <string_view>

namespace bomp::data {

// A length-counted byte string (Shift_JIS text; lengths count bytes; a zero
// byte is an ordinary byte).
using StringValue = std::string;

// Places a temporary copy of a constant on the operand stack.
void PlaceStringConstant(std::string_view bytes);
// Places a value made by an operation (a key read, the time text, ...).
void PlaceStringTemporary(StringValue value);
// Takes the top entry; the caller owns the bytes it gets.
StringValue TakeString();
// Empties the operand stack (a failing statement's temporaries, tests).
void ClearStringStack();

}  // namespace bomp::data
