// Run-time error reports: the window form, the box form, the end-of-run
// prompt, the error record and the error-message library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "frame/error_library.h"
#include "frame/error_record.h"
#include "frame/errors.h"
#include "frame/errors_fixture.h"
#include "frame/frame_harness.h"
#include "frame/run_state.h"
#include "frame/statements.h"
#include "errors/raise.h"
#include "errors/system_error.h"
#include "frame/quit.h"
#include "platform/settings.h"
#include "screen/screen_window.h"
#include "support/test_support.h"

namespace bomp::test {
namespace {

// With no library named in the scratch settings the text line is left out, so the prompt comes
// straight after the report line. Row 0 is blank because the report opens with a line break, which
// puts the report on row 1 and the prompt on row 2.
TEST_F(ErrorsTest, Error5InStatement70PrintsTheReportLineAndThePrompt) {
  // The key has to be queued before the error is raised: RaiseInStatement70 comes back only when
  // the run is over, and the key is held until the prompt blocks in a wait.
  QueueLater(Char('x'));
  RaiseInStatement70(5, 0x8E01);
  ExpectReportOf5AndPrompt();
  EXPECT_EQ(Main(), nullptr);  // the window closes after the key
  EXPECT_TRUE(platform_.MessageBoxes().empty());
}

TEST_F(ErrorsTest, TheReportShowsTheLibrarysTextWhenOneIsInstalled) {
  // The library is named in the machine settings here and in the user settings in the box test
  // below, so between them the tests cover both places the lookup reads.
  InstallLibrary(platform::MachineSettingsPath());
  QueueLater(Char('x'));
  RaiseInStatement70(5, 0x8E01);
  std::string libraryText = *frame::ErrorMessageText(5, 260);
  // The library's text takes row 2, which moves the prompt to row 3 and the final cursor to row 4,
  // one lower than without a library.
  ExpectTextAtEnd({"", ReportLine(70, 5), libraryText, kPressAnyKey}, 0, 4);
}

// This test has no fixture, so it makes its own scratch settings and removes the directory itself.
// The steps depend on their order: each WriteSettings replaces the directory named before it, and
// the lookups after it must follow the new value.
TEST(ErrorLibrary, GivesShiftJisTextsAndNothingForUnknownNumbers) {
  std::string dir = MakeTempDir();
  UseScratchSettings(dir, dir + "/none");
  const std::string settings = platform::UserSettingsPath();
  EXPECT_FALSE(frame::ErrorMessageText(5, 260));  // no settings: no library
  ASSERT_TRUE(platform::WriteSettings(settings, frame::kEnvironmentGroup,
                                      {{frame::kErrorTextDirectoryKey, BOMP_ERRTEXT_DIR}}));
  // "引数の値が正しくありません"
  EXPECT_EQ(frame::ErrorMessageText(5, 260),
            "\x88\xf8\x90\x94\x82\xcc\x92\x6c\x82\xaa\x90\xb3\x82\xb5\x82\xad\x82\xa0\x82\xe8"
            "\x82\xdc\x82\xb9\x82\xf1");
  for (int n : {3, 6, 7, 32, 63, 1000, 1002}) EXPECT_TRUE(frame::ErrorMessageText(n, 260)) << n;
  EXPECT_FALSE(frame::ErrorMessageText(12345, 260));
  // A buffer of 5 gives 4 bytes, one less than its size. For this text that is room for the first
  // two double-byte characters.
  EXPECT_EQ(frame::ErrorMessageText(5, 5)->size(), 4u);  // cut to the buffer
  ASSERT_TRUE(platform::WriteSettings(settings, frame::kEnvironmentGroup,
                                      {{frame::kErrorTextDirectoryKey, dir + "/empty"}}));
  EXPECT_FALSE(frame::ErrorMessageText(5, 260));  // no library in that directory
  ASSERT_TRUE(platform::WriteSettings(settings, frame::kEnvironmentGroup,
                                      {{frame::kErrorTextDirectoryKey, std::string(250, 'd')}}));
  EXPECT_FALSE(frame::ErrorMessageText(5, 260));  // a path too long for the run-time
  std::filesystem::remove_all(dir);
}

// Every error number the run-time names, every number a source raises as it
// stands, and every number a system code maps to has its text in the library.
TEST(ErrorLibrary, HasATextForEveryErrorTheSystemRaises) {
  std::string dir = MakeTempDir();
  UseScratchSettings(dir, dir + "/none");
  ASSERT_TRUE(platform::WriteSettings(platform::UserSettingsPath(), frame::kEnvironmentGroup,
                                      {{frame::kErrorTextDirectoryKey, BOMP_ERRTEXT_DIR}}));
  // A set, because the same number turns up in many sources and system codes; each is looked up
  // once.
  std::set<int> numbers;
  // "kBadField = 58," in the table of numbers; RaiseRuntimeError(58, ...),
  // Raise(5, ...) and {54, 0x4E03} where a number is written out.
  const std::regex named(R"(\bk[A-Za-z]+ = (\d+),)");
  // Only one of the two groups takes part in a match. "Raise(5, " fills group 1, while "return
  // {54, 0x4E03" fills group 2, so the loop below has to ask which one matched.
  const std::regex raised(R"((?:RaiseRuntimeError|Raise)\(\s*(\d+)\s*,|return \{(\d+), 0x)");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BOMP_SOURCES)) {
    // The table of numbers is the one header that is read, and it gets its own pattern; other
    // files count only if they are .cpp.
    const bool table = entry.path().filename() == "error_numbers.h";
    if (entry.path().extension() != ".cpp" && !table) continue;
    std::ifstream in(entry.path());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::sregex_iterator m(text.begin(), text.end(), table ? named : raised), end; m != end; ++m) {
      const std::string number = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
      // Number 0 is left out because raising it does nothing, so it needs no text.
      if (number != "0") numbers.insert(std::stoi(number));
    }
  }
  // MapSystemError also writes the code it is given to the error record, so this loop needs the
  // scratch settings set up above.
  for (std::uint32_t code = 0; code < 1000; ++code) numbers.insert(errors::MapSystemError(code));
  // If a pattern stopped matching the sources, the set could shrink to the mapped numbers and the
  // loop below would still pass. These three samples guard against that.
  ASSERT_TRUE(numbers.count(16) && numbers.count(58) && numbers.count(1006)) << "the sources were not read";
  for (int n : numbers) EXPECT_TRUE(frame::ErrorMessageText(static_cast<std::int16_t>(n), 260)) << n;
  std::filesystem::remove_all(dir);
}

