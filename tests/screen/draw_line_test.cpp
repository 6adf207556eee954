// Lines and boxes on the real images: exact pixels, clipping, the LastPoint,
// drawing functions, line styles and every error of DrawLine.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

#include "screen/clear_screen.h"
#include "screen_fixture.h"
#include "screen/lagging_parts.h"

namespace bomp::test {
namespace {

using screen::DrawLine;
using screen::MapCoordinate;

// Checks how coordinates become pixels, then what DrawLine leaves on a 640 by 432 surface.
// Expected pictures are built by hand or from ReferenceLine and compared with the backing image,
// often with the window image as well. Calls within a test share one window, so pixels and the
// LastPoint carry over, and the loops over slanted and clipped lines clear the graphics before
// each line.
TEST(MapCoordinate, TakesTheNearestIntegerAndTheEvenOneAtHalves) {
  // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The value just
  // below 0.5 catches rounding done by adding 0.5 in float, since that sum becomes 1.0. From
  // 8388608 on a float has no fraction left, so such values must come back unchanged.
  const std::pair<float, std::int32_t> cases[] = {
      {0.0f, 0},   {0.49f, 0},    {0.5f, 0},     {0.51f, 1},          {1.5f, 2},
      {2.5f, 2},   {-0.5f, 0},    {-1.5f, -2},   {-2.5f, -2},         {230.5f, 230},
      {231.5f, 232}, {-10.0f, -10}, {2147483520.0f, 2147483520}, {-2147483648.0f, -2147483647 - 1},
      {3.5f, 4},   {-3.5f, -4},   {-0.51f, -1},  {0.49999997f, 0},    {-0.49999997f, 0},
      {8388607.5f, 8388608}, {-8388606.5f, -8388606}, {8388608.0f, 8388608}, {-8388609.0f, -8388609}};
  for (const auto& [value, pixel] : cases) {
    const auto mapped = MapCoordinate(value);
    ASSERT_TRUE(mapped.has_value()) << value;
    EXPECT_EQ(*mapped, pixel) << value;
  }
}

TEST(MapCoordinate, RefusesWhatDoesNotFitInThirtyTwoBits) {
  // The first two are the nearest floats outside the range: 2^31, one past the largest 32-bit
  // integer, and -2^31 - 256, the next float below the smallest.
  for (float value : {2147483648.0f, -2147483904.0f, 1e30f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(MapCoordinate(value).has_value()) << value;
  }
}

class DrawLineTest : public ScreenTest {};

TEST_F(DrawLineTest, FilledBoxCoversTheSamePixelsWhateverTheCornerOrder) {
  FilledBox(30, 350, 0, 320, 3, 5);
  const Image first = window->backing;
  EXPECT_TRUE(SameImage(first, BoxImage(0, 320, 30, 350, kBlue, kRed)));
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), first));

  screen::ClearGraphics(*window);
  FilledBox(0, 320, 30, 350, 3, 5);
  EXPECT_TRUE(SameImage(window->backing, first));
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), first));
  EXPECT_GT(host.PresentCount(), 0);
  // Compares addresses, not pixels: the host must have been handed the window image itself.
  EXPECT_EQ(host.PresentedImage(), &screen::WindowImage(*window));
}

TEST_F(DrawLineTest, SinglePointLineSetsExactlyThatPixel) {
  Line(5, 5, 5, 5, 15);
  Image expected(640, 432, kBlack);
  expected.at(5, 5) = kWhite;
  EXPECT_TRUE(SameImage(window->backing, expected));
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), expected));
}

TEST_F(DrawLineTest, LinePastTheRightEdgeReachesTheLastColumn) {
  Line(0, 65, 650, 65, 15);
  Image expected(640, 432, kBlack);
  for (int x = 0; x < 640; ++x) expected.at(x, 65) = kWhite;
  EXPECT_TRUE(SameImage(window->backing, expected));
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), expected));
}

TEST_F(DrawLineTest, BoxInColourZeroOverAFilledBoxErasesOnlyTheOutline) {
  FilledBox(100, 100, 140, 120, 3, 5);
  HollowBox(100, 100, 140, 120, 0);
  const Image expected = BoxImage(100, 100, 140, 120, kBlack, kRed);
  EXPECT_TRUE(SameImage(window->backing, expected));
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), expected));
}

