// The fixture of the tests of run-time error reports: an error raised in
// statement 70 of a script that registered the game's name, and the lines
// its report prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "errors/raise.h"
#include "frame/error_library.h"
#include "frame/frame_harness.h"
#include "frame/statements.h"
#include "platform/settings.h"

namespace bomp::test {

// "ぽにらて" in Shift_JIS, the name the script registers.
inline constexpr char kName[] = "\x82\xdb\x82\xc9\x82\xe7\x82\xc4";
// "任意のキーを押してください", the request to press a key, without its
// leading line break.
inline const std::string kPressAnyKey =
    "\x94\x43\x88\xd3\x82\xcc\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";

// "NAME [n行]:エラー[e]", the report line without its leading line break.
inline std::string ReportLine(int statement, int number) {
  return std::string(kName) + " [" + std::to_string(statement) + "\x8d\x73]:\x83\x47\x83\x89\x81\x5b[" +
         std::to_string(number) + "]";
}

class ErrorsTest : public FrameTest {
 protected:
  // Names the error-message library in the settings at `settingsPath`.
  static void InstallLibrary(const std::string& settingsPath) {
    ASSERT_TRUE(platform::WriteSettings(settingsPath, frame::kEnvironmentGroup,
                                        {{frame::kErrorTextDirectoryKey, BOMP_ERRTEXT_DIR}}));
  }
  // Error `number` raised in statement 70 of a script that registered kName.
  void RaiseInStatement70(std::int16_t number, std::uint32_t detail) {
    static std::int16_t n;
    static std::uint32_t d;
    n = number;
    d = detail;
    Run([] {
      frame::RegisterProgramName(kName);
      frame::ServiceStatement();
      frame::SetStatementNumber(70);
      errors::RaiseRuntimeError(n, d);
      ADD_FAILURE() << "the error ends the run";
    });
  }
  // The report of error 5 in statement 70 and the prompt, ended by a key or
  // a double-click (the line break after it puts the cursor on row 3).
  void ExpectReportOf5AndPrompt() { ExpectTextAtEnd({"", ReportLine(70, 5), kPressAnyKey}, 0, 3); }
};

}  // namespace bomp::test
