#include "frame/errors.h"

#include "data/strings.h"
#include "frame/error_library.h"
#include "frame/error_record.h"
#include "frame/keys.h"
#include "frame/links.h"
#include "frame/quit.h"
#include "frame/run.h"
#include "frame/run_state.h"
#include "frame/sjis_text.h"
#include "frame/texts.h"
#include "platform/platform.h"

namespace bomp::frame {
namespace {

// Buffer sizes in which the library is asked for a text: in the window, in
// the message box.
constexpr std::size_t kWindowTextBuffer = 260, kBoxTextBuffer = 256;

std::string BoxTitle() { return State().programBaseName + ".EXE"; }

// Message boxes break lines with "\n".
std::string BoxText(const std::string& sjis) {
  std::string utf8 = SjisToUtf8(sjis), out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    out += utf8[i];
  }
  return out;
}

// "\r\n%s [%u行]:エラー[%d]"
std::string ReportLine(const std::string& name, std::int16_t number, std::uint16_t statement) {
  return "\r\n" + name + " [" + std::to_string(statement) + texts::kErrorAfterStatement +
         std::to_string(number) + "]";
}

// "%s %s[%u行] %s" with the interruption, the name, the statement number and
// the request to press a key; or the request alone.
std::string PromptText(bool interrupted) {
  if (!interrupted) return texts::kPressAnyKey;
  const RunState& s = State();
  return std::string(texts::kInterrupted) + " " + s.programName + "[" +
         std::to_string(s.statementNumber) + texts::kLineUnit + "] " + texts::kPressAnyKey;
}

void SetCaret(screen::WindowData& window, bool shown) {
  if (LinkTable().setCaretShown) LinkTable().setCaretShown(window, shown);
}

}  // namespace

void RaiseRuntimeError(std::int16_t number, std::uint32_t detail) {
  if (LinkTable().resetFloatingPoint) LinkTable().resetFloatingPoint();
  RunState& s = State();
  if (s.ending || number == 0) return;
  s.error = RaisedError{number, detail, s.statementNumber};
  s.ending = true;
  data::ClearStringStack();
  ReportRuntimeError(s.programName, number, s.statementNumber, detail);
  EndRun();
}

std::optional<RaisedError> LastRaisedError() { return State().error; }

void ReportRuntimeError(const std::string& name, std::int16_t number, std::uint16_t statement,
                        std::uint32_t detail) {
  const std::string line = ReportLine(name, number, statement);
  WriteErrorRecord(SjisToUtf8(name), number, statement, detail,
                   FormatRecordTime(platform::Host().Now()));
  if (screen::WindowData* window = MainWindow()) {
    WriteText(*window, line);
    if (auto text = ErrorMessageText(number, kWindowTextBuffer)) {
      std::string withBreak("\r\n");
      withBreak += *text;
      WriteText(*window, withBreak);
    }
    AwaitKeyAtEnd(false);
    return;
  }
  std::string text = BoxText(line);
  if (auto libraryText = ErrorMessageText(number, kBoxTextBuffer)) {
    text += '\n';
    text += BoxText(*libraryText);
  }
  platform::Host().MessageBox(BoxTitle(), text, platform::BoxIcon::Warning,
                              platform::BoxButtons::OkHelp);
}

void AwaitKeyAtEnd(bool interrupted) {
  const std::string prompt = PromptText(interrupted);
  screen::WindowData* window = MainWindow();
  if (!window) {
    platform::Host().MessageBox(BoxTitle(), BoxText(prompt), platform::BoxIcon::Warning,
                                platform::BoxButtons::Ok);
    return;
  }
  WriteText(*window, prompt);
  ClearKeys(window->keys);
  if (LinkTable().repaint) LinkTable().repaint(*window);
  const bool caretWasShown = window->state.caretShown != 0;
  SetCaret(*window, true);

  window->awaitingKeyAtEnd = true;
  while (window->awaitingKeyAtEnd && !HasKey(window->keys)) {
    if (TakeQuitNotice()) EndRun();
    platform::Event event;
    if (window->window && window->window->WaitEvent(event)) {
      DispatchEvent(*window, event);
    } else {
      OnCloseRequest();
    }
    window = MainWindow();
    if (!window) EndRun();
  }
  window->awaitingKeyAtEnd = false;
  SetCaret(*window, caretWasShown);
  ClearKeys(window->keys);
  WriteText(*window, "\r\n");
}

void ResetErrorStateForTests() {
  State().error.reset();
  State().ending = false;
}

}  // namespace bomp::frame
