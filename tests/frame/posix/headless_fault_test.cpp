// A processor fault during a whole run on the headless backend: the report
// names the program and the statement, and the signal still kills the
// process.
#include <gtest/gtest.h>

#include <signal.h>

#include "frame/run_state.h"
#include "frame/startup.h"
#include "frame/statements.h"
#include "platform/backends/headless/headless_platform.h"

namespace bomp::test {
namespace {

TEST(HeadlessFaultDeathTest, AProcessorFaultDuringARunTellsNameAndStatementAndKillsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        frame::ResetRunState();
        auto headless = platform::MakeHeadlessPlatform(platform::InputScript{});
        frame::RunProgram(*headless, "./bomp", [] {
          frame::RegisterProgramName("\x82\xdb\x82\xc9\x82\xe7\x82\xc4");
          frame::ServiceStatement();
          frame::SetStatementNumber(77);
          ::raise(SIGSEGV);
        });
      },
      testing::KilledBySignal(SIGSEGV), "続行不可能なエラーが発生しました ぽにらて \\[77行\\]");
}

}  // namespace
}  // namespace bomp::test
