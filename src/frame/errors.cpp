/*
 * Takes a raised error through its whole course: remember it in the run state, write the record,
 * show the report, wait for a key and end the run. The report goes into the main window when there
 * is one, otherwise into a message box, or to standard error without a platform. Run state is
 * shared with the window servicing and the key queue, and the ending flag keeps a second error
 * from starting another report. EndRun leaves by throwing, so code after it does not run.
 */
#include "frame/errors.h"

#include <cstdio>

#include "data/numbers.h"
#include "data/strings.h"
#include "errors/raise.h"
#include "frame/error_library.h"
#include "frame/error_record.h"
#include "frame/keys.h"
#include "frame/run.h"
#include "frame/run_state.h"
#include "frame/texts.h"
#include "platform/platform.h"
#include "screen/cell_text.h"
#include "screen/screen_window.h"
#include "screen/sjis.h"

namespace bomp::frame {
namespace {

// Buffer sizes in which the library is asked for a text: in the window, in
// the message box.
constexpr std::size_t kWindowTextBuffer = 260, kBoxTextBuffer = 256;

std::string BoxTitle() { return State().programBaseName + ".EXE"; }

// A message box of the frame; on standard error when no platform is there.
void ShowBox(const std::string& text, platform::BoxButtons buttons) {
  if (!platform::HaveHost()) {
    std::fprintf(stderr, "%s: %s\n", BoxTitle().c_str(), text.c_str());
    return;
  }
  platform::Host().MessageBox(BoxTitle(), text, platform::BoxIcon::Warning, buttons);
}

// Message boxes break lines with "\n".
std::string BoxText(const std::string& sjis) {
  // A "\r" is dropped only directly before "\n": "\r\nA" becomes "\nA", while a lone "\r" stays.
  std::string utf8 = screen::SjisToUtf8(sjis), out;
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
  window.state.caretShown = shown ? 1 : 0;
  screen::UpdateCaret(window);
}

void WriteText(screen::WindowData& window, const std::string& bytes) {
  screen::WriteCellText(window, bytes);
}

// The floating-point environment is reset even for a raise that then has no effect.
void RaiseError(std::int16_t number, std::uint32_t detail) {
  data::ResetFloatEnvironment();
  RunState& s = State();
  if (s.ending || number == 0) return;
  // The statement number is kept with the error, as it stood at the raise.
  s.error = RaisedError{number, detail, s.statementNumber};
  // Must be set before the report: an error raised while reporting then returns at the check above
  // instead of recursing.
  s.ending = true;
  data::ClearStringStack();
  ReportRuntimeError(s.programName, number, s.statementNumber, detail);
  EndRun();
}

}  // namespace

void InstallErrorReporter() { errors::InstallReporter({&RaiseError, &RecordApiError}); }

std::optional<RaisedError> LastRaisedError() { return State().error; }

void ResetErrorStateForTests() {
  State().error.reset();
  State().ending = false;
  InstallErrorReporter();
}

void ReportRuntimeError(const std::string& name, std::int16_t number, std::uint16_t statement,
                        std::uint32_t detail) {
  const std::string line = ReportLine(name, number, statement);
  const platform::LocalTime now = platform::HaveHost() ? platform::Host().Now() : platform::LocalTime{};
  // Written before anything is shown, because closing the window at the prompt ends the run from
  // inside the wait and nothing after it would be reached.
  WriteErrorRecord(screen::SjisToUtf8(name), number, statement, detail, FormatRecordTime(now));
  if (screen::WindowData* window = screen::MainWindow()) {
    WriteText(*window, line);
    if (auto text = ErrorMessageText(number, kWindowTextBuffer)) {
      std::string withBreak("\r\n");
      withBreak += *text;
      WriteText(*window, withBreak);
    }
    // Returns after a key; if the window is closed instead, EndRun's exception passes through
    // here.
    AwaitKeyAtEnd(false);
    return;
  }
  std::string text = BoxText(line);
  if (auto libraryText = ErrorMessageText(number, kBoxTextBuffer)) {
    text += '\n';
    text += BoxText(*libraryText);
  }
  ShowBox(text, platform::BoxButtons::OkHelp);
}

void AwaitKeyAtEnd(bool interrupted) {
  const std::string prompt = PromptText(interrupted);
  screen::WindowData* window = screen::MainWindow();
  if (!window) {
    ShowBox(BoxText(prompt), platform::BoxButtons::Ok);
    return;
  }
  WriteText(*window, prompt);
  // Keys typed before the prompt appeared must not dismiss it.
  ClearKeys(State().keys);
  screen::Repaint(*window);
  const bool caretWasShown = window->state.caretShown != 0;
  SetCaret(*window, true);

  State().awaitingKeyAtEnd = true;
  // Either a queued key or the flag being cleared elsewhere ends the wait. False means there is no
  // window left to wait in.
  if (!WaitInWindow([] { return !State().awaitingKeyAtEnd || HasKey(State().keys); })) EndRun();
  // Fetched anew, since events handled during the wait can destroy the window; a true result of
  // the wait means one was still there.
  window = screen::MainWindow();
  State().awaitingKeyAtEnd = false;
  SetCaret(*window, caretWasShown);
  // The key is discarded rather than taken, so a typed 3 does not enter CheckBreak again.
  ClearKeys(State().keys);
  WriteText(*window, "\r\n");
}

}  // namespace bomp::frame
