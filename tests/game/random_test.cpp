// The random sequence of a run is chosen by the minute of the hour at start.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game_run.h"
#include "game/script.h"
#include "game/state.h"

namespace bomp::game::test {
namespace {

// The log of a run from the title screen on, after the clock was read.
Log FromTheTitle(const Log& log) { return Stretch(log, 10, {}); }

constexpr const char* kKeys =
    "at 0 key space\n"
    "at 5000 key space\n"
    "at 9000 key space\n"
    "at 14000 close\n";

using RandomSequence = GameRun;

TEST_F(RandomSequence, RunsStartedInTheSameMinuteOfTheHourPlayAlike) {
  RunResult first = Run(std::string("clock 2026-12-18 12:34:56\n") + kKeys);
  RunResult second = Run(std::string("clock 2027-03-01 03:34:02\n") + kKeys);
  ASSERT_FALSE(first.error);
  ASSERT_FALSE(second.error);
  // The same eight colours, the same arrivals, depths and colours after them,
  // the same points: the very same calls.
  EXPECT_GE(Only(first.log, {"CallSubroutine"}).size(), 3u);
  ASSERT_FALSE(FromTheTitle(first.log).empty());
  EXPECT_EQ(FromTheTitle(first.log), FromTheTitle(second.log));
  EXPECT_EQ(ResultsOf(first.log, "ValOfString"), ResultsOf(second.log, "ValOfString"));
  EXPECT_EQ(first.shown.pixels, second.shown.pixels);
}

// Start and set-up only: the draws of the eight starting colours.
void StartAndSetUp() {
  ResetGameState();
  Start();
  PlaySetUp();
}

TEST_F(RandomSequence, EveryMinuteHasASequenceOfItsOwn) {
  std::set<std::vector<std::string>> sequences;
  for (int minute = 0; minute < 60; ++minute) {
    char clock[64];
    std::snprintf(clock, sizeof clock, "clock 2026-12-18 07:%02d:30\n", minute);
    RunResult run = Run(clock, StartAndSetUp);
    ASSERT_FALSE(run.error);
    std::vector<std::string> draws = ResultsOf(run.log, "Rnd");
    ASSERT_EQ(draws.size(), 8u);
    sequences.insert(draws);
  }
  EXPECT_EQ(sequences.size(), 60u);
}

}  // namespace
}  // namespace bomp::game::test
