// Start-up, statement servicing, subroutines and the ways a run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/files.h"
#include "data/strings.h"

#include "errors/raise.h"
#include "frame/errors.h"
#include "frame/frame_harness.h"
#include "screen/fonts.h"
#include "screen/screen_window.h"
#include "frame/run.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "frame/statements.h"
#include "frame/quit.h"
#include "support/test_support.h"

namespace bomp::test {
namespace {

using frame::ServiceStatement;
using frame::SetStatementNumber;
using frame::State;

class RunTest : public FrameTest {};

TEST_F(RunTest, ServicesTheWindowAtTheFirstCallThenOnceInEveryEleven) {
  std::vector<int> servicedAt;
  int call = 0;
  onPoll = [&] {
    // One servicing may poll several times, so a call is noted only when it differs from the last
    // one noted.
    if (servicedAt.empty() || servicedAt.back() != call) servicedAt.push_back(call);
  };
  // The loop variable is the one the hook reads, so it always names the call in progress. The
  // count starts fresh because SetUp resets the run state: 1, then 12, 23, 34 and 45.
  for (call = 1; call <= 45; ++call) ServiceStatement();
  EXPECT_EQ(servicedAt, (std::vector<int>{1, 12, 23, 34, 45}));
}

TEST_F(RunTest, ClosingDuringALoopEndsTheRunInTheServicingThatTakesTheClose) {
  int statements = 0;
  int code = Run([&] {
    for (;;) {
      ServiceStatement();
      SetStatementNumber(120);
      // The close is queued during statement 5 but lies unseen until the next servicing. Calls 6
      // to 11 do not look at the window; call 12 does and never returns, so the counter stops at
      // 11.
      if (++statements == 5) Queue(Close());
    }
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(statements, 11);  // the 12th call's servicing took the close
  EXPECT_EQ(Main(), nullptr);
  EXPECT_TRUE(platform_.MessageBoxes().empty());
  ExpectTextAtEnd({}, 0, 0);
}

TEST_F(RunTest, EndProgramEndsWithoutPromptAndGivesItsCode) {
  int after = 0;
  EXPECT_EQ(Run([&] {
              ServiceStatement();
              frame::EndProgram(0);
              // Reached only if EndProgram came back to the script, which it must not.
              ++after;
            }),
            0);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Main(), nullptr);
  ExpectTextAtEnd({}, 0, 0);
}

TEST_F(RunTest, AScriptThatReturnsByItselfEndsTheRunToo) {
  EXPECT_EQ(Run([] { SetStatementNumber(1); }), 0);
  EXPECT_EQ(Main(), nullptr);
}

void Nest();
int g_depth = 0, g_deepest = 0;
// Each level calls the next before it can return, so the return is never reached and g_depth only
// grows. The level is written into the statement number, 1001 for the first, so the error's
// statement tells which level raised it.
void Nest() {
  ++g_depth;
  g_deepest = std::max(g_deepest, g_depth);
  SetStatementNumber(static_cast<std::uint16_t>(1000 + g_depth));
  frame::CallSubroutine(Nest);
  frame::ReturnFromSubroutine();
}

TEST_F(RunTest, HundredTwentyEightNestedCallsSucceedTheNextRaisesError32) {
  g_depth = g_deepest = 0;
  Queue(Char(' '));  // the key that ends the report's prompt
  Run([] {
    SetStatementNumber(155);
    // This is call 1, made from statement 155. Call 128 enters Nest and sets statement 1128; the
    // call it makes in turn is the 129th, which raises the error without entering Nest.
    frame::CallSubroutine(Nest);
  });
  ASSERT_TRUE(frame::LastRaisedError());
  EXPECT_EQ(frame::LastRaisedError()->number, 32);
  EXPECT_EQ(frame::LastRaisedError()->detail, 0xB101u);
  EXPECT_EQ(g_deepest, 128);  // 128 calls entered their subroutine
  EXPECT_EQ(frame::LastRaisedError()->statement, 1128);
}

void Leaf() {
  SetStatementNumber(176);
  frame::ReturnFromSubroutine();
}

TEST_F(RunTest, AfterAReturnTheStatementNumberIsTheCallersAgain) {
  Queue(Char(' '));
  Run([] {
    SetStatementNumber(60);
    // Leaf sets statement 176 before it returns. The error raised afterwards must name 60, the
    // number the caller had at the call, and the return stack must be empty again.
    frame::CallSubroutine(Leaf);
    EXPECT_EQ(State().returnCount, 0);
    errors::RaiseRuntimeError(5, 0x8E01);
  });
  ASSERT_TRUE(frame::LastRaisedError());
  EXPECT_EQ(frame::LastRaisedError()->statement, 60);
}

TEST_F(RunTest, ReturnWithAnEmptyStackRaisesError3) {
  Queue(Char(' '));
  Run([] {
    SetStatementNumber(176);
    // The same two statements as Leaf, but the run enters the script directly and not through
    // CallSubroutine, so there is no return to take.
    frame::ReturnFromSubroutine();
  });
  ASSERT_TRUE(frame::LastRaisedError());
  EXPECT_EQ(frame::LastRaisedError()->number, 3);
  EXPECT_EQ(frame::LastRaisedError()->detail, 0xB201u);
}

TEST(ProgramBaseName, CutsDirectoryAndTheLastExtension) {
  EXPECT_EQ(frame::ProgramBaseNameOf("/any/where/GAME.EXE"), "GAME");
  EXPECT_EQ(frame::ProgramBaseNameOf("GAME.EXE"), "GAME");
  // Only the last dot of the last path component starts an extension, so MY.GAME keeps its first
  // dot, and the dot in the directory x.y below cuts nothing.
  EXPECT_EQ(frame::ProgramBaseNameOf("/x/MY.GAME.EXE"), "MY.GAME");
  EXPECT_EQ(frame::ProgramBaseNameOf("./build/bomp"), "bomp");
  EXPECT_EQ(frame::ProgramBaseNameOf("/x.y/bomp"), "bomp");
}

TEST(StartupFailure, WindowCreationCodesChooseTheirBoxes) {
  // Each pair is a creation code and the box it selects. The boxes do not follow the order of the
  // codes (1011 gives 8, 1012 gives 7), and codes 3 and 1 share box 1.
  const std::pair<int, int> cases[] = {{7, 2}, {1010, 6}, {1011, 8}, {1012, 7},
                                       {1014, 3}, {3, 1},  {1, 1}};
  for (auto [code, box] : cases) EXPECT_EQ(frame::StartupFailureForCreation(code), box) << code;
}

TEST_F(RunTest, AWindowThatCannotBeMadeShowsItsBoxAndExitsWithZero) {
  // SetUp has already made a window; it has to go so that the run must ask for a new one and be
  // refused.
  frame::CloseMainWindow();
  platform_.RefuseWindows(true);
  EXPECT_EQ(frame::RunProgram(platform_, "/opt/GAME.EXE", [] { ADD_FAILURE(); }), 0);
  ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
  EXPECT_EQ(platform_.MessageBoxes()[0].title, kBoxTitle);
  EXPECT_EQ(platform_.MessageBoxes()[0].text, "ウィンドウをオープンできません");
  EXPECT_EQ(platform_.MessageBoxes()[0].icon, platform::BoxIcon::Error);
  EXPECT_EQ(platform_.MessageBoxes()[0].buttons, platform::BoxButtons::Ok);
}

TEST_F(RunTest, NoUsableFontShowsBoxSixAndExitsWithZero) {
  // Any fonts loaded earlier in the process would hide the bad path, so they are dropped before it
  // is set. They are dropped again after the run so that later tests load theirs with the variable
  // gone.
  screen::UnloadFonts();
  SetEnv("BOMP_CELL_FONT", "/nonexistent/font.ttf");
  testing::internal::CaptureStderr();
  int code = frame::RunProgram(platform_, "/opt/GAME.EXE", [] { ADD_FAILURE(); });
  std::string err = testing::internal::GetCapturedStderr();
  UnsetEnv("BOMP_CELL_FONT");
  screen::UnloadFonts();
  EXPECT_EQ(code, 0);
  ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
  EXPECT_EQ(platform_.MessageBoxes()[0].text, "リソースが見つかりません");
  EXPECT_NE(err.find("no usable font"), std::string::npos) << err;
}

TEST_F(RunTest, TheEndOfARunAbandonsAnOutputFileNotYetClosed) {
  const std::filesystem::path previous = std::filesystem::current_path();
  // The script opens "score" by a relative name, so the working directory has to be the test's
  // own.
  std::filesystem::current_path(dir_);
  std::ofstream("score", std::ios::binary) << "old";
  // Queued before the run, the close is taken by the script's first ServiceStatement, after the
  // item has been written but with the file still open.
  Queue(Close());
  Run([] {
    data::PlaceStringConstant("score");
    data::OpenFile(data::kSequentialOutput, 1, 1, false, 0);
    data::SelectOutputFile(1);
    data::WriteFileItem(data::Single(1488.0f), false);
    data::EndFileLine();
    frame::ServiceStatement();  // the close ends the run before the file is closed
    ADD_FAILURE();
  });
  std::ifstream in("score", std::ios::binary);
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, "old");
  // Nothing is left beside it: the unfinished file was abandoned at the end.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    // The settings directories may lie in the same place; looking at regular files alone keeps
    // them out of the list.
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"score"}));
  // Put back before TearDown, which removes dir_; Windows refuses to remove a process's current
  // directory.
  std::filesystem::current_path(previous);
}

TEST_F(RunTest, ExitCallbacksRunLastRegisteredFirst) {
  // Static because the lambdas capture nothing, and cleared so that a repeated run of the test
  // starts empty.
  static std::string order;
  order.clear();
  Run([] {
    frame::AddExitCallback([] { order += "a"; });
    frame::AddExitCallback([] { order += "b"; });
  });
  EXPECT_EQ(order, "ba");
}

}  // namespace
}  // namespace bomp::test
