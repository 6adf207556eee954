// Cell text: the cursor, the print statement's formatting, wrapping and the
// double-byte split, scrolling, the held-back lead byte, and the layering
// over the graphics.
#include <gtest/gtest.h>

#include <cstdio>

#include "screen/cell_text.h"
#include "screen/text_layer.h"
#include "text_fixture.h"
#include "screen/lagging_parts.h"

namespace bomp::screen::test {
namespace {

// Checks how text reaches the 80 x 24 cells and from there the window image. Print goes through
// the whole print statement, which expands tabs, chooses the line and applies the separator, while
// WriteCellText and LineFeed are called directly for the lower layer. Both work from the cursor in
// the window state, so a test places it first and checks where it ends. The cells keep bytes,
// colours, attributes and double-byte marks, and the text layer can be redrawn from them alone;
// the backing holds only graphics and must not change when text is written.
class CellTextTest : public TextScreenTest {
 protected:
  // The bytes of a row from `column` on, `count` of them.
  std::string RowText(int row, int column = 0, int count = kColumns) const {
    // Reads raw Shift-JIS bytes, so column and count are in cells, and a double-byte character
    // takes two. The caller keeps column plus count inside the row.
    const CellRow& cells = (*window.cells)[row];
    return std::string(reinterpret_cast<const char*>(cells.bytes.data()) + column, static_cast<std::size_t>(count));
  }
  std::string Blank(int count = kColumns) const { return std::string(static_cast<std::size_t>(count), ' '); }

