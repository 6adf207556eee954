// The game's calls into the run-time layer, and their log.
#include "game/runtime_calls.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "data/numbers.h"
#include "data/files.h"
#include "data/strings.h"
#include "frame/keys.h"
#include "frame/run.h"
#include "frame/statements.h"
#include "screen/cell_text.h"
#include "screen/clear_screen.h"
#include "screen/draw_line.h"
#include "screen/read_pixel.h"
#include "screen/scaled_text.h"
#include "screen/sjis.h"

namespace bomp::game {
namespace {

// A reference to the header's pointer, not a copy: AttachCallLog sets it here and the inline calls
// in the header test the same variable.
CallLog*& g_log = detail::g_callLog;

// ---- Writing a log line ---------------------------------------------------

// A text argument: shown in UTF-8 between single quotes.
struct Quoted {
  // Only a view, so the bytes must last until the line is built. A PeekString() temporary inside a
  // LogCall argument does, as it lives to the end of the full expression.
  std::string_view sjis;
};

void Put(std::string& line, std::int64_t n) { line += std::to_string(n); }
void Put(std::string& line, long double x) {
  char buffer[48];
  // At most 15 significant digits, without trailing zeros, so 10 is written "10". A float is
  // widened first and shows its rounding: 0.1f comes out as 0.100000001490116.
  std::snprintf(buffer, sizeof buffer, "%.15Lg", x);
  line += buffer;
}
void Put(std::string& line, Quoted text) {
  line += '\'';
  line += screen::SjisToUtf8(text.sjis);
  line += '\'';
}
// Words get no quotes, so a subroutine's name can be told from a text argument.
void Put(std::string& line, const char* word) { line += word; }

template <typename T>
void PutArgument(std::string& line, const T& argument) {
  // The type is sorted out at compile time and cast to exactly std::int64_t or long double.
  // Passing a short or a float straight to Put would be ambiguous between those two overloads.
  if constexpr (std::is_same_v<T, Quoted> || std::is_convertible_v<T, const char*>) {
    Put(line, argument);
  } else if constexpr (std::is_same_v<T, bool>) {
    Put(line, static_cast<std::int64_t>(argument ? 1 : 0));
  } else if constexpr (std::is_integral_v<T>) {
    Put(line, static_cast<std::int64_t>(argument));
  } else if constexpr (std::is_same_v<T, Value>) {
    Put(line, argument.Extended());
  } else if constexpr (std::is_same_v<T, Single>) {
    Put(line, static_cast<long double>(argument.Get()));
  } else {
    // What is left here is plain floating-point arguments, such as the coordinates of DrawLine.
    Put(line, static_cast<long double>(argument));
  }
}

template <typename... Args>
std::string Call(const char* name, const Args&... arguments) {
  // The comma fold runs left to right, so arguments keep their order: "ClearScreen" with 0 and 1
  // gives "ClearScreen(0,1)". With no arguments the parentheses stay, as in "ValOfString()".
  std::string line = name;
  line += '(';
  bool first = true;
  ((line += first ? "" : ",", first = false, PutArgument(line, arguments)), ...);
  line += ')';
  return line;
}

// Uses the pointer without a test, so callers must have checked that a log is attached.
void Log(std::string line) { g_log->lines.push_back(std::move(line)); }

// The logging paths are kept out of line, so that without a log a call costs
// one test and a jump.
[[gnu::cold, gnu::noinline]] void LogLine(const char* line) { Log(line); }

template <typename... Args>
[[gnu::cold, gnu::noinline]] void LogCall(const char* name, const Args&... arguments) {
  Log(Call(name, arguments...));
}

template <typename Result, typename... Args>
[[gnu::cold, gnu::noinline]] void LogResult(const Result& result, const char* name,
                                            const Args&... arguments) {
  // The result is written by the same rules as an argument, so a Quoted result appears in quotes
  // after the "=".
  std::string line = Call(name, arguments...);
  line += '=';
  PutArgument(line, result);
  Log(std::move(line));
}

// The text on top of the operand stack, left in place.
std::string PeekString() {
  // Taking and placing back leaves the stack as deep as before, so the real operation still finds
  // its operand. Wrappers peek before the call for an operand and after it for a result.
  data::StringValue top = data::TakeString();
  data::PlaceStringTemporary(top);
  return top;
}

}  // namespace

namespace detail {
void LogServiceStatement() { LogLine("ServiceStatement"); }
void LogSetStatementNumber(std::uint16_t number) { LogCall("SetStatementNumber", number); }
}  // namespace detail

// The log stays the caller's: it must outlive its attachment, since later calls write through this
// pointer. Lines are appended, and attaching does not clear those already there.
void AttachCallLog(CallLog* log) { g_log = log; }

namespace rt {

// ---- Program frame --------------------------------------------------------

void RegisterProgramName(std::string_view name) {
  if (g_log) [[unlikely]] LogCall("RegisterProgramName", Quoted{name});
  static std::string registered;  // the frame keeps the pointer
  // The copy also supplies the terminating zero, which a string_view need not have and the frame's
  // strlen relies on.
  registered.assign(name);
  frame::RegisterProgramName(registered.c_str());
}


void CallSubroutine(void (*target)(), const char* name) {
  // Written before the call, so this line stands ahead of those the subroutine's own statements
  // produce. The name serves the log alone.
  if (g_log) [[unlikely]] LogCall("CallSubroutine", name);
  frame::CallSubroutine(target);
}

void ReturnFromSubroutine() {
  if (g_log) [[unlikely]] LogLine("ReturnFromSubroutine");
  frame::ReturnFromSubroutine();
}

void EndProgram(std::int16_t code) {
  // Logged first, so the line is there even if the call ends the run. The cast keeps the bit
  // pattern: -1 is logged as -1 and passed on as 65535.
  if (g_log) [[unlikely]] LogCall("EndProgram", code);
  frame::EndProgram(static_cast<std::uint16_t>(code));
}

// ---- Numbers ----------------------------------------------------------------

void CheckFloatResult() {
  if (g_log) [[unlikely]] LogLine("CheckFloatResult");
  data::CheckFloatResult();
}

std::int32_t SingleToIndex(Value value) {
  // The line needs the result, so the operation runs first; if it leaves by an exception, no line
  // is written. The other wrappers that log a result share this order.
  std::int32_t result = data::SingleToIndex(value);
  if (g_log) [[unlikely]] LogResult(result, "SingleToIndex", value);
  return result;
}

std::int16_t SingleToInteger(Value value) {
  std::int16_t result = data::SingleToInteger(value);
  if (g_log) [[unlikely]] LogResult(result, "SingleToInteger", value);
  return result;
}

float NarrowToSingle(Value value) {
  float result = data::NarrowToSingle(value);
  if (g_log) [[unlikely]] LogResult(result, "NarrowToSingle", value);
  return result;
}

Value IntegerToSingle(std::int16_t value) {
  // Logs the argument alone, without a result, unlike the conversions above.
  if (g_log) [[unlikely]] LogCall("IntegerToSingle", value);
  return data::IntegerToSingle(value);
}

Value IntPart(Value value) {
  Value result = data::IntPart(value);
  if (g_log) [[unlikely]] LogResult(result, "IntPart", value);
  return result;
}

Value Rnd(Value value) {
  // RandomUpTo comes through here and then IntPart, so one draw writes two lines. For k = 6 and a
  // draw of 0.5 they are "Rnd(1)=0.5" and "IntPart(3)=3", and the number is 4.
  Value result = data::Rnd(value);
  if (g_log) [[unlikely]] LogResult(result, "Rnd", value);
  return result;
}

void Randomize(std::int32_t seed) {
  if (g_log) [[unlikely]] LogCall("Randomize", seed);
  data::Randomize(seed);
}

void DimArray(data::SingleArray& array, std::int32_t upperBound) {
  // Only the bound is logged; the line does not tell which array it belongs to.
  if (g_log) [[unlikely]] LogCall("DimArray", upperBound);
  data::DimArray(array, upperBound);
}

// ---- Strings ----------------------------------------------------------------

void PlaceStringConstant(std::string_view bytes) {
  if (g_log) [[unlikely]] LogCall("PlaceStringConstant", Quoted{bytes});
  data::PlaceStringConstant(bytes);
}

void PlaceStringVariable(const data::StringVariable& variable) {
  if (g_log) [[unlikely]] LogCall("PlaceStringVariable", Quoted{variable.Get()});
  data::PlaceStringVariable(variable);
}

void AssignString(data::StringVariable& variable) {
  // Peeked before the assignment, which uses the operand up. The line shows the text assigned, not
  // the variable receiving it.
  if (g_log) [[unlikely]] LogCall("AssignString", Quoted{PeekString()});
  data::AssignString(variable);
}

void ConcatStrings() {
  // The operands are not shown here; a bare name without parentheses is what LogLine writes for
  // calls with neither arguments nor a logged result.
  if (g_log) [[unlikely]] LogLine("ConcatStrings");
  data::ConcatStrings();
}

void MidString(std::int32_t start, std::int32_t length) {
  // Start and length only: the text worked on is on the operand stack and is left out of the line.
  if (g_log) [[unlikely]] LogCall("MidString", start, length);
  data::MidString(start, length);
}

Value ValOfString() {
  Value result = data::ValOfString();
  if (g_log) [[unlikely]] LogResult(result, "ValOfString");
  return result;
}

void StrOfSingle(Single variable) {
  if (g_log) [[unlikely]] LogCall("StrOfSingle", variable);
  data::StrOfSingle(variable);
}

void StrOfValue(Value value) {
  if (g_log) [[unlikely]] LogCall("StrOfValue", value);
  data::StrOfValue(value);
}

int CompareStrings() {
  int result = static_cast<int>(data::CompareStrings());
  if (g_log) [[unlikely]] LogResult(result, "CompareStrings");
  return result;
}

void TimeString() {
  data::TimeString();
  // The operation returns nothing; its text is left on the operand stack and read from there for
  // the log.
  if (g_log) [[unlikely]] LogResult(Quoted{PeekString()}, "TimeString");
}

// ---- Keys and waits ---------------------------------------------------------

void InkeyString(std::int32_t window) {
  frame::InkeyString(window);
  if (g_log) [[unlikely]] LogResult(Quoted{PeekString()}, "InkeyString", window);
}

void InputChars(std::int32_t window, std::uint32_t count) {
  // The line is written once the characters are in, so a run ended by an exception during the wait
  // leaves none.
  frame::InputChars(window, count);
  if (g_log) [[unlikely]] LogResult(Quoted{PeekString()}, "InputChars", window, count);
}

void Pause(std::int32_t units) {
  // Logged before the wait, so the line is already there while the pause lasts.
  if (g_log) [[unlikely]] LogCall("Pause", units);
  frame::Pause(units);
}

// ---- Graphics screen --------------------------------------------------------

void ClearScreen(std::int32_t target, std::int16_t mode) {
  if (g_log) [[unlikely]] LogCall("ClearScreen", target, mode);
  screen::ClearScreen(target, mode);
}

void DrawLine(std::int32_t target, std::int32_t firstRelative, float x1, float y1,
              std::int32_t secondRelative, float x2, float y2, std::int16_t function,
              std::int16_t colour, std::int16_t shape, std::int16_t fillColour,
              std::int16_t lineStyle, std::int32_t given) {
  if (g_log) [[unlikely]] {
    LogCall("DrawLine", target, firstRelative, x1, y1, secondRelative, x2, y2, function, colour,
             shape, fillColour, lineStyle, given);
  }
  screen::DrawLine(target, firstRelative, x1, y1, secondRelative, x2, y2, function, colour, shape,
                   fillColour, lineStyle, given);
}

void DrawText(std::int32_t target, std::int16_t relative, float x, float y, std::int32_t hscale,
              std::int32_t vscale, std::int16_t colour, float direction, std::int16_t function,
              std::int32_t given) {
  if (g_log) [[unlikely]] {
    // The text is no parameter but lies on the operand stack; the line shows it after y, giving
    // eleven values for ten parameters. In "DrawText(0,0,10,10,'ぽ に ら て',7,7,6,0,-1,1)" the two
    // sevens are the scales and 6 is the colour.
    LogCall("DrawText", target, relative, x, y, Quoted{PeekString()}, hscale, vscale, colour,
             direction, function, given);
  }
  screen::DrawText(target, relative, x, y, hscale, vscale, colour, direction, function, given);
}

std::int16_t ReadPixelColour(std::int32_t target, std::int32_t x, std::int32_t y,
                             std::int16_t mode) {
  std::int16_t result = screen::ReadPixelColour(target, x, y, mode);
  if (g_log) [[unlikely]] LogResult(result, "ReadPixelColour", target, x, y, mode);
  return result;
}

void SetTextCursor(std::int32_t target, std::int32_t column, std::int32_t row,
                   std::int16_t caretSwitch, std::int32_t given) {
  if (g_log) [[unlikely]] LogCall("SetTextCursor", target, column, row, caretSwitch, given);
  screen::SetTextCursor(target, column, row, caretSwitch, given);
}

void BeginScreenPrint(std::int32_t target) {
  // The target is given here alone; PrintStringItem and EndScreenPrint take none, so they depend
  // on this call having come before.
  if (g_log) [[unlikely]] LogCall("BeginScreenPrint", target);
  screen::BeginScreenPrint(target);
}

void PrintStringItem(std::int32_t separator) {
  // The text must be peeked before printing, which takes it as its operand.
  if (g_log) [[unlikely]] LogCall("PrintStringItem", Quoted{PeekString()}, separator);
  screen::PrintStringItem(separator);
}

void EndScreenPrint() {
  if (g_log) [[unlikely]] LogLine("EndScreenPrint");
  screen::EndScreenPrint();
}

// ---- Sequential files -------------------------------------------------------

void OpenFile(std::int32_t mode, std::int32_t sharing, std::int32_t fileNumber,
              bool recordLengthGiven, std::int32_t recordLength) {
  if (g_log) [[unlikely]] {
    // The file name is read from the operand stack and put ahead of the parameters;
    // recordLengthGiven shows as 1 or 0.
    LogCall("OpenFile", Quoted{PeekString()}, mode, sharing, fileNumber, recordLengthGiven,
             recordLength);
  }
  data::OpenFile(mode, sharing, fileNumber, recordLengthGiven, recordLength);
}

void SelectInputFile(std::int32_t fileNumber) {
  // InputFromFile takes no file number, so the file has to be selected here first;
  // SelectOutputFile does the same for WriteFileItem and EndFileLine.
  if (g_log) [[unlikely]] LogCall("SelectInputFile", fileNumber);
  data::SelectInputFile(fileNumber);
}

void InputFromFile(std::initializer_list<Single*> variables) {
  // Read first, because the line shows the values the variables received, in the place of
  // arguments. Reading the empty score table's 0,0,0 into three variables gives
  // "InputFromFile(0,0,0)".
  data::InputFromFile(variables);
  if (g_log) [[unlikely]] {
    std::string line = "InputFromFile(";
    bool first = true;
    // The number of variables is known only at run time, so the line is built in a loop instead of
    // by Call.
    for (Single* variable : variables) {
      line += first ? "" : ",";
      first = false;
      PutArgument(line, *variable);
    }
    Log(line + ")");
  }
}

void SelectOutputFile(std::int32_t fileNumber) {
  if (g_log) [[unlikely]] LogCall("SelectOutputFile", fileNumber);
  data::SelectOutputFile(fileNumber);
}

void WriteFileItem(Single variable, bool separator) {
  if (g_log) [[unlikely]] LogCall("WriteFileItem", variable, separator);
  data::WriteFileItem(variable, separator);
}

void EndFileLine() {
  if (g_log) [[unlikely]] LogLine("EndFileLine");
  data::EndFileLine();
}

void CloseFile(std::initializer_list<std::int32_t> fileNumbers) {
  if (g_log) [[unlikely]] {
    // Built by hand like InputFromFile's line, but before the operation, as the numbers are plain
    // inputs: files 1 and 2 give "CloseFile(1,2)", an empty list "CloseFile()".
    std::string line = "CloseFile(";
    bool first = true;
    for (std::int32_t number : fileNumbers) {
      line += first ? "" : ",";
      first = false;
      Put(line, static_cast<std::int64_t>(number));
    }
    Log(line + ")");
  }
  data::CloseFile(fileNumbers);
}

}  // namespace rt
}  // namespace bomp::game
