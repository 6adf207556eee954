// The program itself, started through the shell: --help and --version, and a
// game recorded headless and replayed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/command_line.h"
#include "support/test_support.h"

namespace bomp::platform {
namespace {

TEST(CommandLine, HelpAndVersionRunAndExitZero) {
  for (const char* option : {"--help", "--version"}) {
    // The quotes keep a program path with spaces in it one word for the shell.
    const std::string command = std::string("'") + BOMP_EXE + "' " + option;
    std::FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    // pclose gives the wait status, so 0 means a normal exit with code 0, not a death by signal.
    // The output is read to its end first, so the program cannot be stopped by a closed pipe.
    EXPECT_EQ(pclose(out), 0) << option;
    if (std::string(option) == "--help") {
      EXPECT_EQ(text, HelpText());
      EXPECT_NE(text.find("--zoom N"), std::string::npos);
    } else {
      EXPECT_EQ(text, std::string("bomp ") + BOMP_VERSION + "\n");
    }
  }
}

// The whole game, recorded headless and replayed.
class RecordedGame : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Runs the game in a directory of its own, so that each run leaves a separate score file, while
  // the configuration directory under dir_ is shared and keeps the user's settings out of it.
  // Paths in `args` are relative to that directory, hence the "../" in the callers. Returns the
  // raw status of std::system, 0 for success.
  int Run(const std::string& sub, const std::string& args) {
    std::filesystem::create_directories(dir_ + "/" + sub);
    const std::string command = "cd '" + dir_ + "/" + sub + "' && XDG_CONFIG_HOME='" + dir_ +
                                "/config' '" + BOMP_EXE + "' --headless " + args +
                                " >/dev/null 2>&1";
    return std::system(command.c_str());
  }
  std::string Score(const std::string& sub) { return test::ReadFile(dir_ + "/" + sub + "/score"); }
  std::string dir_ = test::MakeTempDir();
};

TEST_F(RecordedGame, ReplaysByServicingWhateverTheTimesSay) {
  // The fixed clock must turn up again in the recording, and the closing line ends the run without
  // a player.
  std::ofstream(dir_ + "/play.txt") << "clock 2026-12-18 12:34:56\n"
                                       "at 500 key space\n"
                                       "at 4000 key space\n"
                                       "at 9100 key space\n"
                                       "at 14000 key space\n"
                                       "at 31000 key enter\n"
                                       "at 32000 key space\n"
                                       "at 33000 close\n";
  ASSERT_EQ(Run("recorded", "--input ../play.txt --record ../play.rec"), 0);
  const std::string recorded = test::ReadFile(dir_ + "/play.rec");
  ASSERT_NE(recorded.find("clock 2026-12-18 12:34:56\n"), std::string::npos) << recorded;
  // The score must hold at least one line, or the equality below could pass on two empty strings.
  ASSERT_NE(Score("recorded").find("\r\n"), std::string::npos);

  // On the desktop the times are real ones: the servicings alone must do.
  // Every time set to 0 still replays the same game...
  const std::string timeless =
      std::regex_replace(recorded, std::regex("^at [0-9]+ ", std::regex::multiline), "at 0 ");
  std::ofstream(dir_ + "/timeless.rec") << timeless;
  ASSERT_EQ(Run("replay", "--input ../timeless.rec"), 0);
  EXPECT_EQ(Score("replay"), Score("recorded"));

  // ...which a replay by time alone could not.
  const std::string plain = std::regex_replace(timeless, std::regex(" service [0-9]+"), "");
  std::ofstream(dir_ + "/plain.rec") << plain;
  // The exit status is not checked, since only the score counts here.
  Run("plain", "--input ../plain.rec");
  EXPECT_NE(Score("plain"), Score("recorded"));
}

}  // namespace
}  // namespace bomp::platform