TEST_F(DrawLineTest, TheBandAcrossThePlayFieldIsClippedToTheSurface) {
  // The left and right frame columns, x -10 and 650, lie off the surface. Clipping must not move
  // them to columns 0 and 639, where rows 301 to 329 have to show the fill colour.
  DrawLine(0, 0, -10.0f, 300.0f, 0, 650.0f, 330.0f, 0, 7, 2, 14, 0, 15);
  Image expected(640, 432, kBlack);
  for (int y = 300; y <= 330; ++y) {
    for (int x = 0; x < 640; ++x) expected.at(x, y) = (y == 300 || y == 330) ? kMagenta : kSilver;
  }
  EXPECT_TRUE(SameImage(window->backing, expected));
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), expected));
}

TEST_F(DrawLineTest, DegenerateBoxesAreOneRowOrOneColumn) {
  FilledBox(10, 10, 10, 20, 3, 5);   // one column: outline only
  FilledBox(20, 10, 30, 10, 5, 3);   // one row
  FilledBox(40, 10, 41, 11, 3, 5);   // 2 x 2: no inside
  Image expected(640, 432, kBlack);
  for (int y = 10; y <= 20; ++y) expected.at(10, y) = kBlue;
  for (int x = 20; x <= 30; ++x) expected.at(x, 10) = kRed;
  for (int y = 10; y <= 11; ++y)
    for (int x = 40; x <= 41; ++x) expected.at(x, y) = kBlue;
  EXPECT_TRUE(SameImage(window->backing, expected));
}

// Reference: the pixels of a line from a to b with both ends, step by step,
// minor offset round(i * m / M) with halves away from the start.
std::set<std::pair<long, long>> ReferenceLine(long x0, long y0, long x1, long y1) {
  std::set<std::pair<long, long>> pixels;
  const long dx = x1 - x0, dy = y1 - y0;
  const long M = std::max(std::labs(dx), std::labs(dy)), m = std::min(std::labs(dx), std::labs(dy));
  const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
  for (long i = 0; i <= M; ++i) {
    // Adding M before dividing by 2 * M rounds to nearest with halves up; the sign comes later, so
    // halves go away from the start in either direction. From (50, 50) to (53, 51), M is 3 and m
    // is 1, giving k = 0, 0, 1, 1. A single point has M = 0 and would divide by zero.
    const long k = M == 0 ? 0 : (2 * i * m + M) / (2 * M);
    if (std::labs(dx) >= std::labs(dy)) {
      pixels.insert({x0 + sx * i, y0 + sy * k});
    } else {
      pixels.insert({x0 + sx * k, y0 + sy * i});
    }
  }
  return pixels;
}

Image ReferenceImage(long x0, long y0, long x1, long y1) {
  Image image(640, 432, kBlack);
  for (const auto& [x, y] : ReferenceLine(x0, y0, x1, y1)) {
    // Outside pixels are dropped only after the whole line is stepped, so the rest keep its
    // rounding. A line restarted at the clip edge could get other minor offsets.
    if (image.contains(static_cast<int>(x), static_cast<int>(y))) {
      image.at(static_cast<int>(x), static_cast<int>(y)) = kWhite;
    }
  }
  return image;
}

TEST_F(DrawLineTest, SlantedLinesSetBothEndsAndOnePixelPerStep) {
  const int lines[][4] = {{10, 10, 100, 40}, {100, 40, 10, 10}, {10, 10, 40, 100},
                          {300, 200, 20, 190}, {5, 400, 6, 10}, {0, 0, 431, 431},
                          {639, 0, 0, 431}, {50, 50, 53, 51}, {50, 50, 51, 53}};
  for (const auto& l : lines) {
    screen::ClearGraphics(*window);
    Line(l[0], l[1], l[2], l[3], 15);
    SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]);
    EXPECT_TRUE(SameImage(window->backing, ReferenceImage(l[0], l[1], l[2], l[3])));
    EXPECT_EQ(window->backing.at(l[0], l[1]), kWhite);
    EXPECT_EQ(window->backing.at(l[2], l[3]), kWhite);
  }
}