TEST_F(ErrorsTest, ADoubleClickEndsThePrompt) {
  QueueLater(DoubleClick());
  RaiseInStatement70(5, 0x8E01);
  // Ended by the double-click, not by the window going away: the closing line break follows.
  ExpectReportOf5AndPrompt();
}

TEST_F(ErrorsTest, TheCaretIsShownWhileThePromptWaitsAndRestoredAfter) {
  std::vector<int> stateWhileWaiting;
  std::vector<bool> caretWhileWaiting;
  // The hook runs as a wait begins, before that wait hands over its event. Four queued events
  // therefore give four samples, the first taken before the focus arrives.
  onWait = [&] {
    stateWhileWaiting.push_back(Main()->state.caretShown);
    caretWhileWaiting.push_back(platform_.Caret().shown);
  };
  QueueLater(FocusIn());                     // the caret is drawn once the window has the focus
  QueueLater(KeyDown(platform::vk::Shift));  // no byte: the prompt goes on waiting
  QueueLater(KeyDown(platform::vk::F1));
  QueueLater(Char(' '));
  RaiseInStatement70(5, 0x8E01);
  EXPECT_EQ(stateWhileWaiting, (std::vector<int>{1, 1, 1, 1}));
  // The window's own flag is set from the first wait on, but the platform caret appears only after
  // FocusIn has been handled, hence the single false at the front.
  EXPECT_EQ(caretWhileWaiting, (std::vector<bool>{false, true, true, true}));
  EXPECT_FALSE(CellsAtEnd().caretShown);  // put back as it was before the prompt
  ExpectReportOf5AndPrompt();
}

TEST_F(ErrorsTest, TheWindowClosedWhileThePromptWaitsEndsTheRun) {
  QueueLater(Close());
  RaiseInStatement70(5, 0x8E01);
  // A close writes no line break after the prompt, so the cursor stays on row 2 just behind the
  // text: 13 double-byte characters, column 26.
  ExpectTextAtEnd({"", ReportLine(70, 5), kPressAnyKey}, static_cast<int>(kPressAnyKey.size()), 2);
  EXPECT_EQ(Main(), nullptr);
  EXPECT_TRUE(platform_.MessageBoxes().empty());
}

