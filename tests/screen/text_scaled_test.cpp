// Scaled text: character boxes, colours, functions, turns, clipping, the
// LastPoint and the errors of DrawText.
#include <gtest/gtest.h>

#include <limits>

#include "screen/scaled_text.h"
#include "text_fixture.h"
#include "screen/lagging_parts.h"

namespace bomp::screen::test {
namespace {

// The extent of a set of pixels, with all four edges inclusive, so a width is right - left + 1.
// The starting values lie beyond any picture, so the first pixel found replaces them all. With no
// pixel found, count stays 0 and the edges mean nothing.
struct Bounds {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  long count = 0;
};

// The pixels of `image` that differ from `ground`.
Bounds Changed(const Image& image, Pixel ground) {
  Bounds b;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y) != ground) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
  return b;
}

// DrawText takes no text argument, so the string is placed first and the call follows at once. A
// given of 0 makes it ignore colour, a function of -1 draws like Set, and a nonzero relative makes
// x and y an offset from the LastPoint.
void Draw(const std::string& text, float x, float y, int hscale, int vscale, int colour, float direction = 0,
          int function = -1, int given = 1, int relative = 0) {
  data::PlaceStringConstant(text);
  DrawText(0, static_cast<std::int16_t>(relative), x, y, hscale, vscale, static_cast<std::int16_t>(colour), direction,
           static_cast<std::int16_t>(function), given);
}

class ScaledTextTest : public TextScreenTest {};

// Invert paints each character box opaquely, so its extent is the boxes'.
TEST_F(ScaledTextTest, TitleBoxesSpanTheirCells) {
  // At scale 7 a half-width box is 8 * 7 = 56 pixels wide and a full-width one 112. Four kana and
  // three blanks take 4 * 112 + 3 * 56 = 616 pixels, columns 10 to 625. The height is 18 * 7 =
  // 126, rows 10 to 135.
  Draw(Sjis("ぽ に ら て"), 10, 10, 7, 7, 6, 0, kFunctionInvert);
  Bounds boxes = Changed(window.backing, kGraphicsPalette[0]);
  EXPECT_EQ(boxes.left, 10);
  EXPECT_EQ(boxes.right, 625);
  EXPECT_EQ(boxes.top, 10);
  EXPECT_EQ(boxes.bottom, 135);
}

TEST_F(ScaledTextTest, TitleInkLiesWithinTheBoxesAndReachesTheLastCharacter) {
  Draw(Sjis("ぽ に ら て"), 10, 10, 7, 7, 6);
  Bounds ink = Changed(window.backing, kGraphicsPalette[0]);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 625);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 135);
  EXPECT_GT(ink.right, 625 - 112);  // "て" has ink in the last box
  // The LastPoint becomes the position given, not the end of the text.
  EXPECT_EQ(window.state.lastX, 10.0f);
  EXPECT_EQ(window.state.lastY, 10.0f);
}

TEST_F(ScaledTextTest, BompAtTenBySevenIs320PixelsWide) {
  // Four half-width characters of 8 * 10 = 80 pixels each.
  Draw("BOMP", 150, 120, 10, 7, 8, 0, kFunctionInvert);
  Bounds boxes = Changed(window.backing, kGraphicsPalette[0]);
  EXPECT_EQ(boxes.right - boxes.left + 1, 320);
  EXPECT_EQ(boxes.left, 150);
  EXPECT_EQ(boxes.bottom - boxes.top + 1, 7 * 18);
}

// Every glyph pixel is the text colour or untouched: no blending.
TEST_F(ScaledTextTest, TextOverAFilledBoxReadsBackAsItsOwnCode) {
  // Both pictures get the box, because the loop below also compares them pixel by pixel.
  FillBoth(100, 100, 400, 200, 14);
  Draw("BOMP", 110, 110, 4, 3, 8);
  long glyph = 0, between = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 400; ++x) {
      int code = ReadBack(x, y);
      // A blended edge pixel would match neither code and stop the test here.
      ASSERT_TRUE(code == 8 || code == 14) << x << "," << y << " reads " << code;
      (code == 8 ? glyph : between)++;
      ASSERT_EQ(WindowImage(window).at(x, y), window.backing.at(x, y));
    }
  EXPECT_GT(glyph, 200);
  EXPECT_GT(between, glyph);
}