TEST_F(DrawLineTest, ClippedLinesKeepThePixelsTheUnclippedLineHasInside) {
  // The third line has M = 10000 and m = 10; inside the surface i runs from 5000 to 5431 and k
  // stays 5, so it is column 325 from top to bottom. The last line meets the surface only at (0,
  // 0).
  const long lines[][4] = {{-1000, -300, 1500, 800}, {700, -50, -90, 500}, {320, -5000, 330, 5000},
                           {-3, 431, 642, 429}, {-100, 100, 100, -100}};
  for (const auto& l : lines) {
    screen::ClearGraphics(*window);
    Line(static_cast<float>(l[0]), static_cast<float>(l[1]), static_cast<float>(l[2]),
         static_cast<float>(l[3]), 15);
    SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]);
    EXPECT_TRUE(SameImage(window->backing, ReferenceImage(l[0], l[1], l[2], l[3])));
  }
}

TEST_F(DrawLineTest, HugeLinesAreClippedWithoutWalkingTheirLength) {
  // Each end fits a signed 32-bit integer, but the distance between them, 4e9, does not. The
  // expected pixels are written by hand because ReferenceLine would take all 4e9 steps.
  Line(-2e9f, -2e9f, 2e9f, 2e9f, 15);  // the diagonal through (0, 0)
  Image expected(640, 432, kBlack);
  for (int i = 0; i < 432; ++i) expected.at(i, i) = kWhite;
  EXPECT_TRUE(SameImage(window->backing, expected));
  screen::ClearGraphics(*window);
  Line(-2e9f, 100, 2e9f, 100, 15);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(window->backing.at(x, 100), kWhite) << x;
}

TEST_F(DrawLineTest, DrawingFunctionsCombineWithThePixelsUnderThePen) {
  const Pixel under = MakePixel(0x80, 0x80, 0x80);  // grey, code 1
  const Pixel pen = MakePixel(0x00, 0xFF, 0xFF);    // cyan, code 11
  // Functions 2, 3 and 4 are and, or and xor per channel: for xor, red is 0x80 ^ 0x00 = 0x80,
  // green and blue 0x80 ^ 0xFF = 0x7F. Function 5 inverts the pixel below and ignores the pen; -1
  // and 99 simply copy the pen.
  const struct {
    int function;
    Pixel result;
  } cases[] = {
      {0, pen},
      {1, kBlack},  // Reset: the background colour
      {2, MakePixel(0x00, 0x80, 0x80)},
      {3, MakePixel(0x80, 0xFF, 0xFF)},
      {4, MakePixel(0x80, 0x7F, 0x7F)},
      {5, MakePixel(0x7F, 0x7F, 0x7F)},
      {-1, pen},
      {99, pen},
  };
  for (const auto& c : cases) {
    FilledBox(0, 0, 20, 20, 1, 1);
    Line(2, 5, 12, 5, 11, c.function);
    EXPECT_EQ(window->backing.at(2, 5), c.result) << c.function;
    EXPECT_EQ(window->backing.at(12, 5), c.result) << c.function;
    EXPECT_EQ(screen::WindowImage(*window).at(7, 5), c.result) << c.function;
    EXPECT_EQ(window->backing.at(13, 5), under) << c.function;
  }
}

TEST_F(DrawLineTest, XorDrawnTwiceRestoresEveryPixel) {
  FilledBox(0, 0, 639, 431, 1, 12);
  const Image before = window->backing;
  // Function 4 is xor, and p ^ c ^ c is p again, so the second call must touch the same pixels as
  // the first. Absolute coordinates keep the calls identical although the LastPoint moves.
  const auto xorTwice = [&](int shape, float x1, float y1, float x2, float y2) {
    for (int i = 0; i < 2; ++i) {
      DrawLine(0, 0, x1, y1, 0, x2, y2, 4, 9, static_cast<std::int16_t>(shape), 13, 0, 15);
    }
  };
  xorTwice(screen::kShapeLine, 10, 10, 200, 90);
  xorTwice(screen::kShapeLine, 7, 7, 7, 7);
  xorTwice(screen::kShapeBox, 30, 30, 80, 70);
  xorTwice(screen::kShapeBox, 30, 100, 30, 150);
  xorTwice(screen::kShapeFilledBox, 100, 100, 180, 160);
  xorTwice(screen::kShapeFilledBox, 200, 100, 260, 100);
  EXPECT_TRUE(SameImage(window->backing, before));
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), before));
}

