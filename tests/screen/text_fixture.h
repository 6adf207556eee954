// The fixture of the text tests: the main window made on the headless
// platform, helpers to reset its pictures and cells, and the probe of
// raised errors (screen/raised_in_child.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/strings.h"
#include "platform/backends/headless/headless_platform.h"
#include "screen/cell_text.h"
#include "screen/palette.h"
#include "screen/read_pixel.h"
#include "screen/screen_window.h"
#include "screen/sjis.h"
#include "screen/window_data.h"
#include "screen/raised_in_child.h"
#include "screen/lagging_parts.h"

namespace bomp::screen::test {

using platform::MakePixel;

// Puts a fresh main window on a fresh headless platform.
inline WindowData& StartMainWindow(std::unique_ptr<platform::HeadlessPlatform>& host) {
  host = platform::MakeHeadlessPlatform(platform::InputScript{});
  platform::SetHost(host.get());
  if (CreateMainWindow("BOMP") != kWindowCreated || !MainWindow()) std::abort();
  return *MainWindow();
}

// The main window as just created: default state, black pictures, blank cells.
inline void ResetWindow(WindowData& window) {
  const platform::Image blank(kSurfaceWidth, kSurfaceHeight, kGraphicsPalette[0]);
  ScreenState fresh;
  fresh.client = window.state.client;
  fresh.window = window.state.window;
  fresh.surface = window.state.surface;
  fresh.view = window.state.view;
  FillPalettes(fresh);
  window.state = fresh;
  window.backing = blank;
  WindowImage(window) = blank;
  for (CellRow& row : *window.cells) ResetCellRow(row, 7, 4);
  window.heldLeadByte = 0;
}

class TextScreenTest : public ::testing::Test {
 protected:
  TextScreenTest() : window(StartMainWindow(host_)) {
    data::ClearStringStack();
    ResetScreenPrint();
  }
  ~TextScreenTest() override {
    DestroyMainWindow();
    platform::SetHost(nullptr);
  }

  // Fills a rectangle of the BackingBitmap and the window image with a
  // graphics colour.
  void FillBoth(int x0, int y0, int x1, int y1, int colour) {
    for (Image* image : {&window.backing, &WindowImage(window)})
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) image->at(x, y) = kGraphicsPalette[colour];
  }

  // The graphics palette code of a BackingBitmap pixel (16: none).
  int BackingCode(int x, int y) const { return MatchGraphicsColour(window.state, window.backing.at(x, y)); }
  // What the game reads back there (0 for the background).
  static int ReadBack(int x, int y) { return ReadPixelColour(0, x, y, 1); }

  std::unique_ptr<platform::HeadlessPlatform> host_;
  WindowData& window;
};

using bomp::test::ExpectRaised;

// Shift_JIS bytes of a UTF-8 literal.
inline std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

}  // namespace bomp::screen::test
