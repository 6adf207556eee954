// The play loop: steering, the pieces' tracks, points, marks and the
// countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/numbers.h"
#include "game/game_run.h"
#include "game/state.h"

namespace bomp::game::test {
namespace {

std::string N(int n) { return "SetStatementNumber(" + std::to_string(n) + ")"; }

bool Has(const Log& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// The key read by statement 64 in tick k.
std::string KeyOfTick(const Log& log, int k) {
  std::vector<std::string> keys = ResultsOf(Tick(log, k), "InkeyString");
  return keys.empty() ? "(none)" : keys.front();
}

float At(data::SingleArray& array, int i) { return array[i].Get(); }

// The minute of the hour whose random sequence gives piece 1 the colour
// wanted (3 blue, 5 red): the seed is 204 XOR minute.
int MinuteGivingFirstPiece(int colour) {
  for (int minute = 0; minute < 60; ++minute) {
    data::SetRandomStateForTests(204u ^ static_cast<unsigned>(minute));
    const bool blue = data::Rnd(1).Extended() < 0.5L;
    if (blue == (colour == 3)) return minute;
  }
  return -1;
}

std::string ClockAt(int minute) {
  return "clock 2026-12-18 09:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00\n";
}

using Play = GameRun;

TEST_F(Play, ASpaceFlipsTheSwitchOncePerTick) {
  RunResult run = Run(
      "at 0 key space\n"
      "at 1000 key space\n"
      "at 1000 key space\n"  // two spaces within one tick
      "at 2000 key a\n"
      "at 2000 key enter\n"
      "at 3000 close\n");
  ASSERT_FALSE(run.error);
  int first = 0;
  for (int k = 1; k <= 150 && first == 0; ++k) {
    if (KeyOfTick(run.log, k) == "' '") first = k;
  }
  ASSERT_GT(first, 90);
  EXPECT_EQ(KeyOfTick(run.log, first + 1), "' '");
  EXPECT_EQ(KeyOfTick(run.log, first + 2), "''");
  // Once now to the right, once in the next tick back to the left.
  EXPECT_TRUE(Has(Tick(run.log, first), N(72)));
  EXPECT_FALSE(Has(Tick(run.log, first), N(69)));
  EXPECT_TRUE(Has(Tick(run.log, first + 1), N(69)));

  // Other keys are taken one a tick and change nothing.
  int other = 0;
  for (int k = first + 2; k <= 250 && other == 0; ++k) {
    if (KeyOfTick(run.log, k) == "'a'") other = k;
  }
  ASSERT_GT(other, 0);
  EXPECT_EQ(KeyOfTick(run.log, other + 1), "'\r'");
  EXPECT_EQ(KeyOfTick(run.log, other + 2), "''");
  for (int k : {other, other + 1}) EXPECT_FALSE(Has(Tick(run.log, k), N(66))) << k;
  EXPECT_EQ(steering.Get(), 1.0f);
}

TEST_F(Play, EveryPieceOnTheCrossbarFollowsTheSwitch) {
  // At tick 451 pieces 1 and 2 run left along the crossbar; both turn right.
  RunResult run = Run("at 0 key space\nat 4500 key space\nat 4600 close\n");
  ASSERT_FALSE(run.error);
  ASSERT_EQ(KeyOfTick(run.log, 451), "' '");
  for (int i : {1, 2}) {
    EXPECT_EQ(At(pieceY, i), 200.0f) << i;
    EXPECT_EQ(At(pieceStepX, i), 1.0f) << i;
  }
  // Turned at x 149 and 249 in tick 451, both have moved right since.
  EXPECT_GT(At(pieceX, 1), 155.0f);
  EXPECT_GT(At(pieceX, 2), 255.0f);
  for (int i = 3; i <= 8; ++i) EXPECT_EQ(At(pieceStepX, i), 0.0f) << i;
}

TEST_F(Play, APieceReachingTheLeftColumnDropsThereWhateverTheSwitch) {
  // The space read at tick 500 sets the switch right in the very tick in
  // which piece 1 reaches x 100.
  RunResult run = Run("at 0 key space\nat 4990 key space\nat 5200 close\n");
  ASSERT_FALSE(run.error);
  ASSERT_EQ(KeyOfTick(run.log, 500), "' '");
  EXPECT_EQ(steering.Get(), 2.0f);
  EXPECT_EQ(At(pieceX, 1), 100.0f);
  EXPECT_EQ(At(pieceStepX, 1), 0.0f);
  EXPECT_EQ(At(pieceStepY, 1), 1.0f);
  EXPECT_GT(At(pieceY, 1), 200.0f);
  EXPECT_EQ(At(pieceStepX, 2), 1.0f);  // piece 2, still on the crossbar, goes right
}

struct SortCase {
  const char* name;
  int colour;        // of piece 1
  bool steerRight;   // the switch flipped at the first tick
  int bluePoints, redPoints;
};

class Sorting : public GameRun, public testing::WithParamInterface<SortCase> {};

TEST_P(Sorting, APieceScoresAtItsOwnGateOnly) {
  const SortCase& c = GetParam();
  const int minute = MinuteGivingFirstPiece(c.colour);
  ASSERT_GE(minute, 0);
  // Piece 1 passes its gate in ticks 669 to 699 and arrives at 700; piece 2
  // reaches the gates from tick 769 on.
  std::string input = ClockAt(minute) + "at 0 key space\n";
  if (c.steerRight) input += "at 0 key space\n";
  input += "at 7600 close\n";
  RunResult run = Run(input);
  ASSERT_FALSE(run.error);
  EXPECT_EQ(bluePoints.Get(), c.bluePoints);
  EXPECT_EQ(redPoints.Get(), c.redPoints);
}

INSTANTIATE_TEST_SUITE_P(
    PieceOne, Sorting,
    testing::Values(SortCase{"BlueLeft", 3, false, 248, 0}, SortCase{"RedRight", 5, true, 0, 248},
                    SortCase{"RedLeft", 5, false, 0, 0}, SortCase{"BlueRight", 3, true, 0, 0}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(Play, TheMarksJudgeTheLastPieceInEachBin) {
  RunResult run = Run(
      "at 0 key space\n"
      "at 5000 key space\n"
      "at 9000 key space\n"
      "at 12000 key space\n"
      "at 15500 key space\n"
      "at 20000 close\n");
  ASSERT_FALSE(run.error);
  // Walk the log: the filled box drawn just before each call shows where the
  // piece came to rest and in which colour.
  int lastLeft = 0, lastRight = 0, arrivals = 0;
  bool sawRight = false;
  std::string lastBox;
  for (std::size_t i = 0; i < run.log.size(); ++i) {
    const std::string& line = run.log[i];
    if (line.rfind("DrawLine(", 0) == 0 && line.find(",2,") != std::string::npos) lastBox = line;
    if (line != "CallSubroutine(ArrivalCheck)") continue;
    ++arrivals;
    int x = 0, y = 0, colour = 0;
    ASSERT_EQ(std::sscanf(lastBox.c_str(), "DrawLine(0,0,%d,%d,0,%*d,%*d,0,%d", &x, &y, &colour), 3);
    ASSERT_EQ(y, 400);
    (x == 100 ? lastLeft : lastRight) = colour;
    sawRight = sawRight || x == 500;

    Log check = Stretch(run.log, 155, {176}, arrivals - 1);
    EXPECT_TRUE(Has(check, "ReadPixelColour(0,115,400,1)=" + std::to_string(lastLeft)));
    EXPECT_TRUE(Has(check, "ReadPixelColour(0,515,400,1)=" + std::to_string(lastRight)));
    Log marks = Only(check, {"DrawText"});
    Log want;
    if (lastLeft == 3) want.push_back("DrawText(0,0,30,350,'○',3,3,3,0,-1,1)");
    if (lastLeft == 5) want.push_back("DrawText(0,0,30,350,'×',3,3,5,0,-1,1)");
    if (lastRight == 3) want.push_back("DrawText(0,0,550,350,'×',3,3,5,0,-1,1)");
    if (lastRight == 5) want.push_back("DrawText(0,0,550,350,'○',3,3,3,0,-1,1)");
    EXPECT_EQ(marks, want) << "arrival " << arrivals;
  }
  EXPECT_GE(arrivals, 5);
  EXPECT_TRUE(sawRight);
}

TEST_F(Play, TheCountdownRunsFrom2999To0) {
  RunResult run = Run("at 0 key space\nat 30000 key enter\nat 30000 close\n");
  ASSERT_FALSE(run.error);
  Log countdown = Only(Stretch(run.log, 52, {109}), {"DrawText"});
  ASSERT_GE(countdown.size(), 3000u);
  EXPECT_EQ(Only(Tick(run.log, 1), {"DrawText"}).front(), "DrawText(0,0,230,350,' 29.99',3,3,7,0,-1,1)");
  EXPECT_EQ(Only(Tick(run.log, 2999), {"DrawText"}).front(), "DrawText(0,0,230,350,' .01',3,3,7,0,-1,1)");
  Log last = Only(Tick(run.log, 3000), {"DrawText", "Pause", "InputChars"});
  Log want = {"DrawText(0,0,230,350,' 0',3,3,7,0,-1,1)",
              "DrawText(0,0,10,50,'そこまで！',8,15,8,0,-1,1)",
              "DrawText(0,0,13,53,'そこまで！',8,15,7,0,-1,1)", "InputChars(0,1)='\r'"};
  EXPECT_EQ(last, want);
  EXPECT_TRUE(Tick(run.log, 3001).empty());
  // 2999 pauses of one unit: the pieces moved in every tick but the last.
  EXPECT_EQ(Only(Stretch(run.log, 52, {109}), {"Pause"}).size(), 2999u);
}

TEST_F(Play, TimeIsUpWaitsForAKey) {
  RunResult run = Run("at 0 key space\nat 100000 key x\nat 100000 close\n");
  ASSERT_FALSE(run.error);
  EXPECT_GE(run.virtualMs, 100000);
  Log end = Stretch(run.log, 60, {109});
  EXPECT_TRUE(Has(end, "InputChars(0,1)='x'"));
  EXPECT_TRUE(Has(run.log, N(109)));
}

}  // namespace
}  // namespace bomp::game::test
