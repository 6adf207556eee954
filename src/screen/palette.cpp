/*
 * Holds the two sixteen-entry colour tables, copies them into a window's state along with the
 * colours derived from them, and maps a pixel back to its graphics code by a linear search of the
 * window's own table.
 */
#include "screen/palette.h"

namespace bomp::screen {

using platform::MakePixel;

const Palette kGraphicsPalette = {
    MakePixel(0, 0, 0),       MakePixel(128, 128, 128), MakePixel(0, 0, 128),
    MakePixel(0, 0, 255),     MakePixel(128, 0, 0),     MakePixel(255, 0, 0),
    MakePixel(128, 0, 128),   MakePixel(255, 0, 255),   MakePixel(0, 128, 0),
    MakePixel(0, 255, 0),     MakePixel(0, 128, 128),   MakePixel(0, 255, 255),
    MakePixel(128, 128, 0),   MakePixel(255, 255, 0),   MakePixel(192, 192, 192),
    MakePixel(255, 255, 255),
};

// The same sixteen colours as the graphics table in another order, so a code can't be carried
// between the two: black is 0 there and 8 here, while white is 15 in both.
const Palette kTextPalette = {
    MakePixel(128, 128, 128), MakePixel(0, 0, 128),     MakePixel(128, 0, 0),
    MakePixel(128, 0, 128),   MakePixel(0, 128, 0),     MakePixel(0, 128, 128),
    MakePixel(128, 128, 0),   MakePixel(192, 192, 192), MakePixel(0, 0, 0),
    MakePixel(0, 0, 255),     MakePixel(255, 0, 0),     MakePixel(255, 0, 255),
    MakePixel(0, 255, 0),     MakePixel(0, 255, 255),   MakePixel(255, 255, 0),
    MakePixel(255, 255, 255),
};

void FillPalettes(ScreenState& state) {
  state.graphicsPalette = kGraphicsPalette;
  state.textPalette = kTextPalette;
  // The mask keeps the index inside the table, so a code of 16 would select entry 0.
  state.backgroundRgb = state.graphicsPalette[state.backgroundColour & 15];
  state.foregroundRgb = state.graphicsPalette[state.foregroundColour & 15];
  state.fillRgb = state.graphicsPalette[15];
  state.textRgb = state.textPalette[15];
}

int MatchGraphicsColour(const ScreenState& state, Pixel pixel) {
  for (int code = 0; code < 16; ++code) {
    if (state.graphicsPalette[code] == pixel) return code;
  }
  return 16;
}

}  // namespace bomp::screen
