// A flood of keys in one tick of a play, in a whole run of the game on the
// headless platform: the key queue keeps 255 of them, every further key is
// dropped with a beep, and the game goes on with the keys it kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/files.h"
#include "data/numbers.h"
#include "data/strings.h"
#include "frame/errors.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "game/runtime_calls.h"
#include "game/script.h"
#include "platform/backends/headless/headless_platform.h"
#include "platform/replay/input_script.h"
#include "support/test_support.h"

namespace bomp {
namespace {

namespace fs = std::filesystem;

class KeyFlood : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir();
    previous_ = fs::current_path();
    fs::current_path(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ + "/user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (dir_ + "/machine").c_str(), 1);
    std::ofstream score("score", std::ios::binary);
    for (int k = 0; k < 10; ++k) score << 1000 + 300 * k << ",500,0\r\n";
    score << '\x1a';
  }
  void TearDown() override {
    game::AttachCallLog(nullptr);
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  std::string dir_;
  fs::path previous_;
};

TEST_F(KeyFlood, AThousandKeysInOneTickKeep255AndBeepForTheRest) {
  // The title's key, then 1000 presses of "a" at one moment 10 s into the
  // play, the keys of "そこまで！" and of the results, the next play and a
  // close in it.
  std::string input = "clock 2026-12-18 12:34:56\nat 500 key space\n";
  for (int k = 0; k < 1000; ++k) input += "at 10000 key a\n";
  input += "at 31500 key enter\nat 32500 key enter\nat 33500 key space\nat 38500 close\n";
  platform::InputScript script;
  platform::InputScriptError problem;
  ASSERT_TRUE(platform::ParseInputScript(input, "flood.txt", script, problem)) << problem.Message();
  platform::HeadlessPlatform host(std::move(script));
  frame::ResetRunTimeForTests();

  game::CallLog log;
  game::AttachCallLog(&log);
  const fs::file_time_type before = fs::last_write_time("score");
  const int code = frame::RunProgram(host, "bomp", game::RunScript);
  game::AttachCallLog(nullptr);

  EXPECT_EQ(code, 0);
  EXPECT_FALSE(frame::LastRaisedError().has_value());
  EXPECT_EQ(host.BeepCount(), 1000 - 255);
  // The play loop takes one key a tick: the 255 kept arrive one by one.
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "InkeyString(0)='a'"), 255);
  // The game went on: the play ended, its results were written, the next
  // play began and the close during it ended the run.
  EXPECT_EQ(host.EntriesLeft(), 0u);
  EXPECT_GE(host.VirtualMs(), 38500);
  EXPECT_GT(fs::last_write_time("score"), before);
  EXPECT_FALSE(host.WindowExists());
}

}  // namespace
}  // namespace bomp