// The window shows what was drawn: the platform has the window image.
TEST_F(ScaledTextTest, DrawnTextIsPresented) {
  Draw(Sjis("ぽ に ら て"), 10, 10, 7, 7, 6);
  ASSERT_NE(host_->PresentedImage(), nullptr);
  // Nothing is scrolled, so the client area must equal the BackingBitmap exactly.
  EXPECT_EQ(host_->ClientAreaImage().pixels, window.backing.pixels);
}

TEST_F(ScaledTextTest, ColourNotGivenIsTheForeground) {
  // The 99 would be an error if it were given, so the call also shows that the value is not
  // checked.
  Draw("A", 10, 10, 2, 2, 99, 0, -1, /*given=*/0);
  Bounds ink = Changed(window.backing, kGraphicsPalette[0]);
  ASSERT_GT(ink.count, 0);
  for (int y = ink.top; y <= ink.bottom; ++y)
    for (int x = ink.left; x <= ink.right; ++x) EXPECT_TRUE(BackingCode(x, y) == 0 || BackingCode(x, y) == 15);
}

// And, Or and Xor draw like Set; Reset draws the glyphs in the background;
// Invert draws them in the background on boxes of the text colour.
TEST_F(ScaledTextTest, DrawingFunctions) {
  Draw("Wg", 10, 10, 3, 3, 5, 0, kFunctionSet);
  // A copy, since the picture is reset below. It later serves as the mask of where the glyph
  // pixels lie.
  const Image set = window.backing;
  for (int function : {-1, 2, 3, 4, 7}) {
    ResetWindow(window);
    Draw("Wg", 10, 10, 3, 3, 5, 0, function);
    EXPECT_EQ(window.backing.pixels, set.pixels) << "function " << function;
  }
  ResetWindow(window);
  // On a black picture glyphs drawn in the background colour could not be seen, so the area is
  // filled with 14 first.
  FillBoth(0, 0, 200, 100, 14);
  Draw("Wg", 10, 10, 3, 3, 5, 0, kFunctionReset);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      int expected = set.at(x, y) == kGraphicsPalette[5] ? 0 : 14;
      ASSERT_EQ(BackingCode(x, y), expected) << x << "," << y;
    }
  ResetWindow(window);
  Draw("Wg", 10, 10, 3, 3, 5, 0, kFunctionInvert);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      // Two characters at scale 3 take 2 * 24 = 48 by 54 pixels.
      bool inBox = x >= 10 && x < 10 + 48 && y >= 10 && y < 10 + 54;
      // Outside the box the picture stays 0, glyph pixels inside it are 0 too, and the rest of the
      // box is 5.
      int expected = !inBox ? 0 : set.at(x, y) == kGraphicsPalette[5] ? 0 : 5;
      ASSERT_EQ(BackingCode(x, y), expected) << x << "," << y;
    }
}

TEST_F(ScaledTextTest, LoneBlankDrawsNothingButMovesTheLastPoint) {
  Draw(" ", 30, 40, 3, 3, 5);
  EXPECT_EQ(Changed(window.backing, kGraphicsPalette[0]).count, 0);
  EXPECT_EQ(window.state.lastX, 30.0f);
  EXPECT_EQ(window.state.lastY, 40.0f);
  // The offset is added to the point left by the first call: 30 + 5 = 35 and 40 + 6 = 46.
  Draw(" ", 5, 6, 3, 3, 5, 0, -1, 1, /*relative=*/1);
  EXPECT_EQ(window.state.lastX, 35.0f);
  EXPECT_EQ(window.state.lastY, 46.0f);
}

TEST_F(ScaledTextTest, EmptyTextLeavesTheLastPointEvenWhenRelative) {
  window.state.lastX = 7, window.state.lastY = 8;
  // Had the empty text counted as drawn, this relative call would have left 107 and 108.
  Draw("", 100, 100, 3, 3, 5, 0, -1, 1, 1);
  Draw("", 100, 100, 3, 3, 5);
  EXPECT_EQ(window.state.lastX, 7.0f);
  EXPECT_EQ(window.state.lastY, 8.0f);
  EXPECT_EQ(Changed(window.backing, kGraphicsPalette[0]).count, 0);
}

TEST_F(ScaledTextTest, RelativePositionIsAnOffsetFromTheLastPoint) {
  Draw("A", 20, 30, 2, 2, 5);
  const Image direct = window.backing;
  ResetWindow(window);
  // 15 + 5 and 20 + 10 give the same position, 20 and 30, as the direct call.
  window.state.lastX = 15, window.state.lastY = 20;
  Draw("A", 5, 10, 2, 2, 5, 0, -1, 1, 1);
  EXPECT_EQ(window.backing.pixels, direct.pixels);
  EXPECT_EQ(window.state.lastX, 20.0f);
  EXPECT_EQ(window.state.lastY, 30.0f);
}

