// The fixture of the screen tests: a fresh main window on the fake platform,
// helpers that draw with the game's argument patterns, and a probe that runs
// an operation expected to raise a run-time error in a child process (a
// raised error ends the run, so each one gets a run of its own).
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "screen/draw_line.h"
#include "screen/screen_window.h"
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

struct RaisedOutcome {
  bool raised = false;
  int number = 0;
  std::uint32_t detail = 0;
  bool checkHeld = false;  // the child's check after the error (true when it had nothing to check)
};

// Runs `operation` in a child process and reports the run-time error it
// raised. `check` runs in the child after the run has ended, while the main
// window's records still exist (it is skipped when the end of the run
// destroyed them).
#ifndef _WIN32
inline RaisedOutcome RaiseInChild(const std::function<void()>& operation,
                                  const std::function<bool()>& check = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string home = MakeTempDir();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    std::freopen("/dev/null", "w", stderr);
    RaisedOutcome out;
    if (auto e = RaisedIn(operation)) {
      out.raised = true;
      out.number = e->number;
      out.detail = e->detail;
    }
    out.checkHeld = !check || !screen::MainWindow() || check();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (write(fds[1], &out, sizeof out) != sizeof out) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  RaisedOutcome out;
  if (read(fds[0], &out, sizeof out) != sizeof out) out = {};
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}
#endif

}  // namespace bomp::test
