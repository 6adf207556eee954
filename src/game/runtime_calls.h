// The run-time operations as the game script calls them.
//
// Every call of the script into the run-time layer passes through here, with
// the argument lists of the operations themselves. The layer adds one thing:
// while a CallLog is attached, each call is also written to it as one line,
// for example
//   DrawText(0,0,10,10,'ぽ に ら て',7,7,6,0,-1,1)
//   ReadPixelColour(0,115,399,1)=3
// (texts in UTF-8, results after "="), and the real operation runs as
// always. Without a log each call costs one test of a pointer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/arrays.h"
#include "data/strings.h"
#include "data/value.h"
#include "frame/statements.h"

namespace bomp::game {

using data::Single;  // a numeric variable or array element
using data::Value;   // an intermediate value of the script's arithmetic

// The lines written while a log is attached.
struct CallLog {
  std::vector<std::string> lines;
};

// Attaches a log (nullptr detaches it).
void AttachCallLog(CallLog* log);

namespace detail {
inline CallLog* g_callLog = nullptr;  // the attached log
void LogServiceStatement();
void LogSetStatementNumber(std::uint16_t number);
}  // namespace detail

namespace rt {

// Program frame. The two calls of every statement are inline.
void RegisterProgramName(std::string_view name);
inline void ServiceStatement() {
  if (detail::g_callLog) [[unlikely]] detail::LogServiceStatement();
  frame::ServiceStatement();
}
inline void SetStatementNumber(std::uint16_t number) {
  if (detail::g_callLog) [[unlikely]] detail::LogSetStatementNumber(number);
  frame::SetStatementNumber(number);
}
void CallSubroutine(void (*target)(), const char* name);
void ReturnFromSubroutine();
void EndProgram(std::int16_t code);

// Numbers.
void CheckFloatResult();
std::int32_t SingleToIndex(Value value);
std::int16_t SingleToInteger(Value value);
float NarrowToSingle(Value value);
Value IntegerToSingle(std::int16_t value);
Value IntPart(Value value);
Value Rnd(Value value);
void Randomize(std::int32_t seed);

// Arrays of singles, one dimension (elements are found by the array's
// subscript operator).
void DimArray(data::SingleArray& array, std::int32_t upperBound);

// Strings (through the operand stack).
void PlaceStringConstant(std::string_view bytes);
void PlaceStringVariable(const data::StringVariable& variable);
void AssignString(data::StringVariable& variable);
void ConcatStrings();
void MidString(std::int32_t start, std::int32_t length);
Value ValOfString();
void StrOfSingle(Single variable);
void StrOfValue(Value value);
int CompareStrings();  // 0 equal, > 0 left greater, < 0 left less
void TimeString();

// Keys and waits.
void InkeyString(std::int32_t window);
void InputChars(std::int32_t window, std::uint32_t count);
void Pause(std::int32_t units);

// Graphics screen.
void ClearScreen(std::int32_t target, std::int16_t mode);
void DrawLine(std::int32_t target, std::int32_t firstRelative, float x1, float y1,
              std::int32_t secondRelative, float x2, float y2, std::int16_t function,
              std::int16_t colour, std::int16_t shape, std::int16_t fillColour,
              std::int16_t lineStyle, std::int32_t given);
void DrawText(std::int32_t target, std::int16_t relative, float x, float y, std::int32_t hscale,
              std::int32_t vscale, std::int16_t colour, float direction, std::int16_t function,
              std::int32_t given);
std::int16_t ReadPixelColour(std::int32_t target, std::int32_t x, std::int32_t y, std::int16_t mode);
void SetTextCursor(std::int32_t target, std::int32_t column, std::int32_t row,
                   std::int16_t caretSwitch, std::int32_t given);
void BeginScreenPrint(std::int32_t target);
void PrintStringItem(std::int32_t separator);
void EndScreenPrint();

// Sequential files (the name of OpenFile comes from the operand stack).
void OpenFile(std::int32_t mode, std::int32_t sharing, std::int32_t fileNumber,
              bool recordLengthGiven, std::int32_t recordLength);
void SelectInputFile(std::int32_t fileNumber);
void InputFromFile(std::initializer_list<Single*> variables);
void SelectOutputFile(std::int32_t fileNumber);
void WriteFileItem(Single variable, bool separator);
void EndFileLine();
void CloseFile(std::initializer_list<std::int32_t> fileNumbers);

}  // namespace rt
}  // namespace bomp::game