TEST_F(ScaledTextTest, BytesAfterAZeroByteAreNotDrawn) {
  Draw("AB", 10, 10, 3, 3, 5);
  const Image ab = window.backing;
  ResetWindow(window);
  // The length is passed because the string constructor would otherwise stop at the zero byte
  // itself.
  Draw(std::string("AB\0CD", 5), 10, 10, 3, 3, 5);
  EXPECT_EQ(window.backing.pixels, ab.pixels);
  ResetWindow(window);
  // Text that starts with a zero byte draws nothing but still moves the LastPoint, unlike an empty
  // string.
  Draw(std::string("\0A", 2), 50, 60, 3, 3, 5);
  EXPECT_EQ(Changed(window.backing, kGraphicsPalette[0]).count, 0);
  EXPECT_EQ(window.state.lastX, 50.0f);
}

// Text past the right and bottom edges is cut there: the visible part is
// what a larger surface shows at the same place.
TEST_F(ScaledTextTest, TextIsCutAtTheSurfaceEdges) {
  // One position each for the right edge, the bottom edge, the top-left corner and the
  // bottom-right corner. The text is 48 x 54 pixels, so from -30, -20 it still shows up to column
  // 17 and row 33.
  for (auto [x, y] : {std::pair{600.0f, 10.0f}, {10.0f, 400.0f}, {-30.0f, -20.0f}, {620.0f, 420.0f}}) {
    ResetWindow(window);
    window.backing = WindowImage(window) = Image(1280, 900, kGraphicsPalette[0]);
    // The view has to grow with the pictures, or the text would still be clipped to the old one.
    window.state.view = {0, 0, 1279, 899};
    // The shift by 100 brings every position inside the large picture: -30, -20 becomes 70, 80.
    Draw("WM", x + 100, y + 100, 3, 3, 5);
    const Image large = window.backing;
    ResetWindow(window);
    Draw("WM", x, y, 3, 3, 5);
    long ink = 0;
    for (int py = 0; py < kSurfaceHeight; ++py)
      for (int px = 0; px < kSurfaceWidth; ++px) {
        ASSERT_EQ(window.backing.at(px, py), large.at(px + 100, py + 100)) << x << "," << y;
        ink += window.backing.at(px, py) != kGraphicsPalette[0];
      }
    // Without ink the comparison would hold for two empty pictures.
    EXPECT_GT(ink, 0) << x << "," << y;
  }
}

// Directions 1, 2, 3 turn the unturned picture by 90, 180, 270 degrees
// counter-clockwise about the anchor (the top-left of the first box).
TEST_F(ScaledTextTest, DirectionsTurnAboutTheAnchor) {
  const int ax = 320, ay = 216;
  Draw(Sjis("Aあ"), ax, ay, 2, 2, 5);
  const Image straight = window.backing;
  struct Turn {
    float direction;
    int (*x)(int i, int j);
    int (*y)(int i, int j);
  };
  // Each entry maps column i and row j of the unturned text to the turned pixel. For direction 1
  // the pixel 0, 0 goes to 320, 215 and the pixel 47, 0 to 320, 168, so the text runs upwards. The
  // -1 is there because a mirrored axis starts at the pixel just before the anchor.
  const Turn turns[] = {
      {1, [](int, int j) { return ax + j; }, [](int i, int) { return ay - 1 - i; }},
      {2, [](int i, int) { return ax - 1 - i; }, [](int, int j) { return ay - 1 - j; }},
      {3, [](int, int j) { return ax - 1 - j; }, [](int i, int) { return ay + i; }},
  };
  for (const Turn& turn : turns) {
    ResetWindow(window);
    Draw(Sjis("Aあ"), ax, ay, 2, 2, 5, turn.direction);
    long ink = 0;
    // The text is three half-width cells wide at scale 2: 3 * 16 = 48 by 36 pixels.
    for (int j = 0; j < 36; ++j)
      for (int i = 0; i < 48; ++i) {
        ASSERT_EQ(window.backing.at(turn.x(i, j), turn.y(i, j)), straight.at(ax + i, ay + j))
            << "direction " << turn.direction << " at " << i << "," << j;
        ink += straight.at(ax + i, ay + j) != kGraphicsPalette[0];
      }
    // The loop looks only at the mapped box. Equal counts prove that no ink lies outside it.
    EXPECT_EQ(Changed(window.backing, kGraphicsPalette[0]).count, ink);
  }
}

