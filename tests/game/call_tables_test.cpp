// The run-time calls of the title screen, one tick of the play loop, one
// arrival and the results, against the tables of the game's design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/game_run.h"
#include "game/script.h"
#include "game/state.h"

namespace bomp::game::test {
namespace {

// What the player can see and do: statements, drawing, keys, waits, files.
Log Visible(const Log& log) {
  // Calls not named here drop out and the rest keep their order. A name added to this list must
  // also be added to the expected tables wherever the game makes that call.
  return Only(log, {"SetStatementNumber", "ClearScreen", "DrawLine", "DrawText", "ReadPixelColour",
                    "SetTextCursor", "PrintStringItem", "InkeyString", "InputChars", "Pause",
                    "CallSubroutine", "ReturnFromSubroutine", "OpenFile", "InputFromFile",
                    "WriteFileItem", "CloseFile", "StrOfSingle", "StrOfValue", "Rnd"});
}

std::string N(int n) { return "SetStatementNumber(" + std::to_string(n) + ")"; }
// Up to 15 digits without trailing zeros, so 300 prints as "300" and 29.99 as "29.99", not with
// the rounding error of the double.
std::string Num(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", x);
  return buffer;
}
// The field after the colour tells the three kinds of DrawLine apart: 1 for this outline, 2 for
// Filled, 0 for Line.
std::string Box(double x1, double y1, double x2, double y2, int colour) {
  return "DrawLine(0,0," + Num(x1) + "," + Num(y1) + ",0," + Num(x2) + "," + Num(y2) + ",0," +
         std::to_string(colour) + ",1,0,0,7)";
}
// Takes two colours, one for the outline and one for the inside, where Box and Line have one.
std::string Filled(double x1, double y1, double x2, double y2, int outline, int fill) {
  return "DrawLine(0,0," + Num(x1) + "," + Num(y1) + ",0," + Num(x2) + "," + Num(y2) + ",0," +
         std::to_string(outline) + ",2," + std::to_string(fill) + ",0,15)";
}
std::string Line(double x1, double y1, double x2, double y2, int colour) {
  return "DrawLine(0,0," + Num(x1) + "," + Num(y1) + ",0," + Num(x2) + "," + Num(y2) + ",0," +
         std::to_string(colour) + ",0,0,-1,7)";
}
// The text stands between quotes just as it is, with nothing escaped.
std::string Text(double x, double y, const std::string& text, int h, int v, int colour) {
  return "DrawText(0,0," + Num(x) + "," + Num(y) + ",'" + text + "'," + std::to_string(h) + "," +
         std::to_string(v) + "," + std::to_string(colour) + ",0,-1,1)";
}

// Piece colours of a play from its random draws: IntPart(2 * r) + 1 gives
// 1 (blue, 3) or 2 (red, 5).
int ColourOfDraw(const std::string& draw) { return std::stod(draw) < 0.5 ? 3 : 5; }

// Shared by the tests of the title, the set-up and the ticks. The close must stay later than tick
// 701, the last one they read, and the minutes of the clock become the random seed.
constexpr const char* kOnePlay =
    "clock 2026-12-18 12:34:56\n"
    "at 0 key space\n"       // leaves the title
    "at 7500 close\n";       // during tick 750, after the first arrival

using CallTables = GameRun;

TEST_F(CallTables, TitleScreen) {
  RunResult run = Run(kOnePlay);
  // The stretch begins with statement 10 and stops before statement 23, where the set-up begins.
  Log title = Visible(Stretch(run.log, 10, {23}));
  Log expected = {
      N(10),
      N(12), "ClearScreen(0,0)",
      N(13), Text(10, 10, "ぽ に ら て", 7, 7, 6),
      N(14), Text(13, 13, "ぽ に ら て", 7, 7, 7),
      N(15), Text(150, 120, "BOMP", 10, 7, 8),
      N(16), Text(153, 123, "BOMP", 10, 7, 9),
      N(17), Filled(-10, 300, 650, 330, 7, 14),
      N(18), Filled(80, 280, 550, 350, 15, 0),
      N(19), Text(100, 300, "スペースでスタート", 3, 2, 11),
      N(20), Text(75, 380, "操作はすべて「スペース」", 3, 2, 13),
      N(21), "InputChars(0,1)=' '",
  };
  EXPECT_EQ(title, expected);
}

TEST_F(CallTables, StartAndSetUp) {
  RunResult run = Run(kOnePlay);
  // Looks at other calls than Visible does, because the start draws nothing: it sizes arrays and
  // seeds the random numbers.
  Log start = Only(Stretch(run.log, 1, {10}), {"SetStatementNumber", "DimArray", "TimeString",
                                               "MidString", "ValOfString", "Randomize"});
  // Two characters from the fourth on of '12:34:56' are "34", so the seed is 34.
  Log expected = {N(1), "DimArray(10)", N(2), "DimArray(10)", N(3), "DimArray(10)",
                  N(4), "DimArray(10)", N(5), "DimArray(10)",
                  N(6), "TimeString()='12:34:56'",
                  N(7), "MidString(4,2)", "ValOfString()=34",
                  N(8), "Randomize(34)"};
  EXPECT_EQ(start, expected);

  Log setUp = Visible(Stretch(run.log, 23, {52}));
  // The draws are taken from the log itself, so the expected table follows whatever numbers the
  // generator gives.
  std::vector<std::string> draws = ResultsOf(setUp, "Rnd");
  // Stops the test here, as the loop below indexes all eight draws.
  ASSERT_EQ(draws.size(), 8u);
  Log want = {N(23), "ClearScreen(0,0)", N(24), N(25), N(26), N(27), N(28)};
  for (int i = 1; i <= 8; ++i) {
    for (int n : {29, 30, 31}) want.push_back(N(n));
    // A one-line IF records its number again at the join, and once more
    // on its ELSE branch (red).
    want.insert(want.end(), {N(32), "Rnd(1)=" + draws[i - 1], N(33), N(33)});
    // A draw of 0.7 gives IntPart(1.4) + 1 = 2, red, and so a third 33. A draw of 0.2 gives 1,
    // blue, and leaves it at two.
    if (ColourOfDraw(draws[i - 1]) == 5) want.push_back(N(33));
    want.push_back(N(34));
  }
  // After the pieces comes the playing field. A number turned into text has a leading space, hence
  // " 0" for both scores.
  Log field = {
      N(36), Filled(131, 231, 499, 440, 4, 4),
      N(37), Filled(0, 0, 299, 30, 14, 14),
      N(38), Filled(331, 0, 640, 30, 14, 14),
      N(39), "SetTextCursor(0,36,13,0,3)", "PrintStringItem('動く向き',0)",
      N(40), Text(300, 250, "←", 3, 3, 7),
      N(41), Filled(30, 350, 80, 420, 15, 0),
      N(42), Filled(550, 350, 600, 420, 15, 0),
      N(43), Filled(180, 390, 210, 420, 3, 3),
      N(44), Text(130, 380, "←", 3, 3, 3),
      N(45), Filled(420, 390, 450, 420, 5, 5),
      N(46), Text(450, 380, "→", 3, 3, 5),
      N(47), "SetTextCursor(0,30,18,0,3)", "PrintStringItem('残り時間↓',0)",
      N(48), "StrOfSingle(0)", Text(150, 350, " 0", 1, 2, 7),
      N(49), "StrOfSingle(0)", Text(430, 350, " 0", 1, 2, 7),
  };
  want.insert(want.end(), field.begin(), field.end());
  EXPECT_EQ(setUp, want);
}

TEST_F(CallTables, FirstTick) {
  RunResult run = Run(kOnePlay);
  // The colours were drawn in the set-up, so they have to be read from that stretch. The visible
  // calls of the tick hold no draw.
  std::vector<std::string> draws = ResultsOf(Stretch(run.log, 23, {52}), "Rnd");
  ASSERT_EQ(draws.size(), 8u);

  Log tick = Visible(Tick(run.log, 1));
  Log want = {
      N(54),
      N(55), Filled(250, 355, 375, 395, 4, 4),
      N(56), "StrOfValue(29.99)", Text(230, 350, " 29.99", 3, 3, 7),
      N(57), N(61),
      N(64), "InkeyString(0)=''",
      N(65), N(74),
      N(75), "Pause(1)",
      N(77),
  };
  for (int i = 1; i <= 8; ++i) {
    // The pieces start 100 apart above the screen, piece 1 at -100 and piece 8 at -800.
    const double y = -100.0 * i;
    const int colour = ColourOfDraw(draws[i - 1]);
    // A piece is first outlined in colour 0 at its old place and then drawn one lower: piece 1
    // goes from -100 to -99. The two pixel reads at 115 and 515 look into the left and the right
    // bin and find nothing yet.
    Log piece = {
        N(78), Box(300, y, 330, y + 30, 0),
        N(79), N(80),
        N(81), Filled(300, y + 1, 330, y + 31, colour, colour),
        N(83), N(86), N(88), N(88),
        N(90), "ReadPixelColour(0,115,399,1)=0",
        N(91), "ReadPixelColour(0,515,399,1)=0",
        N(93), N(97), N(101), N(104), N(106), N(107),
    };
    want.insert(want.end(), piece.begin(), piece.end());
  }
  // Comes once, after the eighth piece.
  want.push_back(N(108));
  EXPECT_EQ(tick, want);
}

TEST_F(CallTables, FirstArrival) {
  // Piece 1, steered left all the way, comes to rest in the left bin at
  // tick 700.
  RunResult run = Run(kOnePlay);
  std::vector<std::string> draws = ResultsOf(Stretch(run.log, 23, {52}), "Rnd");
  const int colour = ColourOfDraw(draws[0]);
  // From the first statement of the subroutine to statement 106, the caller's next one after the
  // return.
  Log arrival = Visible(Stretch(run.log, 155, {106}));
  std::vector<std::string> renewal = ResultsOf(arrival, "Rnd");
  // An arrival draws twice: renewal[0] gives the new depth, renewal[1] the new colour.
  ASSERT_EQ(renewal.size(), 2u);
  Log want = {N(155),
              N(156), "ReadPixelColour(0,115,400,1)=" + std::to_string(colour),
              N(157), "ReadPixelColour(0,515,400,1)=0",
              N(158), Filled(30, 350, 80, 420, 15, 0),
              N(159), Filled(550, 350, 600, 420, 15, 0),
              N(160)};
  // Colour 3 is right for the left bin and gets the circle. Colour 5 is wrong there, takes
  // statements 162 and 163 instead of 161, and gets the cross.
  if (colour == 3) {
    want.insert(want.end(), {N(161), Text(30, 350, "○", 3, 3, 3)});
  } else {
    want.insert(want.end(), {N(162), N(163), Text(30, 350, "×", 3, 3, 5)});
  }
  want.insert(want.end(), {N(164), N(165), N(167), N(169),
                           N(171), "Rnd(1)=" + renewal[0], N(172), N(173),
                           N(174), "Rnd(1)=" + renewal[1], N(175), N(175)});
  // Same rule as for statement 33 in the set-up: red records the number once more.
  if (ColourOfDraw(renewal[1]) == 5) want.push_back(N(175));
  want.insert(want.end(), {N(176), "ReturnFromSubroutine"});
  EXPECT_EQ(arrival, want);

  // The call is made from statement 105 of piece 1 in tick 700.
  Log tick = Visible(Tick(run.log, 700));
  auto call = std::find(tick.begin(), tick.end(), "CallSubroutine(ArrivalCheck)");
  ASSERT_NE(call, tick.end());
  // The log has the caller's statement right before the call and the subroutine's first statement
  // right after it.
  EXPECT_EQ(*(call - 1), N(105));
  EXPECT_EQ(*(call + 1), N(155));

  // The renewed piece starts again in the entry column at its new depth.
  const int depth = static_cast<int>(std::floor(1000 * std::stod(renewal[0]))) + 1;
  Log next = Visible(Tick(run.log, 701));
  // Tick 701 clears the piece at its old place before moving it, so this outline shows where the
  // renewal put it.
  EXPECT_NE(std::find(next.begin(), next.end(), Box(300, -depth, 330, -depth + 30, 0)), next.end());
}

// Results() alone, on a table read from the score file.
void ResultsOnly() {
  // The reset comes first, so that the points set below are the ones Results sees.
  ResetGameState();
  redPoints = 100;
  bluePoints = 148;
  Results();
}

TEST_F(CallTables, Results) {
  // One row of zeros, then the byte 0x1A as the end mark of the file.
  WriteScoreFile("0,0,0\r\n\x1a");
  // ResultsOnly runs in place of the whole game. The enter key answers the InputChars of statement
  // 149.
  RunResult run = Run("at 100 key enter\n", ResultsOnly);
  ASSERT_FALSE(run.error);
  Log results = Visible(Stretch(run.log, 109, {10}));
  // The score file is opened twice, first to read the table and then, at statement 123, to write
  // it back.
  Log want = {N(109),
              N(110), "ClearScreen(0,0)",
              N(112), "OpenFile('score',1,3,1,0,0)",
              N(113), "InputFromFile(0,0,0)",
              N(114), "CloseFile(1)",
              N(115), N(116), N(118), N(120), N(121), N(122),
              N(123), "OpenFile('score',11,1,1,0,0)",
              N(124)};
  // Ten rows of three items are written. The first item is 248 for k = 0, which is 100 + 148, 548
  // for k = 1 and 2948 for k = 9. The last item of a row has 0 as its second argument, the others
  // 1.
  for (int k = 0; k < 10; ++k) {
    want.insert(want.end(), {N(125), "WriteFileItem(" + std::to_string(248 + 300 * k) + ",1)",
                             "WriteFileItem(0,1)", "WriteFileItem(0,0)", N(126), N(128)});
  }
  Log screen = {
      N(129), N(130), "CloseFile(1)",
      N(132), Text(150, 10, "結　果　発　表", 3, 3, 13),
      N(133), Line(0, 65, 650, 65, 15),
      N(134), Text(70, 70, "＜　あ　な　た　の　得　点　＞", 2, 3, 7),
      N(135), Filled(10, 125, 630, 180, 15, 14),
      N(136), "StrOfSingle(100)", Text(10, 130, "赤の点 100", 2, 3, 5),
      N(137), "StrOfSingle(148)", Text(200, 130, "青の点 148", 2, 3, 3),
      N(138), "StrOfValue(248)", Text(400, 130, "合計点 248", 2, 3, 6),
      N(140)};
  want.insert(want.end(), screen.begin(), screen.end());
  // A fan of 51 lines from the point (320,430) to the height 200, with x running from -200 to 800
  // in steps of 20. Both ends are included.
  for (int x = -200; x <= 800; x += 20) want.insert(want.end(), {N(141), Line(320, 430, x, 200, 6), N(142)});
  // The list shows the first three places. The total of this play leads it, and the zeros come
  // from the file.
  Log list = {
      N(143), Text(100, 200, "ハ イ ス コ ア", 4, 3, 11),
      N(144), "StrOfSingle(248)", Text(200, 250, "1、 248", 4, 3, 13),
      N(145), "StrOfSingle(0)", Text(200, 300, "2、 0", 4, 3, 11),
      N(146), "StrOfSingle(0)", Text(200, 350, "3、 0", 4, 3, 15),
      N(147),
      N(148), Text(150, 412, "何かキーを押してください。", 2, 1, 15),
      N(149), "InputChars(0,1)='\r'",
      N(150)};
  want.insert(want.end(), list.begin(), list.end());
  EXPECT_EQ(results, want);
}

}  // namespace
}  // namespace bomp::game::test
