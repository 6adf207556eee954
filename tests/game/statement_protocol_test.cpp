// Every statement begins with ServiceStatement and SetStatementNumber;
// further clauses and the branches of one-line conditionals service again.
#include <gtest/gtest.h>

#include <string>

#include "game/game_run.h"

namespace bomp::game::test {
namespace {

const std::string SS = "ServiceStatement";
std::string N(int n) { return "SetStatementNumber(" + std::to_string(n) + ")"; }

// The calls of the first run of statement n, from its prologue to the next
// statement's.
Log StatementCalls(const Log& log, int n, int occurrence = 0) {
  Log calls;
  int seen = -1;
  for (std::size_t i = 0; i + 1 < log.size(); ++i) {
    if (log[i] == SS && log[i + 1] == N(n) && ++seen == occurrence) {
      calls.push_back(log[i]);
      for (std::size_t j = i + 1; j < log.size(); ++j) {
        if (j + 1 < log.size() && log[j] == SS && NameOf(log[j + 1]) == "SetStatementNumber" &&
            log[j + 1] != N(n)) {
          break;
        }
        calls.push_back(log[j]);
      }
      break;
    }
  }
  return calls;
}

constexpr const char* kPlay =
    "clock 2026-12-18 12:34:56\n"
    "at 0 key space\n"
    "at 4990 key space\n"   // read in tick 500, as piece 1 reaches x 100
    "at 30000 key enter\n"
    "at 30000 close\n";

class StatementProtocol : public GameRun {
 protected:
  const Log& PlayLog() {
    if (log_.empty()) {
      RunResult run = Run(kPlay);
      EXPECT_FALSE(run.error);
      log_ = run.log;
    }
    return log_;
  }
  Log log_;
};

TEST_F(StatementProtocol, EveryNumberIsSetAfterServicingOrRepeatsTheStatementsOwn) {
  const Log& log = PlayLog();
  int current = -1, statements = 0;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (NameOf(log[i]) != "SetStatementNumber") continue;
    const int n = std::stoi(log[i].substr(19));
    if (i > 0 && log[i - 1] == SS) {
      current = n;
      ++statements;
    } else {
      EXPECT_EQ(n, current) << "line " << i << ": " << log[i - 1];
    }
  }
  EXPECT_GT(statements, 3000 * 100);
}

TEST_F(StatementProtocol, ClausesAndBranches) {
  const Log& log = PlayLog();
  struct Case {
    int statement, occurrence;
    Log calls;
  };
  const Case cases[] = {
      {7, 0, {SS, N(7), "PlaceStringVariable('12:34:56')", "MidString(4,2)", "ValOfString()=34"}},
      {24, 0, {SS, N(24), SS, SS}},
      {31, 0, {SS, N(31), SS}},
      {39, 0, {SS, N(39), "SetTextCursor(0,36,13,0,3)", SS, "BeginScreenPrint(0)",
               "PlaceStringConstant('動く向き')", "PrintStringItem('動く向き',0)", "EndScreenPrint"}},
      {54, 0, {SS, N(54)}},
      {56, 0, {SS, N(56), "StrOfValue(29.99)", "DrawText(0,0,230,350,' 29.99',3,3,7,0,-1,1)"}},
      {64, 0, {SS, N(64), "InkeyString(0)=''", "AssignString('')"}},
      {65, 0, {SS, N(65), "PlaceStringVariable('')", "PlaceStringConstant(' ')", "CompareStrings()=-1"}},
      // The flip from 1 to 2 takes the THEN branch.
      {66, 0, {SS, N(66), SS, N(66)}},
      {60, 0, {SS, N(60), "InputChars(0,1)='\r'", "AssignString('\r')", SS}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatementCalls(log, c.statement, c.occurrence), c.calls) << "statement " << c.statement;
  }
  // Statement 88 in tick 500: piece 1 reaches the left column, the THEN
  // branch has two clauses.
  Log tick = Tick(log, 500);
  Log drop = StatementCalls(tick, 88, 0);
  EXPECT_EQ(drop, (Log{SS, N(88), SS, SS, N(88)}));
  // Statement 85 of the same piece: the switch now says right (ELSE).
  EXPECT_EQ(StatementCalls(tick, 85, 0), (Log{SS, N(85), SS, N(85), N(85)}));
  // 105 calls the subroutine, whose first statement follows at once.
  Log call = StatementCalls(log, 105, 0);
  ASSERT_GE(call.size(), 3u);
  EXPECT_EQ(Log(call.begin(), call.begin() + 3), (Log{SS, N(105), "CallSubroutine(ArrivalCheck)"}));
}

}  // namespace
}  // namespace bomp::game::test
