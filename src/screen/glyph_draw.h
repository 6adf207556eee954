// Putting glyph images onto a pixel image: straight, or turned about an
// anchor point, every pixel either the text colour or untouched. All
// drawing is clipped to the image.
#pragma once

#include <optional>

#include "platform/image.h"
#include "screen/glyph.h"

namespace bomp::screen {

using platform::Image;
using platform::Pixel;

// The part of an image that drawing may change: columns [x0, x1), rows
// [y0, y1) (held to the image by every function here).
struct ClipRect {
  int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
};

// Fills columns [x0, x1) of rows [y0, y1).
void FillImageRect(Image& image, int x0, int y0, int x1, int y1, Pixel colour, ClipRect clip = {});

// Draws the glyph's set pixels with the top-left of its box at (x, y).
void DrawGlyph(Image& image, const GlyphImage& glyph, int x, int y, Pixel colour, ClipRect clip = {});

// A turn of the baseline counter-clockwise (as seen on the screen) by a
// whole number of tenths of a degree, about an anchor pixel corner.
struct TextTurn {
  int anchorX = 0, anchorY = 0;
  double cos = 1.0, sin = 0.0;
  static TextTurn Make(int anchorX, int anchorY, int tenthsOfDegree);
};

// Draws a glyph whose box, before the turn, has its top-left at
// (anchorX + penOffset, anchorY): the glyph's set pixels in `colour` and,
// when `box` is given, the rest of its box in that colour.
void DrawTurnedGlyph(Image& image, const GlyphImage& glyph, int penOffset, const TextTurn& turn,
                     Pixel colour, std::optional<Pixel> box, ClipRect clip = {});

}  // namespace bomp::screen