TEST_F(DrawLineTest, ColoursNotGivenComeFromTheForeground) {
  // The last argument is a set of flags: 1 for the first point, 4 for the colour, 8 for the fill.
  // With 1 alone, colour 3 and fill 5 are ignored.
  DrawLine(0, 0, 10, 10, 0, 20, 20, 0, 3, screen::kShapeFilledBox, 5, 0, 1);  // neither given
  EXPECT_EQ(window->backing.at(10, 10), kWhite);
  EXPECT_EQ(window->backing.at(15, 15), kWhite);
  // Flags 5 are 1 + 4: a fill that is not given follows the colour that is, so the inside turns
  // blue, not the white of the foreground.
  DrawLine(0, 0, 30, 10, 0, 40, 20, 0, 3, screen::kShapeFilledBox, 5, 0, 5);  // colour only
  EXPECT_EQ(window->backing.at(30, 10), kBlue);
  EXPECT_EQ(window->backing.at(35, 15), kBlue);
  DrawLine(0, 0, 50, 10, 0, 60, 20, 0, 3, screen::kShapeFilledBox, 5, 0, 9);  // fill only
  EXPECT_EQ(window->backing.at(50, 10), kWhite);
  EXPECT_EQ(window->backing.at(55, 15), kRed);
}

TEST_F(DrawLineTest, LastPointAndRelativePoints) {
  Line(10, 20, 30, 40, 15);
  EXPECT_EQ(window->state.lastX, 30.0f);
  EXPECT_EQ(window->state.lastY, 40.0f);

  // First point not given: it is the LastPoint.
  DrawLine(0, 0, 999, 999, 0, 50, 40, 0, 5, screen::kShapeLine, 0, -1, 6);
  EXPECT_EQ(window->backing.at(30, 40), kRed);
  EXPECT_EQ(window->backing.at(50, 40), kRed);

  // First point relative to the LastPoint (50, 40), second relative to the first.
  DrawLine(0, 1, 10, 10, 1, 5, 0, 0, 3, screen::kShapeLine, 0, -1, 7);
  EXPECT_EQ(window->backing.at(60, 50), kBlue);
  EXPECT_EQ(window->backing.at(65, 50), kBlue);
  EXPECT_EQ(window->backing.at(66, 50), kBlack);
  EXPECT_EQ(window->state.lastX, 65.0f);
  EXPECT_EQ(window->state.lastY, 50.0f);

  // The LastPoint keeps the logical value, before mapping, for any shape.
  DrawLine(0, 0, 1, 1, 0, 2.5f, 3.25f, 0, 3, 9, 0, -1, 7);
  EXPECT_EQ(window->state.lastX, 2.5f);
  EXPECT_EQ(window->state.lastY, 3.25f);
  EXPECT_EQ(window->backing.at(1, 1), kBlack);
}

TEST_F(DrawLineTest, DashedPenLeavesGapsAndTheNullPenDrawsNoOutline) {
  DrawLine(0, 0, 0, 10, 0, 47, 10, 0, 15, screen::kShapeLine, 0, 1, 7);  // dash: 18 on, 6 off
  for (int x = 0; x < 48; ++x) {
    EXPECT_EQ(window->backing.at(x, 10), (x % 24) < 18 ? kWhite : kBlack) << x;
  }
  DrawLine(0, 0, 0, 20, 0, 47, 20, 0, 15, screen::kShapeLine, 0, 5, 7);
  for (int x = 0; x < 48; ++x) EXPECT_EQ(window->backing.at(x, 20), kBlack) << x;

  DrawLine(0, 0, 100, 100, 0, 110, 110, 0, 3, screen::kShapeFilledBox, 5, 5, 15);
  // The expected image starts as a copy of the backing, so only the 11 by 11 square is really
  // compared. Without an outline the fill covers 100 to 109 both ways, and row and column 110 stay
  // black.
  EXPECT_TRUE(SameImage(window->backing, [&] {
    Image expected = window->backing;
    for (int y = 100; y <= 110; ++y)
      for (int x = 100; x <= 110; ++x) expected.at(x, y) = (x < 110 && y < 110) ? kRed : kBlack;
    return expected;
  }()));
}