TEST_F(ErrorsTest, WithTheWindowGoneTheReportIsAWarningBoxWithHelp) {
  InstallLibrary(platform::UserSettingsPath());
  Run([] {
    frame::RegisterProgramName(kName);
    frame::SetStatementNumber(70);
    // The window must go before the error is raised, since its absence is what turns the report
    // into a box.
    frame::CloseMainWindow();
    errors::RaiseRuntimeError(1000, 0x4B01);
  });
  ASSERT_EQ(platform_.MessageBoxes().size(), 1u);  // no key prompt follows
  const Box& box = platform_.MessageBoxes()[0];
  EXPECT_EQ(box.title, kBoxTitle);
  // The box keeps the report's leading line break, and the Shift_JIS name arrives converted to the
  // encoding of this source's literals, unlike the raw bytes in the text layer.
  EXPECT_EQ(box.text, "\nぽにらて [70行]:エラー[1000]\nウィンドウがありません");
  EXPECT_EQ(box.icon, platform::BoxIcon::Warning);
  EXPECT_EQ(box.buttons, platform::BoxButtons::OkHelp);
}

TEST_F(ErrorsTest, WithoutTheLibraryTheBoxHoldsTheReportLineAlone) {
  Run([] {
    frame::RegisterProgramName(kName);
    frame::SetStatementNumber(70);
    frame::CloseMainWindow();
    errors::RaiseRuntimeError(5, 0x8E01);
  });
  ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
  EXPECT_EQ(platform_.MessageBoxes()[0].text, "\nぽにらて [70行]:エラー[5]");
}

TEST_F(ErrorsTest, ErrorZeroDoesNothingAndASecondErrorDuringTheReportIsIgnored) {
  // Raised outside a run on purpose: number 0 must simply return and leave no error behind.
  errors::RaiseRuntimeError(0, 0x1234);
  EXPECT_FALSE(frame::LastRaisedError());
  int returnsOfTheSecond = 0;
  // Raising from the wait hook puts the second error inside the first one's report. The counter
  // goes up only if that call returns; one key means one wait, so it ends at 1.
  onWait = [&] {
    errors::RaiseRuntimeError(6, 0xE003);  // raised by something the prompt's wait runs
    ++returnsOfTheSecond;
  };
  QueueLater(Char(' '));
  RaiseInStatement70(5, 0x8E01);
  EXPECT_EQ(returnsOfTheSecond, 1);
  EXPECT_EQ(frame::LastRaisedError()->number, 5);
  ExpectReportOf5AndPrompt();
}

TEST_F(ErrorsTest, TheRecordHoldsTheLastError) {
  platform_.SetClock({2027, 3, 4, 5, 6, 7});
  QueueLater(Char(' '));
  RaiseInStatement70(1000, 0x4B01);
  EXPECT_EQ(RecordValue("MODL"), "ぽにらて");
  EXPECT_EQ(RecordValue("LINE"), "70");
  EXPECT_EQ(RecordValue("CODE"), "1000");
  // The detail is split into bytes: 0x4B01 gives its high byte, 75, as FUNC and its low byte, 1,
  // as INFO.
  EXPECT_EQ(RecordValue("FUNC"), std::to_string(0x4B));
  EXPECT_EQ(RecordValue("INFO"), "1");
  EXPECT_EQ(RecordValue("TIME"), "2027/03/04 05:06:07");
  EXPECT_EQ(RecordValue("MODE"), "独立型");
  EXPECT_EQ(RecordValue("RTL"), "V6.00 L10");
}

TEST_F(ErrorsTest, ANegativeErrorNumberIsRecordedAsItsSixteenBits) {
  QueueLater(Char(' '));
  RaiseInStatement70(-2, 0x1001);
  // The record takes the number as unsigned, 65536 - 2 = 65534, while the report line on the
  // screen still shows -2.
  EXPECT_EQ(RecordValue("CODE"), "65534");
  EXPECT_EQ(RowAtEnd(1), Row(ReportLine(70, -2)));
}

TEST_F(ErrorsTest, ApiErrorIsWrittenBesideTheOtherValues) {
  QueueLater(Char(' '));
  RaiseInStatement70(5, 0x8E01);
  // Called after the run has ended, this adds its value to the record without clearing what the
  // error wrote, so LINE is still 70.
  frame::RecordApiError(2);
  EXPECT_EQ(RecordValue("APIERR"), "2");
  EXPECT_EQ(RecordValue("LINE"), "70");
}

TEST_F(ErrorsTest, MapSystemErrorRecordsTheCodeAndGivesItsErrorNumber) {
  EXPECT_EQ(errors::MapSystemError(2), 63);
  EXPECT_EQ(RecordValue("APIERR"), "2");
  EXPECT_EQ(errors::MapSystemError(999), 27);
  EXPECT_EQ(RecordValue("APIERR"), "999");
}

}  // namespace
}  // namespace bomp::test
