// The score file made at start when it is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/game_run.h"
#include "game/script.h"

namespace bomp::game::test {
namespace {

using FirstScoreFile = GameRun;

TEST_F(FirstScoreFile, AMissingFileIsMadeWithTheEmptyTable) {
  EXPECT_TRUE(PrepareScoreFile());
  // ScoreFile() holds no value when there is no file, so this one comparison checks both that the
  // file exists and that its eight bytes match.
  EXPECT_EQ(ScoreFile(), std::string("0,0,0\r\n\x1a"));
  // Nothing else is left behind in the directory.
  int entries = 0;
  // The entry named "user" is left out of the count, so the score file alone gives 1 and a
  // leftover temporary file would make it 2.
  for (const auto& entry : std::filesystem::directory_iterator(Dir())) entries += entry.path().filename() != "user";
  EXPECT_EQ(entries, 1);
}

TEST_F(FirstScoreFile, AnExistingFileIsNeverTouched) {
  for (const char* bytes : {"1488,744,0\r\n\x1a", "", "not a table at all"}) {
    WriteScoreFile(bytes);
    // The bytes alone would not show a rewrite with the same contents; the modification time does.
    const auto before = std::filesystem::last_write_time(Dir() + "/score");
    EXPECT_TRUE(PrepareScoreFile());
    EXPECT_EQ(ScoreFile(), std::string(bytes));
    EXPECT_EQ(std::filesystem::last_write_time(Dir() + "/score"), before);
  }
}

TEST_F(FirstScoreFile, ALinkToAMissingFileIsLeftAsItIs) {
  // The target is relative to the link's own directory. An existence check that follows links sees
  // nothing here, and writing through the link would create "elsewhere".
  std::filesystem::create_symlink("elsewhere", Dir() + "/score");
  EXPECT_TRUE(PrepareScoreFile());
  EXPECT_TRUE(std::filesystem::is_symlink(Dir() + "/score"));
  EXPECT_FALSE(std::filesystem::exists(Dir() + "/elsewhere"));
}

TEST_F(FirstScoreFile, AnUnwritableDirectoryLeavesNoFile) {
  std::filesystem::permissions(Dir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root can write despite the mode, so a probe file that opens means the refusal cannot be tested
  // here.
  if (std::ofstream(Dir() + "/probe")) {
    std::filesystem::permissions(Dir(), std::filesystem::perms::owner_all);
    std::filesystem::remove(Dir() + "/probe");
    GTEST_SKIP() << "running with rights that ignore directory permissions";
  }
  EXPECT_FALSE(PrepareScoreFile());
  // EXPECT_FALSE carries on after a failure, so the rights come back either way.
  std::filesystem::permissions(Dir(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(ScoreFile());
}

TEST_F(FirstScoreFile, TheFirstPlayOfARunWithoutAFileReadsTheEmptyTable) {
  RunResult run = Run("at 0 key space\nat 30000 key enter\nat 30000 close\n");
  ASSERT_FALSE(run.error);
  EXPECT_EQ(ResultsOf(run.log, "InputFromFile").size(), 1u);
  EXPECT_TRUE(std::find(run.log.begin(), run.log.end(), "InputFromFile(0,0,0)") != run.log.end());
}

}  // namespace
}  // namespace bomp::game::test
