// The title screen, the play field and the results screen as drawn: the
// pixels that matter.
#include <gtest/gtest.h>

#include <string>

#include "game/game_run.h"
#include "game/script.h"
#include "game/state.h"
#include "screen/screen_window.h"
#include "screen/lagging_parts.h"

namespace bomp::game::test {
namespace {

using platform::Image;

// The window image and the graphics layer at a point of the script.
Image g_shown, g_backing;
void Capture() {
  screen::WindowData* window = screen::MainWindow();
  ASSERT_TRUE(window);
  g_shown = screen::WindowImage(*window);
  g_backing = window->backing;
}

int Count(const Image& image, int x0, int y0, int x1, int y1, int code) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) n += image.at(x, y) == PaletteColour(code);
  }
  return n;
}

bool Is(const Image& image, int x, int y, int code) { return image.at(x, y) == PaletteColour(code); }

class Screens : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    g_shown = g_backing = Image();
  }
};

void TitleOnly() {
  ResetGameState();
  Start();
  TitleScreen();
  Capture();
}

TEST_F(Screens, Title) {
  RunResult run = Run("at 100 key a\n", TitleOnly);
  ASSERT_FALSE(run.error);
  const Image& s = g_shown;
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 432);
  // The band runs past both edges: magenta edges, silver inside.
  for (int x : {0, 79, 551, 639}) {
    EXPECT_TRUE(Is(s, x, 300, 7)) << x;
    EXPECT_TRUE(Is(s, x, 330, 7)) << x;
    EXPECT_TRUE(Is(s, x, 315, 14)) << x;
  }
  // The black panel with its white frame lies over its middle.
  for (auto [x, y] : {std::pair{80, 280}, {550, 280}, {80, 350}, {550, 350}, {300, 280}, {80, 315}}) {
    EXPECT_TRUE(Is(s, x, y, 15)) << x << "," << y;
  }
  EXPECT_TRUE(Is(s, 85, 285, 0));
  EXPECT_TRUE(Is(s, 545, 345, 0));
  // The start instruction in cyan inside the panel, the hint in yellow.
  EXPECT_GT(Count(s, 100, 300, 549, 349, 11), 200);
  EXPECT_EQ(Count(s, 0, 0, 639, 279, 11), 0);
  EXPECT_GT(Count(s, 75, 380, 639, 415, 13), 200);
  // Each title word twice: the darker copy shows along the lighter one.
  EXPECT_GT(Count(s, 10, 10, 628, 138, 7), 1000);
  EXPECT_GT(Count(s, 10, 10, 628, 138, 6), 200);
  EXPECT_GT(Count(s, 150, 120, 472, 249, 9), 1000);
  EXPECT_GT(Count(s, 150, 120, 472, 249, 8), 200);
  // Everything is graphics: the window shows the graphics layer as it is.
  EXPECT_EQ(g_shown.pixels, g_backing.pixels);
}

void PlayFieldOnly() {
  ResetGameState();
  Start();
  TitleScreen();
  PlaySetUp();
  Capture();
}