  // Runs one complete print statement with a single item. The string must be placed before
  // PrintStringItem, which takes it from there. Separator 0 ends the line, 1 goes to the next
  // print zone and 2 leaves the cursor after the item.
  void Print(const std::string& item, int separator = 0) {
    BeginScreenPrint(0);
    data::PlaceStringConstant(item);
    PrintStringItem(separator);
    EndScreenPrint();
  }
  // The last argument says which values are given: 1 for the column, 2 for the row, 4 for the
  // caret switch. So 3 sets the column and the row and leaves the caret alone.
  void At(int column, int row) { SetTextCursor(0, column, row, 0, 3); }
  void ExpectCursor(int column, int row) {
    EXPECT_EQ(window.state.cursorColumn, column);
    EXPECT_EQ(window.state.cursorRow, row);
  }
};

TEST_F(CellTextTest, TheGamesTwoLabels) {
  const std::string moving = Sjis("動く向き"), timeLeft = Sjis("残り時間↓");
  ASSERT_EQ(moving.size(), 8u);
  ASSERT_EQ(timeLeft.size(), 10u);
  At(36, 13);
  Print(moving);
  EXPECT_EQ(RowText(13, 36, 8), moving);
  EXPECT_EQ(RowText(13, 0, 36), Blank(36));
  EXPECT_EQ(RowText(13, 44, 36), Blank(36));
  const CellRow& row = (*window.cells)[13];
  // The marks alternate over the four characters: 1 on a first byte, 2 on a second.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(row.doubleByte[36 + i], i % 2 ? 2 : 1);
  EXPECT_EQ(row.colours[36], 7);
  EXPECT_EQ(row.attributes[36], 4);
  ExpectCursor(0, 14);
  At(30, 18);
  Print(timeLeft);
  EXPECT_EQ(RowText(18, 30, 10), timeLeft);
  ExpectCursor(0, 19);
}

TEST_F(CellTextTest, SetTextCursorAcceptsTheLastCellAndKeepsOmittedValues) {
  SetTextCursor(0, 79, 23, 0, 3);
  ExpectCursor(79, 23);
  // The 999 is out of range but its flag is not set, so it is neither checked nor stored and the
  // row stays 23.
  SetTextCursor(0, 5, 999, 0, 1);
  ExpectCursor(5, 23);
  SetTextCursor(0, 999, 7, 0, 2);
  ExpectCursor(5, 7);
  SetTextCursor(0, 0, 0, 1, 4);
  EXPECT_EQ(window.state.caretShown, 1);
  ExpectCursor(5, 7);
}

TEST_F(CellTextTest, SetTextCursorAndPrintChecks) {
  struct Case {
    const char* what;
    std::function<void()> call;
    int number;
    std::uint32_t detail;
  };
  const Case cases[] = {
      {"column 80", [] { SetTextCursor(0, 80, 0, 0, 3); }, 5, 0xB705},
      {"column -1", [] { SetTextCursor(0, -1, 0, 0, 1); }, 5, 0xB705},
      {"row 24", [] { SetTextCursor(0, 0, 24, 0, 3); }, 5, 0xB706},
      {"caret switch 2", [] { SetTextCursor(0, 0, 0, 2, 4); }, 5, 0xB707},
      {"other target", [] { SetTextCursor(1, 0, 0, 0, 3); }, 1000, 0xB701},
      {"window gone", [&] { window.window.reset(); SetTextCursor(0, 0, 0, 0, 3); }, 1000, 0xB703},
      {"no window", [] { DestroyMainWindow(); SetTextCursor(0, 0, 0, 0, 3); }, 1000, 0xB701},
      {"print without window", [] { DestroyMainWindow(); BeginScreenPrint(0); }, 1000, 0x5201},
      {"item after the window went",
       [] {
         // The statement starts while the window exists and loses it before the item, so the error
         // comes from the item's own check and not from BeginScreenPrint.
         BeginScreenPrint(0);
         DestroyMainWindow();
         data::PlaceStringConstant("A");
         PrintStringItem(0);
       },
       27, 0x5702},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWindow(window);
    // Cursor (3, 4) is a marker. In the row 24 case the column 0 is valid, yet it must not be
    // stored: a call that fails leaves both values as they were.
    SetTextCursor(0, 3, 4, 0, 3);
    ExpectRaised(c.call, c.number, c.detail,
                 [&] { return window.state.cursorColumn == 3 && window.state.cursorRow == 4; });
  }
}

TEST_F(CellTextTest, ItemThatDoesNotFitStartsOnTheNextLine) {
  At(75, 4);
  Print("0123456789");
  // From column 75 the ten characters would end at 85, past the 80 columns, so the item moves as a
  // whole and row 4 stays blank.
  EXPECT_EQ(RowText(4), Blank());
  EXPECT_EQ(RowText(5, 0, 11), "0123456789 ");
  ExpectCursor(0, 6);
}

TEST_F(CellTextTest, LongItemIsWrappedByTheScreen) {
  std::string item;
  for (int i = 0; i < 90; ++i) item += static_cast<char>('A' + i % 26);
  At(0, 2);
  Print(item);
  // At 90 characters the item fits on no line, so it starts at the cursor and breaks after 80,
  // leaving 10 for row 3.
  EXPECT_EQ(RowText(2), item.substr(0, 80));
  EXPECT_EQ(RowText(3, 0, 11), item.substr(80) + " ");
  ExpectCursor(0, 4);
}

TEST_F(CellTextTest, DoubleByteCharacterAtTheLastColumnMovesToTheNextRow) {
  At(78, 5);
  WriteCellText(window, Sjis("xあい"));
  const CellRow& row5 = (*window.cells)[5];
  const CellRow& row6 = (*window.cells)[6];
  // The x takes column 78 and leaves one cell, too few for a pair. Column 79 stays blank and
  // unmarked, and both characters go to row 6, which puts the cursor at column 4.
  EXPECT_EQ(RowText(5, 78, 2), "x ");
  EXPECT_EQ(row5.doubleByte[79], 0);
  EXPECT_EQ(RowText(6, 0, 4), Sjis("あい"));
  EXPECT_EQ(row6.doubleByte[0], 1);
  EXPECT_EQ(row6.doubleByte[1], 2);
  ExpectCursor(4, 6);
}

TEST_F(CellTextTest, LineEndOnTheLastRowScrollsTheTextUp) {
  for (int r = 0; r < kRows; ++r) {
    At(0, r);
    WriteCellText(window, "row" + std::to_string(r));
  }
  At(10, 23);
  Print("end");
  // The line end finds no row below 23, so the rows move up by one and the cursor stays on row 23,
  // which is now blank.
  ExpectCursor(0, 23);
  EXPECT_EQ(RowText(0, 0, 4), "row1");
  EXPECT_EQ(RowText(21, 0, 5), "row22");
  EXPECT_EQ(RowText(22, 0, 13), "row23     end");
  EXPECT_EQ(RowText(23), Blank());
}

TEST_F(CellTextTest, ScrollingMovesTheWindowPicture) {
  FillBoth(0, 23 * 18, 640, 432, 3);  // graphics on the last row only
  At(0, 22);
  WriteCellText(window, "W");
  const Image before = WindowImage(window);
  At(0, 23);
  WriteCellText(window, "\n");
  // Each window row down to 21 must show what was one text row, 18 pixels, lower before the line
  // feed.
  for (int y = 0; y < 22 * 18; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(WindowImage(window).at(x, y), before.at(x, y + 18)) << x << "," << y;
  for (int y = 23 * 18; y < 432; ++y)  // the cleared row shows the graphics again
    for (int x = 0; x < 640; ++x) ASSERT_EQ(WindowImage(window).at(x, y), window.backing.at(x, y));
}

TEST_F(CellTextTest, TextWindowScrollsOnlyItsRows) {
  window.state.textWindowTop = 5;
  window.state.textWindowRows = 5;
  for (int r = 4; r <= 10; ++r) {
    At(0, r);
    char label[8];
    std::snprintf(label, sizeof label, "r%d", r);
    WriteCellText(window, label);
  }
  // The text window covers rows 5 to 9, so a line feed on row 9 scrolls only those: r5 is lost, r6
  // moves to row 5 and row 9 is cleared, while r4 and r10 stay outside.
  At(0, 9);
  LineFeed(window, 80);
  ExpectCursor(0, 9);
  EXPECT_EQ(RowText(4, 0, 2), "r4");
  EXPECT_EQ(RowText(5, 0, 2), "r6");
  EXPECT_EQ(RowText(8, 0, 2), "r9");
  EXPECT_EQ(RowText(9), Blank());
  EXPECT_EQ(RowText(10, 0, 3), "r10");
  // Leaving the rows above the TextWindow clears them and goes to row 0.
  At(79, 4);
  LineFeed(window, 1);
  ExpectCursor(0, 0);
  EXPECT_EQ(RowText(4), Blank());
  EXPECT_EQ(RowText(5, 0, 2), "r6");
}

TEST_F(CellTextTest, Separators) {
  struct Case {
    int column;
    std::string item;
    int separator;
    int endColumn, endRow;
  };
  const Case cases[] = {
      {0, "AB", 1, 14, 3},     // next print zone
      {0, "ABCDEFGHIJKLMN", 1, 28, 3},  // already at a zone: a whole zone more
      {60, "AB", 1, 0, 4},     // fewer than 14 columns would remain: line end
      {3, "AB", 2, 5, 3},      // other separators append nothing
      {3, "AB", 0, 0, 4},
  };
  // Zones are 14 columns wide. AB ends at column 2 and goes on to 14; fourteen letters end exactly
  // at 14 and go on to 28. From 60, AB ends at 62 and the next zone would be 70, which leaves only
  // 10 columns, so the line ends instead.
  for (const Case& c : cases) {
    ResetWindow(window);
    At(c.column, 3);
    Print(c.item, c.separator);
    EXPECT_EQ(RowText(3, c.column, static_cast<int>(c.item.size())), c.item);
    EXPECT_EQ(window.state.cursorColumn, c.endColumn) << c.item << " sep " << c.separator;
    EXPECT_EQ(window.state.cursorRow, c.endRow) << c.item << " sep " << c.separator;
  }
}

TEST_F(CellTextTest, TabsGoToTheNextMultipleOfEight) {
  At(2, 1);
  Print("A\tB\t\tC", 2);
  // Stops count from the screen's column 0, not from the start of the item. The A at column 2 is
  // followed by a stop at 8 for the B, and the two tabs after it lead to 16 and 24.
  EXPECT_EQ(RowText(1, 0, 26), "  A     B               C ");
  ExpectCursor(25, 1);
}

// Tabs are expanded once, from the cursor's column, also when the item then
// goes to the next line; a zero byte ends the item.
TEST_F(CellTextTest, PrintItemsExpandTabsOnceAndEndAtAZeroByte) {
  struct Case {
    const char* what;
    int column;
    std::string item;
    int row;
    std::string expected;  // the row from column 0 on
    int endColumn;
  };
  const Case cases[] = {
      {"a tab in an item that moves to the next line", 75, "A\tB", 4, "A    B", 6},
      {"a tab in an item that fits", 2, "A\tB", 3, "  A     B", 9},
      {"a zero byte", 0, std::string("AB\0CD", 5), 3, "AB", 2},
      {"a zero byte before a tab", 75, std::string("A\0\tBBBBBBB", 10), 3, Blank(75) + "A", 76},
  };
  // In the first case the A at column 75 leaves the cursor at 76, so the tab becomes 4 blanks up
  // to 80. The item is then 6 long and moves to row 4 with those 4 blanks; expanding it anew from
  // column 0 would put the B at column 8 and not 5.
  for (const Case& c : cases) {
    ResetWindow(window);
    At(c.column, 3);
    Print(c.item, 2);
    // Two more cells are read than expected, so that anything printed after a zero byte would
    // show.
    EXPECT_EQ(RowText(c.row, 0, static_cast<int>(c.expected.size()) + 2), c.expected + "  ") << c.what;
    ExpectCursor(c.endColumn, c.row);
  }
}

TEST_F(CellTextTest, CarriageReturnAndLineFeedPieces) {
  At(5, 1);
  WriteCellText(window, "ABC\rD\nE");
  // The carriage return goes to column 0 of the same row, where D is written without clearing the
  // ABC. The line feed keeps the column, so E lands in column 1 of row 2.
  EXPECT_EQ(RowText(1, 0, 8), "D    ABC");
  EXPECT_EQ(RowText(2, 0, 3), " E ");
  ExpectCursor(2, 2);
}

TEST_F(CellTextTest, LeadByteAtTheEndOfAWriteIsHeldBack) {
  const std::string a = Sjis("あ");
  At(10, 1);
  WriteCellText(window, a.substr(0, 1));
  // The lone first byte is not stored, but the cursor still moves on to 11. When the second byte
  // arrives, the pair is written back at column 10.
  EXPECT_EQ(RowText(1, 10, 1), " ");
  ExpectCursor(11, 1);
  WriteCellText(window, a.substr(1));
  EXPECT_EQ(RowText(1, 10, 2), a);
  EXPECT_EQ((*window.cells)[1].doubleByte[10], 1);
  ExpectCursor(12, 1);
  // Not completed when the next write starts elsewhere.
  WriteCellText(window, a.substr(0, 1));
  At(20, 1);
  WriteCellText(window, "Z");
  // Moving the cursor drops the byte held at column 12: its cell stays blank and the Z in column
  // 20 is written as an ordinary character.
  EXPECT_EQ(RowText(1, 12, 9), "        Z");
}

TEST_F(CellTextTest, HeldLeadByteAtTheLastColumnCompletesOnTheNextRow) {
  const std::string a = Sjis("あ");
  At(79, 1);
  WriteCellText(window, a.substr(0, 1));
  // The cursor wraps after the held byte, but a pair cannot start in column 79, so the completed
  // character goes to the start of row 2 and column 79 stays blank.
  ExpectCursor(0, 2);
  WriteCellText(window, a.substr(1));
  EXPECT_EQ(RowText(1, 79, 1), " ");
  EXPECT_EQ(RowText(2, 0, 2), a);
  ExpectCursor(2, 2);
}

// A write over one byte of a stored pair blanks the pair's other byte: the
// cells, the window and a repaint from the cells agree.
TEST_F(CellTextTest, WritingOverHalfAPairBlanksItsOtherHalf) {
  struct Case {
    const char* what;
    int firstColumn;
    std::string first;
    int secondColumn;
    std::string second;
    std::string expected;  // the cells from column 10 on
  };
  const Case cases[] = {
      {"over the first byte", 10, Sjis("メ") + "X", 10, "A", "A X"},
      {"over the second byte", 10, Sjis("あ"), 11, "A", " A"},
      {"over the halves of two pairs", 10, Sjis("あい") + "Z", 11, "AB", " AB Z"},
      {"a pair over half of another", 10, Sjis("あい"), 11, Sjis("う"), std::string(" ").append(Sjis("う")).append(" ")},
      {"a pair over a pair", 10, Sjis("あ") + "Z", 10, Sjis("い"), Sjis("い") + "Z"},
  };
  // With two pairs in columns 10 to 13, AB at 11 and 12 hits the second byte of one and the first
  // of the other, so 10 and 13 are blanked. In the first case the byte left over from メ is 0x81,
  // itself a lead byte value, which would otherwise join with the X.
  for (const Case& c : cases) {
    ResetWindow(window);
    At(c.firstColumn, 2);
    WriteCellText(window, c.first);
    At(c.secondColumn, 2);
    WriteCellText(window, c.second);
    EXPECT_EQ(RowText(2, 10, static_cast<int>(c.expected.size())), c.expected) << c.what;
    // Every first byte is followed by its second, every second follows its first.
    const CellRow& cells = (*window.cells)[2];
    // Starts at 1 and stops one short of the last column, so both neighbours exist.
    for (int column = 1; column + 1 < kColumns; ++column) {
      if (cells.doubleByte[column] == 1) {
        EXPECT_EQ(cells.doubleByte[column + 1], 2) << c.what << " " << column;
      }
      if (cells.doubleByte[column] == 2) {
        EXPECT_EQ(cells.doubleByte[column - 1], 1) << c.what << " " << column;
      }
    }
    Image repainted = window.backing;
    DrawTextLayer(window, repainted, 0, 0);
    EXPECT_EQ(repainted.pixels, WindowImage(window).pixels) << c.what << ": the repaint differs from the window";
  }
}

// Cell text goes on the window image only, over the graphics.
TEST_F(CellTextTest, CellTextOverAFilledBoxLeavesTheBackingBitmap) {
  FillBoth(0, 0, 640, 432, 14);
  const Image backing = window.backing;
  At(0, 2);
  WriteCellText(window, "WWWW" + Sjis("動く"));
  EXPECT_EQ(window.backing.pixels, backing.pixels);
  long glyph = 0;
  for (int y = 0; y < 432; ++y)
    for (int x = 0; x < 640; ++x) {
      Pixel p = WindowImage(window).at(x, y);
      // Eight cells of 8 pixels give x 0..63, and row 2 gives y 36..53. Text pixels may appear
      // only there, and every other pixel must still be the fill.
      bool inCells = y >= 36 && y < 54 && x < 64;
      if (p == kTextPalette[15]) {
        ASSERT_TRUE(inCells) << x << "," << y;
        ++glyph;
      } else {
        ASSERT_EQ(p, kGraphicsPalette[14]) << x << "," << y;
      }
    }
  EXPECT_GT(glyph, 100);
  // Reading pixels back answers from the graphics, so the text above them is not seen.
  for (int y = 36; y < 54; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(ReadBack(x, y), 14) << x << "," << y;
  EXPECT_EQ(host_->ClientAreaImage().pixels, WindowImage(window).pixels);
}

TEST_F(CellTextTest, OverwritingCellsRestoresTheGraphicsUnderThem) {
  FillBoth(0, 0, 640, 432, 3);
  At(0, 0);
  WriteCellText(window, "HELLO");
  At(0, 0);
  WriteCellText(window, "     ");
  // A blank cell draws no background of its own; it lets the graphics show again.
  EXPECT_EQ(WindowImage(window).pixels, window.backing.pixels);
}

TEST_F(CellTextTest, TextLayerRedrawsWhatTheWritesDrew) {
  FillBoth(100, 0, 300, 432, 5);
  window.state.textColour = 2;
  window.state.textAttribute = 0;
  At(3, 4);
  WriteCellText(window, "Mixed ");
  window.state.textColour = 7;
  window.state.textAttribute = 4;
  WriteCellText(window, Sjis("色の字") + "xyz");
  const Image written = WindowImage(window);
  // The state now holds colour 7 with attribute 4, yet the first six cells were written with 2 and
  // 0. The redraw matches only if it takes the colours from each cell and not from the state.
  Image repainted = window.backing;
  DrawTextLayer(window, repainted, 0, 0);
  EXPECT_EQ(repainted.pixels, written.pixels);
  // Attribute 4 moves colour 7 to palette entry 15, the bright one; with attribute 0, colour 2
  // stays entry 2.
  EXPECT_EQ(CellTextRgb(window.state, 7, 4), kTextPalette[15]);
  EXPECT_EQ(CellTextRgb(window.state, 2, 0), kTextPalette[2]);
}

TEST_F(CellTextTest, TextLayerFollowsTheVerticalScroll) {
  At(0, 1);
  WriteCellText(window, "ABC");
  Image plain(640, 432), scrolled(640, 432);
  DrawTextLayer(window, plain, 0, 0);
  window.state.verticalScroll = 1;
  DrawTextLayer(window, scrolled, 0, 0);
  // With one row scrolled away, text row 1 is drawn at y 0..17 instead of 18..35.
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(scrolled.at(x, y), plain.at(x, y + 18));
}

TEST_F(CellTextTest, MinimisedWindowKeepsTheCellsButDrawsNothing) {
  // Only the size kind is changed, so the window image keeps its size and can be compared pixel by
  // pixel.
  window.state.sizeKind = kSizeMinimised;
  const Image before = WindowImage(window);
  At(0, 0);
  WriteCellText(window, "ABC");
  EXPECT_EQ(RowText(0, 0, 3), "ABC");
  EXPECT_EQ(WindowImage(window).pixels, before.pixels);
}

}  // namespace
}  // namespace bomp::screen::test
