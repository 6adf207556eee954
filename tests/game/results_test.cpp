// The results: the table of best totals, the score file, the results screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frame/error_record.h"
#include "game/game_run.h"
#include "game/script.h"
#include "game/state.h"
#include "game/texts.h"
#include "platform/settings.h"

namespace bomp::game::test {
namespace {

// The score file the game writes for a table: ten lines, the first value
// growing by 300 a line, then the end-of-file mark.
std::string WrittenTable(int best1, int best2, int best3) {
  std::string bytes;
  for (int k = 0; k < 10; ++k) {
    // For 500, 400, 300 the lines run from "500,400,300" to "3200,400,300"; the second and third
    // values repeat unchanged.
    bytes += std::to_string(best1 + 300 * k) + "," + std::to_string(best2) + "," +
             std::to_string(best3) + "\r\n";
  }
  return bytes + "\x1a";
}

// The total of the play that Results() enters; split between red and blue.
int g_total = 0;
// Run takes a plain function without arguments, so the total comes in through g_total, which a
// test must set before the run. The points are set after the reset so that they are what Results()
// finds.
void ResultsOfTotal() {
  ResetGameState();
  rt::RegisterProgramName(text::kProgramName);
  redPoints = g_total / 2;
  // Subtracting the red half keeps the sum exact for odd totals: 7 splits into 3 red and 4 blue.
  bluePoints = g_total - g_total / 2;
  Results();
}

struct TableCase {
  int total;
  int best1, best2, best3;  // the table afterwards
};

class BestTotals : public GameRun, public testing::WithParamInterface<TableCase> {};

// The starting table is 500, 300, 100 in a single line, and the run must write back the full ten.
// A total of 400 goes between 500 and 300 and pushes 100 out. The same three numbers must then
// appear on the screen, read from the log between statements 144 and 147.
TEST_P(BestTotals, EnterTheTotalIntoTheTable) {
  const TableCase& c = GetParam();
  WriteScoreFile("500,300,100\r\n\x1a");
  g_total = c.total;
  RunResult run = Run("at 100 key enter\n", ResultsOfTotal);
  ASSERT_FALSE(run.error);
  EXPECT_EQ(ScoreFile(), WrittenTable(c.best1, c.best2, c.best3));
  Log list = Only(Stretch(run.log, 144, {147}), {"DrawText"});
  Log want = {"DrawText(0,0,200,250,'1、 " + std::to_string(c.best1) + "',4,3,13,0,-1,1)",
              "DrawText(0,0,200,300,'2、 " + std::to_string(c.best2) + "',4,3,11,0,-1,1)",
              "DrawText(0,0,200,350,'3、 " + std::to_string(c.best3) + "',4,3,15,0,-1,1)"};
  EXPECT_EQ(list, want);
}

// 300, 500 and 100 equal an entry already there and leave the table as it was, so a tie is not
// entered twice; 50 is below all three.
INSTANTIATE_TEST_SUITE_P(
    From500_300_100, BestTotals,
    testing::Values(TableCase{400, 500, 400, 300}, TableCase{200, 500, 300, 200},
                    TableCase{600, 600, 500, 300}, TableCase{300, 500, 300, 100},
                    TableCase{500, 500, 300, 100}, TableCase{100, 500, 300, 100},
                    TableCase{50, 500, 300, 100}),
    [](const testing::TestParamInfo<TableCase>& info) { return "Total" + std::to_string(info.param.total); });

using Results = GameRun;

// A total of 0 ties with the zeros in the table, yet the file is still written out in full, its
// first column running from 0 to 2700.
TEST_F(Results, AZeroTotalLeavesTheEmptyTable) {
  WriteScoreFile("0,0,0\r\n\x1a");
  g_total = 0;
  RunResult run = Run("at 100 key enter\n", ResultsOfTotal);
  ASSERT_FALSE(run.error);
  EXPECT_EQ(ScoreFile(), WrittenTable(0, 0, 0));
}

// The text drawn by one of the statements 136 to 138 and 144.
std::string DrawnText(const Log& log, int statement) {
  // One list of ends serves all four starts: 136 stops at 137, 137 at 138, 138 at 140 and 144 at
  // 145. Unless exactly one text was drawn the result is "", which fails the label check in
  // NumberAfter.
  Log texts = Only(Stretch(log, statement, {137, 138, 140, 145}), {"DrawText"});
  if (texts.size() != 1) return "";
  std::size_t open = texts[0].find('\''), close = texts[0].rfind('\'');
  return texts[0].substr(open + 1, close - open - 1);
}

int NumberAfter(const std::string& text, const std::string& label) {
  // rfind with position 0 tests for a prefix; the label's size is in bytes, as substr needs for
  // the Japanese text.
  EXPECT_EQ(text.rfind(label, 0), 0u) << text;
  return std::stoi(text.substr(label.size()));
}

TEST_F(Results, AFullPlayWritesTheTableAndShowsItsPoints) {
  // No score file at start: the program makes the empty table first.
  RunResult run = Run(
      "at 0 key space\n"
      "at 8000 key space\n"
      "at 16000 key space\n"
      "at 30000 key enter\n"
      "at 31000 key enter\n"
      "at 31000 close\n");
  ASSERT_FALSE(run.error);
  // The counters are game state that outlives the run, so they serve as the measure for the file,
  // the screen and the log.
  const int red = static_cast<int>(redPoints.Get()), blue = static_cast<int>(bluePoints.Get());
  // With no points the expected table would be all zeros and the comparisons below would show
  // little.
  ASSERT_GT(red + blue, 0);
  EXPECT_EQ(ScoreFile(), WrittenTable(red + blue, 0, 0));

  const int shownRed = NumberAfter(DrawnText(run.log, 136), "赤の点 ");
  const int shownBlue = NumberAfter(DrawnText(run.log, 137), "青の点 ");
  const int shownTotal = NumberAfter(DrawnText(run.log, 138), "合計点 ");
  EXPECT_EQ(shownRed, red);
  EXPECT_EQ(shownBlue, blue);
  EXPECT_EQ(shownTotal, shownRed + shownBlue);
  EXPECT_EQ(DrawnText(run.log, 144), "1、 " + std::to_string(red + blue));
  // Every point is one pass of a piece over its own gate.
  EXPECT_EQ(red + blue, static_cast<int>(Only(Stretch(run.log, 52, {109}), {"StrOfSingle"}).size()));
}

struct BadFile {
  const char* name;
  const char* bytes;  // nullptr: no file at all
  int error, statement;
};

class BrokenScoreFile : public GameRun, public testing::WithParamInterface<BadFile> {};

// The expected error must show up in three places: the returned result, the saved error record and
// a score file left byte for byte as it was. The total of 248 beats the numbers in these files, so
// a run that carried on would have something to enter.
TEST_P(BrokenScoreFile, EndsTheRunWithItsReportAndLeavesTheFile) {
  const BadFile& c = GetParam();
  if (c.bytes) WriteScoreFile(c.bytes);
  g_total = 248;
  RunResult run = Run("at 100 key enter\n", ResultsOfTotal);
  ASSERT_TRUE(run.error);
  EXPECT_EQ(run.error->number, c.error);
  EXPECT_EQ(run.error->statement, c.statement);
  // A missing key reads as "", so it shows up as a failed comparison.
  auto record = [](const char* key) {
    return platform::ReadSetting(platform::UserSettingsPath(), frame::kErrorRecordGroup, key).value_or("");
  };
  EXPECT_EQ(record("LINE"), std::to_string(c.statement));
  EXPECT_EQ(record("CODE"), std::to_string(c.error));
  EXPECT_EQ(record("MODL"), "ぽにらてBOMP");
  if (c.bytes) {
    EXPECT_EQ(ScoreFile(), std::string(c.bytes));
  } else {
    EXPECT_FALSE(ScoreFile());
  }
  // Nothing of the results screen was drawn.
  EXPECT_TRUE(Only(run.log, {"DrawText"}).empty());
}

// A missing file fails at 112, before any value is read; the others get as far as 113. There, too
// few values give error 54, while an empty field, a blank first line or a quoted number gives 58.
INSTANTIATE_TEST_SUITE_P(
    AtTheStartOfTheResults, BrokenScoreFile,
    testing::Values(BadFile{"Missing", nullptr, 63, 112}, BadFile{"Empty", "", 54, 113},
                    BadFile{"TwoNumbers", "5,6\r\n\x1a", 54, 113},
                    BadFile{"EmptyField", "1,,3\r\n\x1a", 58, 113},
                    BadFile{"EmptyLine", "\r\n1,2,3\r\n", 58, 113},
                    BadFile{"Quoted", "\"7\",1,2\r\n", 58, 113}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

void PreparedThenLost() {
  PrepareScoreFile();
  // The relative name works because SetUp made the run's directory the current one. Removing the
  // file after its preparation leaves the play itself to run normally.
  std::remove("score");
  RunStatements();
}

// The space starts a play and the enter at 30000 answers the wait at its end, so the loss is met
// at the results. The failed run must not leave a new file behind.
TEST_F(Results, AScoreFileThatVanishesEndsTheRunAt112) {
  RunResult run = Run("at 0 key space\nat 30000 key enter\n", PreparedThenLost);
  ASSERT_TRUE(run.error);
  EXPECT_EQ(run.error->number, 63);
  EXPECT_EQ(run.error->statement, 112);
  EXPECT_FALSE(ScoreFile());
}

}  // namespace
}  // namespace bomp::game::test
