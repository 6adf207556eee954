// Clearing the screen, its graphics and text rows, and the text cursor.
#include <cstring>

#include "screen/clear_screen.h"
#include "screen/text_layer.h"
#include "screen_fixture.h"
#include "screen/lagging_parts.h"

namespace bomp::test {
namespace {

using screen::ClearScreen;

// Adds helpers for the text cells and the cursor to the screen fixture. The tests tell three
// things apart: the cells, the backing image with the graphics, and the window's image, which
// shows both.
class ClearScreenTest : public ScreenTest {
 protected:
  // The colour 2 and the double-byte mark differ from a blank cell's values, so a row filled this
  // way cannot pass for a cleared one; attributes are left as they were.
  void FillCells(std::uint8_t byte) {
    for (auto& row : *window->cells) {
      row.bytes.fill(byte);
      row.colours.fill(2);
      row.doubleByte.fill(1);
    }
  }
  // One differing cell is enough to fail. Colour 7 and attribute 4 are what clearing leaves under
  // the fixture's own text settings, so this does not fit a test that changes them.
  bool RowBlank(int r) const {
    const auto& row = (*window->cells)[r];
    for (int c = 0; c < screen::kCellRecordColumns; ++c) {
      if (row.bytes[c] != ' ' || row.colours[c] != 7 || row.attributes[c] != 4 ||
          row.doubleByte[c] != 0) {
        return false;
      }
    }
    return true;
  }
  void SetCursor(int column, int row) {
    window->state.cursorColumn = column;
    window->state.cursorRow = row;
  }
};

TEST_F(ClearScreenTest, ModeZeroClearsEverythingButKeepsTheLastPoint) {
  FilledBox(0, 0, 639, 431, 3, 5);
  // Its end, (30, 40), becomes the last point that has to survive the clearing.
  Line(10, 20, 30, 40, 15);
  FillCells('A');
  SetCursor(40, 12);
  ClearScreen(0, 0);
  EXPECT_TRUE(SameImage(window->backing, Image(640, 432, kBlack)));
  EXPECT_TRUE(SameImage(bomp::screen::WindowImage(*window), Image(640, 432, kBlack)));
  for (int r = 0; r < 24; ++r) EXPECT_TRUE(RowBlank(r)) << r;
  EXPECT_EQ(window->state.cursorColumn, 0);
  EXPECT_EQ(window->state.cursorRow, 0);
  EXPECT_EQ(window->state.lastX, 30.0f);
  EXPECT_EQ(window->state.lastY, 40.0f);

  // A line without its first point still starts at the old LastPoint.
  screen::DrawLine(0, 0, 0, 0, 0, 30, 50, 0, 5, screen::kShapeLine, 0, -1, 4);
  // The line runs straight down x = 30 from the remembered y = 40 to 50; had the point been reset,
  // it would have started at (0, 0).
  EXPECT_EQ(window->backing.at(30, 40), kRed);
  EXPECT_EQ(window->backing.at(30, 50), kRed);
  EXPECT_EQ(window->backing.at(0, 0), kBlack);
}

TEST_F(ClearScreenTest, TextModesClearTheirRowsAndPlaceTheCursor) {
  const struct {
    std::int16_t mode;
    int firstCleared, endCleared;  // rows first..end-1 blank afterwards
    int cursorRow;
  } cases[] = {
      {1, 2, 12, 2},   // the TextWindow's rows
      {2, 0, 2, 0},    // above it
      {3, 12, 24, 12}, // below it
      {4, 0, 24, 2},   // all rows, cursor to the TextWindow's top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    // Set again for each mode, since all cases share one window. With top 2 and 10 rows the
    // TextWindow covers rows 2 to 11, leaving 0 and 1 above it and 12 to 23 below.
    window->state.textWindowTop = 2;
    window->state.textWindowRows = 10;
    FillCells('A');
    SetCursor(5, 5);
    FilledBox(0, 0, 20, 20, 3, 3);
    ClearScreen(0, c.mode);
    for (int r = 0; r < 24; ++r) {
      EXPECT_EQ(RowBlank(r), r >= c.firstCleared && r < c.endCleared) << r;
    }
    EXPECT_EQ(window->state.cursorColumn, 0);
    EXPECT_EQ(window->state.cursorRow, c.cursorRow);
    EXPECT_EQ(window->backing.at(10, 10), kBlue);  // graphics untouched
  }
}

TEST_F(ClearScreenTest, ModesTwoAndThreeDoNothingWithoutRowsOutsideTheTextWindow) {
  FillCells('A');
  SetCursor(5, 5);
  ClearScreen(0, 2);
  ClearScreen(0, 3);
  for (int r = 0; r < 24; ++r) EXPECT_FALSE(RowBlank(r)) << r;
  // With nothing to clear, the cursor is not moved either.
  EXPECT_EQ(window->state.cursorColumn, 5);
}

TEST_F(ClearScreenTest, ModeFiveClearsOnlyTheGraphicsAndRepaints) {
  FilledBox(0, 0, 100, 100, 3, 5);
  FillCells('A');
  SetCursor(5, 5);
  // Taken before the call, so that the last check proves the clearing itself presented the window.
  const int presents = host.PresentCount();
  ClearScreen(0, 5);
  EXPECT_TRUE(SameImage(window->backing, Image(640, 432, kBlack)));
  // The repaint draws the text layer over the cleared graphics.
  Image repainted(640, 432, kBlack);
  screen::DrawTextLayer(*window, repainted, 0, 0);
  EXPECT_TRUE(SameImage(bomp::screen::WindowImage(*window), repainted));
  EXPECT_FALSE(RowBlank(0));
  EXPECT_EQ(window->state.cursorColumn, 5);
  EXPECT_GT(host.PresentCount(), presents);
}

TEST_F(ClearScreenTest, ModesAboveFiveRaiseError5BeforeTheTargetIsLookedAt) {
  // The mode is a signed 16-bit number, so -1 is tried as well as the largest value; both are
  // refused like 6.
  for (std::int16_t mode : {6, -1, 32767}) {
    SCOPED_TRACE(mode);
    ExpectRaised([&] { ClearScreen(7, mode); }, 5, 0x3401);
  }
}

TEST_F(ClearScreenTest, ClearTextRowsShowsTheGraphicsWhereTheTextWas) {
  FilledBox(0, 0, 639, 431, 3, 5);
  // Stand-in for text drawn on the window only, on rows 2 and 3.
  for (int y = 36; y < 72; ++y) std::fill_n(bomp::screen::WindowImage(*window).row(y), 640, kWhite);
  for (int y = 72; y < 90; ++y) std::fill_n(bomp::screen::WindowImage(*window).row(y), 640, kWhite);
  FillCells('A');
  screen::ClearTextRows(*window, 2, 2);
  for (int y = 0; y < 72; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(bomp::screen::WindowImage(*window).at(x, y), window->backing.at(x, y));
  }
  EXPECT_EQ(bomp::screen::WindowImage(*window).at(5, 72), kWhite);  // row 4 is left alone
  EXPECT_TRUE(RowBlank(2));
  EXPECT_TRUE(RowBlank(3));
  EXPECT_FALSE(RowBlank(4));
  EXPECT_FALSE(RowBlank(1));
}

TEST_F(ClearScreenTest, ClearTextRowsUsesTheCurrentTextColourAndAttribute) {
  window->state.textColour = 3;
  window->state.textAttribute = 0;
  screen::ClearTextRows(*window, 0, 1);
  EXPECT_EQ((*window->cells)[0].colours[0], 3);
  EXPECT_EQ((*window->cells)[0].attributes[79], 0);
  // Row 1 keeps colour 7, because a count of 1 clears row 0 alone.
  EXPECT_EQ((*window->cells)[1].colours[0], 7);
}

}  // namespace
}  // namespace bomp::test
