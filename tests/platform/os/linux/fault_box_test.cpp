// The box for processor faults: its text, the fresh process that shows it,
// and the fault's default course afterwards.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/fault_box.h"
#include "support/test_support.h"

namespace bomp::test {
namespace {

volatile std::uint16_t g_statement = 0;

void Fault(const std::string& boxProgram, bool showBox, int signal) {
  platform::SetFaultBoxProgramName("ぽにらて");
  platform::InstallFaultBox({"GAME", &g_statement, boxProgram, showBox});
  g_statement = 123;
  ::raise(signal);
}

TEST(FaultBoxDeathTest, WritesTheTextAndTakesTheDefaultCourse) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child sees the directory made here
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) {
    EXPECT_EXIT(Fault("", false, signal), testing::KilledBySignal(signal),
                "続行不可能なエラーが発生しました ぽにらて \\[123行\\]")
        << signal;
  }
}

TEST(FaultBoxDeathTest, HandsTheBoxToAFreshProcessAndWaitsForIt) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child sees the directory made here
  std::string dir = MakeTempDir();
  std::string program = dir + "/box.sh", out = dir + "/args";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nsleep 0.2\nprintf '%s|%s|%s' \"$1\" \"$2\" \"$3\" > " << out << ".tmp\n"
           << "mv " << out << ".tmp " << out << "\n";
  }
  ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
  EXPECT_EXIT(Fault(program, true, SIGSEGV), testing::KilledBySignal(SIGSEGV), "123");
  std::ifstream in(out);  // there at once: the faulting process waited for the box
  std::stringstream args;
  args << in.rdbuf();
  EXPECT_EQ(args.str(), "--fault-box|GAME|続行不可能なエラーが発生しました ぽにらて [123行]\r\n");
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

TEST(FaultBox, TheHiddenOptionIsRecognised) {
  std::string title, text;
  char a0[] = "bomp", a1[] = "--fault-box", a2[] = "T", a3[] = "X";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  EXPECT_TRUE(platform::IsFaultBoxInvocation(4, argv, title, text));
  EXPECT_EQ(title, "T");
  EXPECT_EQ(text, "X");
  EXPECT_FALSE(platform::IsFaultBoxInvocation(2, argv, title, text));
}

}  // namespace
}  // namespace bomp::test
