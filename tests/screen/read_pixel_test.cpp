// Reading pixel colours back from the BackingBitmap.
#include "screen/read_pixel.h"
#include "screen_fixture.h"
#include "screen/lagging_parts.h"

namespace bomp::test {
namespace {

using screen::ReadPixelColour;

// Checks that ReadPixelColour answers from the window's backing image: mode 1 gives a colour code,
// mode 0 gives only 0 for the background or -1 for the rest. SetUp lets the base fixture make the
// window and then draws two boxes and one odd pixel for the tests to read. Tests of raised errors
// go through ExpectRaised, so what they break is broken in a child process.
class ReadPixelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FilledBox(100, 390, 130, 420, 3, 3);  // blue around (115, 399)
    FilledBox(500, 390, 530, 420, 5, 5);  // red around (515, 399)
    window->backing.at(300, 300) = MakePixel(0x12, 0x34, 0x56);  // in no palette
  }
};

TEST_F(ReadPixelTest, GivesTheColourCodeOrTellsBackgroundFromTheRest) {
  const struct {
    std::int32_t x, y;
    std::int16_t mode1, mode0;
  } cases[] = {
      {115, 399, 3, -1},
      {515, 400, 5, -1},
      {50, 50, 0, 0},            // background
      {300, 300, -1, -1},        // a colour outside the palette
      {-1, 5, 0, 0},             // outside: x taken as 65535
      {640, 5, 0, 0},
      {5, 432, 0, 0},
      {65536 + 115, 399, 3, -1},  // x reduced to 16 bits
      {115, -65536 + 399, 3, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadPixelColour(0, c.x, c.y, 1), c.mode1) << c.x << ", " << c.y;
    EXPECT_EQ(ReadPixelColour(0, c.x, c.y, 0), c.mode0) << c.x << ", " << c.y;
  }
}

TEST_F(ReadPixelTest, ReadsTheBackingNotTheWindow) {
  // A read from the window image would now give 5 at both points.
  std::fill(screen::WindowImage(*window).pixels.begin(), screen::WindowImage(*window).pixels.end(), kRed);
  EXPECT_EQ(ReadPixelColour(0, 50, 50, 1), 0);
  EXPECT_EQ(ReadPixelColour(0, 115, 399, 1), 3);
}

TEST_F(ReadPixelTest, TheBackgroundColourCodeReadsAsZero) {
  // Only the code in the state changes and no pixel is redrawn: the blue that gave 3 now gives 0.
  window->state.backgroundColour = 3;
  EXPECT_EQ(ReadPixelColour(0, 115, 399, 1), 0);
  EXPECT_EQ(ReadPixelColour(0, 50, 50, 1), 0);  // black is code 0: still 0
  EXPECT_EQ(ReadPixelColour(0, 515, 399, 0), -1);
}

TEST_F(ReadPixelTest, ModesOtherThanZeroAndOneRaiseError5) {
  // The low byte of 256 is 0, so a check of that byte alone would take it for mode 0.
  for (std::int16_t mode : {2, -1, 256}) {
    SCOPED_TRACE(mode);
    ExpectRaised([&] { ReadPixelColour(0, 115, 399, mode); }, 5, 0x3C04);
  }
}

TEST_F(ReadPixelTest, AWindowWithoutBackingBitmapRaisesError7) {
  ExpectRaised(
      [&] {
        screen::MainWindow()->backing = Image();
        ReadPixelColour(0, 115, 399, 1);
      },
      7, 0x3C06);
  ExpectRaised(
      [&] {
        screen::MainWindow()->backing = Image();
        Line(0, 0, 5, 5, 3);
      },
      7, 0x390B);
}

}  // namespace
}  // namespace bomp::test
