// Whole runs on the headless backend, driven by input scripts: keys, the
// break and the close reach the script the way they reach the game. A
// processor fault during a run is in posix/headless_fault_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/strings.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "frame/statements.h"
#include "platform/backends/headless/headless_platform.h"
#include "platform/replay/input_script.h"
#include "support/test_support.h"

namespace bomp::test {
namespace {

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetRunState();
    data::ClearStringStack();
    dir_ = MakeTempDir();
    UseScratchSettings(dir_, dir_ + "/machine");
  }
  void TearDown() override {
    frame::ResetRunState();
    platform::SetHost(nullptr);
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
    EXPECT_FALSE(error) << error.message();
  }
  int Run(const std::string& input, void (*script)()) {
    platform::InputScript parsed;
    platform::InputScriptError error;
    EXPECT_TRUE(platform::ParseInputScript(input, "input", parsed, error)) << error.Message();
    headless_ = platform::MakeHeadlessPlatform(parsed);
    return frame::RunProgram(*headless_, "./bomp", script);
  }
  std::unique_ptr<platform::HeadlessPlatform> headless_;
  std::string dir_;
};

std::vector<std::string> g_keys;
int g_ticks = 0;

// A play loop: eleven statements, one key look, one pause a tick.
void PlayLoop() {
  frame::RegisterProgramName("BOMP");
  // Pause(1) sleeps 10 ms, so tick k ends at 10k ms of virtual time. The window is polled at the
  // first servicing and again eleven statements later, which makes one poll a tick, at statement
  // 100, while the statement number still reads 110 from the tick before.
  for (;;) {
    for (std::uint16_t n = 100; n <= 110; ++n) {
      frame::ServiceStatement();
      frame::SetStatementNumber(n);
    }
    frame::InkeyString(0);
    std::string key = data::TakeString();
    if (!key.empty()) g_keys.push_back(key);
    frame::Pause(1);
    ++g_ticks;
  }
}

TEST_F(HeadlessRunTest, KeysTypedDuringAPlayReachInkey) {
  g_keys.clear();
  g_ticks = 0;
  EXPECT_EQ(Run("at 20 key delete\nat 40 key home\nat 60 key shift+home\nat 80 key space\n"
                "at 100 close\n",
                PlayLoop),
            0);
  EXPECT_EQ(g_keys, (std::vector<std::string>{"\x7f", "\x0b", "\x0c", " "}));
  // Ten pauses of 10 ms reach 100 ms; the eleventh tick's first servicing takes the close and
  // never gets to its ++g_ticks.
  EXPECT_EQ(g_ticks, 10);  // the close at 100 ms is taken at the next servicing
  EXPECT_FALSE(headless_->WindowExists());
  EXPECT_TRUE(headless_->MessageBoxes().empty());
}

TEST_F(HeadlessRunTest, CtrlCDuringAPlayShowsThePromptAndAKeyEndsTheRun) {
  g_keys.clear();
  // The break comes at 50 ms and the x, which answers the prompt, only at 5000 ms, so the clock
  // tells whether the prompt really waited.
  EXPECT_EQ(Run("at 50 key ctrl+c\nat 5000 key x\n", PlayLoop), 0);
  EXPECT_TRUE(g_keys.empty());               // the break never reached the script
  EXPECT_EQ(headless_->VirtualMs(), 5000);   // the prompt waited for the key
  EXPECT_EQ(headless_->EntriesLeft(), 0u);
  EXPECT_FALSE(frame::LastRaisedError());
  EXPECT_EQ(frame::State().statementNumber, 110);  // the statement executed before the break
  EXPECT_FALSE(headless_->WindowExists());
}

TEST_F(HeadlessRunTest, AnErrorReportWaitsForAKeyThenTheRunEnds) {
  EXPECT_EQ(Run("at 700 key enter\n",
                [] {
                  frame::RegisterProgramName("BOMP");
                  frame::ServiceStatement();
                  frame::SetStatementNumber(70);
                  // A negative pause is out of range and raises error 5, whose report then waits
                  // for the enter key at 700 ms.
                  frame::Pause(-1);
                }),
            0);
  ASSERT_TRUE(frame::LastRaisedError());
  EXPECT_EQ(frame::LastRaisedError()->number, 5);
  EXPECT_EQ(frame::LastRaisedError()->statement, 70);
  EXPECT_EQ(headless_->VirtualMs(), 700);
  EXPECT_TRUE(headless_->MessageBoxes().empty());
}

TEST_F(HeadlessRunTest, AnInputScriptUsedUpInAWaitEndsTheRunLikeAClose) {
  // Static, so that the lambda can reach it without a capture. The marker value survives only if
  // InputChars never returns to the script.
  static std::string got;
  got = "<unset>";
  EXPECT_EQ(Run("at 10 text a\n",
                [] {
                  frame::ServiceStatement();
                  frame::SetStatementNumber(5);
                  frame::InputChars(0, 2);  // "a", then nothing can come any more
                  got = data::TakeString();
                }),
            0);
  EXPECT_EQ(got, "<unset>");
  EXPECT_TRUE(headless_->MessageBoxes().empty());
}

}  // namespace
}  // namespace bomp::test