TEST_F(Screens, PlayField) {
  RunResult run = Run("at 0 key space\n", PlayFieldOnly);
  ASSERT_FALSE(run.error);
  const Image& g = g_backing;
  // The maroon block and the black track around it.
  EXPECT_TRUE(Is(g, 131, 231, 4));
  EXPECT_TRUE(Is(g, 499, 431, 4));
  EXPECT_TRUE(Is(g, 140, 431, 4));
  EXPECT_TRUE(Is(g, 130, 300, 0));
  EXPECT_TRUE(Is(g, 500, 300, 0));
  EXPECT_TRUE(Is(g, 300, 230, 0));
  EXPECT_TRUE(Is(g, 115, 399, 0));  // the gates
  EXPECT_TRUE(Is(g, 515, 399, 0));
  // The silver boxes leave the entry gap x 300..330 at the top.
  EXPECT_TRUE(Is(g, 0, 0, 14));
  EXPECT_TRUE(Is(g, 299, 30, 14));
  EXPECT_TRUE(Is(g, 331, 0, 14));
  EXPECT_TRUE(Is(g, 639, 30, 14));
  EXPECT_EQ(Count(g, 300, 0, 330, 30, 14), 0);
  EXPECT_TRUE(Is(g, 315, 31, 0));
  // The mark boxes, black with a white frame; the legend swatches.
  for (int x : {30, 80, 550, 600}) EXPECT_TRUE(Is(g, x, 385, 15)) << x;
  EXPECT_TRUE(Is(g, 55, 385, 0));
  EXPECT_TRUE(Is(g, 575, 385, 0));
  EXPECT_EQ(Count(g, 180, 390, 210, 420, 3), 31 * 31);
  EXPECT_EQ(Count(g, 420, 390, 450, 420, 5), 31 * 31);
  EXPECT_TRUE(Is(g, 180, 390, 3));
  EXPECT_TRUE(Is(g, 450, 420, 5));
  // The arrow of the switch in magenta on the block, the points in magenta.
  EXPECT_GT(Count(g, 300, 250, 347, 303, 7), 50);
  EXPECT_GT(Count(g, 150, 350, 165, 385, 7), 5);
  EXPECT_GT(Count(g, 430, 350, 445, 385, 7), 5);
  // The two labels are cell text: white on the window, absent from the
  // graphics layer.
  EXPECT_GT(Count(g_shown, 288, 234, 351, 251, 15), 20);
  EXPECT_EQ(Count(g, 288, 234, 351, 251, 15), 0);
  EXPECT_GT(Count(g_shown, 240, 324, 319, 341, 15), 20);
  EXPECT_EQ(Count(g, 240, 324, 319, 341, 15), 0);
}

TEST_F(Screens, PiecesMoveWithoutTrails) {
  // Closed in tick 200: piece 1 falls in the entry column at y 99 or 100.
  RunResult run = Run("at 0 key space\nat 2000 close\n");
  ASSERT_FALSE(run.error);
  const Image& s = run.shown;
  const int colour = Is(s, 315, 115, 3) ? 3 : 5;
  EXPECT_TRUE(Is(s, 315, 115, colour));
  EXPECT_EQ(Count(s, 300, 100, 330, 129, colour), 31 * 30);
  EXPECT_EQ(Count(s, 300, 31, 330, 98, 0), 31 * 68);
  EXPECT_EQ(Count(s, 300, 131, 330, 230, 0), 31 * 100);
}

void ResultsOnly() {
  ResetGameState();
  redPoints = 496;
  bluePoints = 248;
  Results();
  Capture();
}

TEST_F(Screens, Results) {
  WriteScoreFile("1000,500,100\r\n\x1a");
  RunResult run = Run("at 100 key a\n", ResultsOnly);
  ASSERT_FALSE(run.error);
  const Image& s = g_shown;
  // The white rule across the screen, the framed silver band of the points.
  for (int x : {0, 320, 639}) EXPECT_TRUE(Is(s, x, 65, 15)) << x;
  for (auto [x, y] : {std::pair{10, 125}, {630, 125}, {10, 180}, {630, 180}}) EXPECT_TRUE(Is(s, x, y, 15));
  EXPECT_TRUE(Is(s, 15, 127, 14));
  EXPECT_GT(Count(s, 10, 130, 199, 179, 5), 100);   // red points in red
  EXPECT_GT(Count(s, 200, 130, 399, 179, 3), 100);  // blue points in blue
  EXPECT_GT(Count(s, 400, 130, 629, 179, 6), 100);  // the total in purple
  EXPECT_GT(Count(s, 150, 10, 639, 64, 13), 300);   // the title in yellow
  EXPECT_GT(Count(s, 70, 70, 639, 124, 7), 300);
  // The fan of purple rays from (320, 430) behind the list.
  EXPECT_TRUE(Is(s, 320, 430, 6));
  EXPECT_GT(Count(s, 630, 260, 639, 295, 6), 0);  // the ray to (800, 200) leaving at the right
  EXPECT_GT(Count(s, 100, 200, 639, 247, 11), 300);  // "ハ イ ス コ ア" in cyan
  EXPECT_GT(Count(s, 200, 250, 639, 297, 13), 200);  // best1 in yellow
  EXPECT_GT(Count(s, 200, 300, 639, 347, 11), 200);
  EXPECT_GT(Count(s, 200, 350, 639, 397, 15), 200);
  EXPECT_GT(Count(s, 150, 412, 639, 429, 15), 100);
  EXPECT_EQ(ScoreFile().value_or("").substr(0, 14), "1000,744,500\r\n");
}

}  // namespace
}  // namespace bomp::game::test
