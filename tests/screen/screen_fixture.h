// The fixture of the screen tests: a fresh main window on the fake platform,
// helpers that draw with the game's argument patterns, and the probe of
// raised errors (screen/raised_in_child.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "screen/draw_line.h"
#include "screen/screen_window.h"
#include "screen/raised_in_child.h"
#include "support/raised.h"
#include "support/test_support.h"
#include "platform/backends/headless/headless_platform.h"
#include "screen/lagging_parts.h"

namespace bomp::test {

using platform::Image;
using platform::MakePixel;
using platform::Pixel;

constexpr Pixel kBlack = MakePixel(0, 0, 0);
constexpr Pixel kWhite = MakePixel(255, 255, 255);
constexpr Pixel kBlue = MakePixel(0, 0, 255);
constexpr Pixel kRed = MakePixel(255, 0, 0);
constexpr Pixel kMagenta = MakePixel(255, 0, 255);
constexpr Pixel kSilver = MakePixel(192, 192, 192);

class ScreenTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform host{platform::InputScript{}};
  screen::WindowData* window = nullptr;

  void SetUp() override {
    platform::SetHost(&host);
    ASSERT_EQ(screen::CreateMainWindow("BOMP"), screen::kWindowCreated);
    window = screen::MainWindow();
  }
  void TearDown() override {
    screen::DestroyMainWindow();
    platform::SetHost(nullptr);
  }

  // The game's box: both corners given, function 0, line style 0, given 15.
  static void FilledBox(float x1, float y1, float x2, float y2, int colour, int fill) {
    screen::DrawLine(0, 0, x1, y1, 0, x2, y2, 0, static_cast<std::int16_t>(colour),
                     screen::kShapeFilledBox, static_cast<std::int16_t>(fill), 0, 15);
  }
  static void HollowBox(float x1, float y1, float x2, float y2, int colour) {
    screen::DrawLine(0, 0, x1, y1, 0, x2, y2, 0, static_cast<std::int16_t>(colour),
                     screen::kShapeBox, 0, 0, 7);
  }
  // The game's line: function 0, line style -1, given 7.
  static void Line(float x1, float y1, float x2, float y2, int colour, int function = 0) {
    screen::DrawLine(0, 0, x1, y1, 0, x2, y2, static_cast<std::int16_t>(function),
                     static_cast<std::int16_t>(colour), screen::kShapeLine, 0, -1, 7);
  }

  // What the window image must be: the backing from the scroll position,
  // the background beyond it (the text layer is empty in these tests).
  Image ComposedFromBacking() const {
    const auto& s = window->state;
    const Image& shown = screen::WindowImage(*window);
    Image expected(shown.width, shown.height, s.backgroundRgb);
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x) {
        const int sx = x + s.horizontalScroll * 8, sy = y + s.verticalScroll * 18;
        if (window->backing.contains(sx, sy)) expected.at(x, y) = window->backing.at(sx, sy);
      }
    }
    return expected;
  }
};

// An image of W x H background with the inclusive box l..r x t..b painted:
// the outline in `outline`, the inside in `inside`.
inline Image BoxImage(int l, int t, int r, int b, Pixel outline, Pixel inside,
                      Pixel background = kBlack) {
  Image image(screen::kSurfaceWidth, screen::kSurfaceHeight, background);
  for (int y = t; y <= b; ++y) {
    for (int x = l; x <= r; ++x) {
      if (!image.contains(x, y)) continue;
      image.at(x, y) = (x == l || x == r || y == t || y == b) ? outline : inside;
    }
  }
  return image;
}

// Equal images, or the first pixel where they differ.
inline ::testing::AssertionResult SameImage(const Image& actual, const Image& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height
                                         << ", expected " << expected.width << "x" << expected.height;
  }
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (actual.at(x, y) != expected.at(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is 0x" << std::hex << actual.at(x, y)
               << ", expected 0x" << expected.at(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bomp::test
