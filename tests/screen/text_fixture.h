// A main window made directly from its records, for the text tests: the
// BackingBitmap and the window image black, the cells blank, the palettes
// filled.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "data/strings.h"
#include "frame/errors.h"
#include "frame/run.h"
#include "screen/cell_text.h"
#include "screen/sjis.h"
#include "screen/text_shim.h"
#include "screen/window_data.h"

namespace bomp::screen::test {

using platform::MakePixel;

inline const Palette kTestGraphicsPalette = {
    MakePixel(0, 0, 0),     MakePixel(128, 128, 128), MakePixel(0, 0, 128),   MakePixel(0, 0, 255),
    MakePixel(128, 0, 0),   MakePixel(255, 0, 0),     MakePixel(128, 0, 128), MakePixel(255, 0, 255),
    MakePixel(0, 128, 0),   MakePixel(0, 255, 0),     MakePixel(0, 128, 128), MakePixel(0, 255, 255),
    MakePixel(128, 128, 0), MakePixel(255, 255, 0),   MakePixel(192, 192, 192), MakePixel(255, 255, 255)};
inline const Palette kTestTextPalette = {
    MakePixel(128, 128, 128), MakePixel(0, 0, 128),   MakePixel(128, 0, 0),     MakePixel(128, 0, 128),
    MakePixel(0, 128, 0),     MakePixel(0, 128, 128), MakePixel(128, 128, 0),   MakePixel(192, 192, 192),
    MakePixel(0, 0, 0),       MakePixel(0, 0, 255),   MakePixel(255, 0, 0),     MakePixel(255, 0, 255),
    MakePixel(0, 255, 0),     MakePixel(0, 255, 255), MakePixel(255, 255, 0),   MakePixel(255, 255, 255)};

inline void ResetRow(CellRow& row) {
  row.bytes.fill(' ');
  row.colours.fill(7);
  row.attributes.fill(4);
  row.doubleByte.fill(0);
}

// Makes `window` the main window with a surface of width x height pixels.
inline void MakeWindow(WindowData& window, int width = kSurfaceWidth, int height = kSurfaceHeight) {
  window.state.graphicsPalette = kTestGraphicsPalette;
  window.state.textPalette = kTestTextPalette;
  window.state.backgroundRgb = kTestGraphicsPalette[0];
  window.state.foregroundRgb = kTestGraphicsPalette[15];
  window.state.textRgb = kTestTextPalette[15];
  window.backing = Image(width, height, kTestGraphicsPalette[0]);
  window.shown = Image(width, height, kTestGraphicsPalette[0]);
  window.cells = std::make_unique<CellBuffer>();
  for (CellRow& row : *window.cells) ResetRow(row);
  text_shim::SetMainWindow(&window);
}

class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeWindow(window);
    data::ClearStringStack();
    ResetScreenPrint();
  }
  void TearDown() override { text_shim::SetMainWindow(nullptr); }

  // Fills a rectangle of both layers' pictures with a graphics colour.
  void FillBoth(int x0, int y0, int x1, int y1, int colour) {
    for (Image* image : {&window.backing, &window.shown})
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) image->at(x, y) = kTestGraphicsPalette[colour];
  }

  // The graphics palette code of a BackingBitmap pixel (16: none).
  int BackingCode(int x, int y) const {
    for (int c = 0; c < 16; ++c)
      if (window.backing.at(x, y) == kTestGraphicsPalette[c]) return c;
    return 16;
  }

  WindowData window;
};

// Runs `call` in a child process and expects it to raise error `number`
// with `detail` and to leave `unchanged` true.
inline void ExpectRaised(const std::function<void()>& call, int number, std::uint32_t detail,
                         const std::function<bool()>& unchanged = [] { return true; }) {
  EXPECT_EXIT(
      {
        try {
          call();
        } catch (const frame::RunEnded&) {
        }
        auto error = frame::LastRaisedError();
        bool ok = error && error->number == number && error->detail == detail && unchanged();
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "")
      << "error " << number << " detail 0x" << std::hex << detail;
}

// Shift_JIS bytes of a UTF-8 literal.
inline std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

}  // namespace bomp::screen::test