// One call that must fail: lastX goes into the window state beforehand, given holds the flags, and
// number and detail are the expected error.
struct DrawLineError {
  const char* name;
  float lastX, x1, x2;
  std::int32_t firstRelative, secondRelative;
  std::int16_t colour, shape, fill;
  std::int32_t given;
  int number;
  std::uint32_t detail;
};

TEST_F(DrawLineTest, ErrorsDrawNothingAndLeaveTheStateAsItWas) {
  // Finite by itself, but 3e38 + 3e38 exceeds the largest float, about 3.4e38, so the relative sum
  // overflows.
  const float big = 3e38f;
  // The detail tells which check fired: 0x3905 the colour, 0x3906 the fill, 0x3907 the first
  // point's relative sum, 0x3908 its mapping, 0x390A the second point's mapping. 3e9 is a finite
  // float but past the 32-bit range.
  const DrawLineError cases[] = {
      {"colour 16", 0, 10, 20, 0, 0, 16, 2, 3, 15, 5, 0x3905},
      {"colour -1", 0, 10, 20, 0, 0, -1, 0, 3, 7, 5, 0x3905},
      {"fill 16", 0, 10, 20, 0, 0, 3, 2, 16, 15, 5, 0x3906},
      {"first relative overflows", big, big, 20, 1, 0, 3, 0, 0, 7, 6, 0x3907},
      {"first point too far", 0, 3e9f, 20, 0, 0, 3, 0, 0, 7, 6, 0x3908},
      {"first point not a number", 0, std::numeric_limits<float>::quiet_NaN(), 20, 0, 0, 3, 0, 0,
       7, 6, 0x3908},
      // (A first point that maps is too small for the second relative sum to
      // overflow, so check 9 cannot fail after check 8 passed.)
      {"second relative point too far", 0, 10, 3e9f, 0, 1, 3, 0, 0, 7, 6, 0x390A},
      {"second point too far", 0, 10, -3e9f, 0, 0, 3, 1, 0, 7, 6, 0x390A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->state.lastX = c.lastX;
    window->state.lastY = 7.0f;
    const Image before = window->backing;
    const Image shownBefore = screen::WindowImage(*window);
    ExpectRaised(
        [&] {
          DrawLine(0, c.firstRelative, c.x1, 5, c.secondRelative, c.x2, 30, 0, c.colour, c.shape,
                   c.fill, 0, c.given);
        },
        c.number, c.detail,
        [&] {
          auto* w = screen::MainWindow();
          return w->state.lastX == c.lastX && w->state.lastY == 7.0f && w->backing.pixels == before.pixels &&
                 screen::WindowImage(*w).pixels == shownBefore.pixels;
        });
  }
}

TEST_F(DrawLineTest, OutOfRangeCodesThatAreNotGivenRaiseNothing) {
  RecordRaisedErrors();
  // Colour 16 and fill 99 would be out of range if given, but flags 1 give only the first point,
  // so the foreground is used instead.
  DrawLine(0, 0, 10, 10, 0, 20, 20, 0, 16, screen::kShapeFilledBox, 99, 0, 1);
  EXPECT_EQ(window->backing.at(15, 15), kWhite);
  DrawLine(0, 0, 30, 10, 0, 40, 20, 0, 3, screen::kShapeBox, 99, 0, 15);  // fill unused by Box
  EXPECT_EQ(window->backing.at(30, 10), kBlue);
  EXPECT_FALSE(LastRaised().has_value());
}

}  // namespace
}  // namespace bomp::test