TEST_F(ScaledTextTest, TextGoesIntoTheWindowImageLessTheScrollOffset) {
  // Scrolling counts in cells of 8 x 18, so the offset is 18 rows and 16 columns. The pixel at 40,
  // 40 appears in the window image at 24, 22, and the loop starts where the shifted position
  // reaches 0.
  window.state.verticalScroll = 1;
  window.state.horizontalScroll = 2;
  Draw("AB", 40, 40, 3, 3, 5);
  for (int y = 18; y < kSurfaceHeight; ++y)
    for (int x = 16; x < kSurfaceWidth; ++x) ASSERT_EQ(WindowImage(window).at(x - 16, y - 18), window.backing.at(x, y));
}

TEST_F(ScaledTextTest, EveryCheckRaisesItsError) {
  auto blank = [&] { return window.backing.pixels == Image(kSurfaceWidth, kSurfaceHeight).pixels; };
  // Holds only if the failed call drew nothing and left the LastPoint at the 1, 2 set before each
  // case.
  auto lastPointKept = [&] { return blank() && window.state.lastX == 1.0f && window.state.lastY == 2.0f; };
  struct Case {
    const char* what;
    std::function<void()> call;
    int number;
    std::uint32_t detail;
    // Also set for the case without a BackingBitmap: it empties the picture itself, so
    // lastPointKept could not hold there.
    bool lastPointMoved = false;  // the case itself moves it before the call
  };
  const float big = std::numeric_limits<float>::max();
  // The limits are tested from just outside: colours run from 0 to 15 and directions from 0 up to
  // but not including 4. Adding the largest float to itself overflows, while 3e9 and -2.2e9 are
  // valid floats beyond the 32-bit range of about 2.147e9.
  const Case cases[] = {
      {"no window", [&] { DestroyMainWindow(); Draw("A", 0, 0, 1, 1, 1); }, 1000, 0x4402},
      {"other target", [&] { data::PlaceStringConstant("A"); DrawText(1, 0, 0, 0, 1, 1, 1, 0, -1, 1); }, 1000, 0x4402},
      {"window gone", [&] { window.window.reset(); Draw("A", 0, 0, 1, 1, 1); }, 1000, 0x4404},
      {"colour 16", [&] { Draw("A", 0, 0, 1, 1, 16); }, 5, 0x4406},
      {"colour -1", [&] { Draw("A", 0, 0, 1, 1, -1); }, 5, 0x4406},
      {"direction below 0", [&] { Draw("A", 0, 0, 1, 1, 1, -0.001f); }, 5, 0x4407},
      {"direction 4", [&] { Draw("A", 0, 0, 1, 1, 1, 4.0f); }, 5, 0x4408},
      {"relative overflow", [&] { window.state.lastX = big; Draw("A", big, 0, 1, 1, 1, 0, -1, 1, 1); }, 6, 0x4409, true},
      {"position beyond 32 bits", [&] { Draw("A", 3e9f, 0, 1, 1, 1); }, 6, 0x440A},
      {"negative position beyond 32 bits", [&] { Draw("A", 0, -2.2e9f, 1, 1, 1); }, 6, 0x440A},
      {"no BackingBitmap", [&] { window.backing = Image(); Draw("A", 0, 0, 1, 1, 1); }, 7, 0x440B, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWindow(window);
    window.state.lastX = 1, window.state.lastY = 2;
    // The call runs in a child process, so a window destroyed or emptied by one case is intact for
    // the next.
    ExpectRaised(c.call, c.number, c.detail, c.lastPointMoved ? std::function<bool()>([] { return true; })
                                                              : std::function<bool()>(lastPointKept));
  }
}

TEST_F(ScaledTextTest, ColourAbove15IsNoErrorWhenNotGiven) {
  // Forgets earlier errors, so that LastRaised can only speak of this call.
  bomp::test::RecordRaisedErrors();
  Draw("A", 10, 10, 1, 1, 16, 0, -1, 0);
  EXPECT_FALSE(bomp::test::LastRaised());
  EXPECT_GT(Changed(window.backing, kGraphicsPalette[0]).count, 0);
}

}  // namespace
}  // namespace bomp::screen::test
