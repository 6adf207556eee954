// The small words the script is written in: statement prologues, checked
// arithmetic, array elements, and the drawing calls with the arguments the
// game always passes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "game/number.h"
#include "game/runtime_calls.h"

namespace bomp::game {

// ---- Statements -----------------------------------------------------------

// The prologue of statement n.
inline void S(std::uint16_t n) {
  rt::ServiceStatement();
  rt::SetStatementNumber(n);
}
// Before a further clause of the same statement.
inline void Clause() { rt::ServiceStatement(); }
// The statement number again: the alternative branch and the join of a
// one-line conditional.
inline void Again(std::uint16_t n) { rt::SetStatementNumber(n); }

// A one-line "IF c THEN a ELSE b" of statement n, after its prologue.
template <typename Then, typename Else>
void OneLineIf(std::uint16_t n, bool condition, Then then, Else otherwise) {
  if (condition) {
    Clause();
    then();
  } else {
    Clause();
    Again(n);
    otherwise();
  }
  Again(n);
}
// A one-line "IF c THEN a" without an alternative.
template <typename Then>
void OneLineIf(std::uint16_t n, bool condition, Then then) {
  if (condition) {
    Clause();
    then();
  }
  Again(n);
}

// The conditions joined by OR and AND are all evaluated, from left to right.
inline bool Or(std::initializer_list<bool> conditions) {
  bool any = false;
  for (bool c : conditions) any = any || c;
  return any;
}
inline bool And(std::initializer_list<bool> conditions) {
  bool all = true;
  for (bool c : conditions) all = all && c;
  return all;
}

// ---- Drawing --------------------------------------------------------------

inline constexpr std::int16_t kLine = 0, kBox = 1, kFilledBox = 2;

// The drawing helpers take their arguments as one braced list, which C++
// evaluates from left to right: the run-time calls that compute them (array
// subscripts, corners, colours) happen in the order they are written.
struct Coordinate {
  Coordinate(int constant) : value(static_cast<float>(constant)) {}
  Coordinate(float computed) : value(computed) {}
  Coordinate(const Single& variable) : value(variable.Get()) {}
  float value;
};
struct FilledBoxArgs {
  Coordinate x1, y1, x2, y2;
  std::int16_t outline, fill;
};
struct BoxArgs {
  Coordinate x1, y1, x2, y2;
  std::int16_t colour;
};

// A filled box from (x1, y1) to (x2, y2), both corners included.
inline void FilledBox(FilledBoxArgs a) {
  rt::DrawLine(0, 0, a.x1.value, a.y1.value, 0, a.x2.value, a.y2.value, 0, a.outline, kFilledBox, a.fill, 0, 15);
}
// The four edges only.
inline void HollowBox(BoxArgs a) {
  rt::DrawLine(0, 0, a.x1.value, a.y1.value, 0, a.x2.value, a.y2.value, 0, a.colour, kBox, 0, 0, 7);
}
inline void Line(BoxArgs a) { rt::DrawLine(0, 0, a.x1.value, a.y1.value, 0, a.x2.value, a.y2.value, 0, a.colour, kLine, 0, -1, 7); }

// A corner computed from a position: position + 30, as a coordinate.
inline float Plus30(Value position) { return rt::NarrowToSingle(position + 30); }
// A number as a 16-bit argument (a colour code).
inline std::int16_t Code(Value number) { return rt::SingleToInteger(number); }

// Draws the text on top of the operand stack at (x, y).
inline void DrawStackedText(float x, float y, std::int32_t hscale, std::int32_t vscale,
                            std::int16_t colour) {
  rt::DrawText(0, 0, x, y, hscale, vscale, colour, 0, -1, 1);
}
// Draws a constant text at (x, y).
inline void Text(float x, float y, std::string_view text, std::int32_t hscale,
                 std::int32_t vscale, std::int16_t colour) {
  rt::PlaceStringConstant(text);
  DrawStackedText(x, y, hscale, vscale, colour);
}
// Draws a label followed by the text form of a variable.
inline void LabelledNumber(float x, float y, std::string_view label, Single number,
                           std::int32_t hscale, std::int32_t vscale, std::int16_t colour) {
  rt::PlaceStringConstant(label);
  rt::StrOfSingle(number);
  rt::ConcatStrings();
  DrawStackedText(x, y, hscale, vscale, colour);
}

// Cell text: the cursor to (column, row), with the caret untouched.
inline void Locate(std::int32_t column, std::int32_t row) { rt::SetTextCursor(0, column, row, 0, 3); }
// A print statement of one text, ending its line.
inline void Print(std::string_view text) {
  rt::BeginScreenPrint(0);
  rt::PlaceStringConstant(text);
  rt::PrintStringItem(0);
  rt::EndScreenPrint();
}

// The colour code of a pixel, as a number.
inline Value PixelColour(std::int32_t x, std::int32_t y) {
  return rt::IntegerToSingle(rt::ReadPixelColour(0, x, y, 1));
}

// ---- Texts ----------------------------------------------------------------

// Whether a string variable holds exactly `text`.
inline bool Equals(const data::StringVariable& variable, std::string_view text) {
  rt::PlaceStringVariable(variable);
  rt::PlaceStringConstant(text);
  return rt::CompareStrings() == 0;
}

}  // namespace bomp::game
