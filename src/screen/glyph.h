// Glyph images: one character of a face rasterised without anti-aliasing
// into its character box, kept as runs of set pixels per row. Images are
// cached per face, character and box size, so text drawn again (a countdown
// redrawn every tick) costs only the copying of its runs.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/fonts.h"

namespace bomp::screen {

// Set pixels [x0, x1) of row y of a character box.
struct GlyphSpan {
  std::int32_t y, x0, x1;
};

struct GlyphImage {
  int width = 0;   // of the character box
  int height = 0;
  std::vector<GlyphSpan> spans;  // within the box: 0 <= y < height, 0 <= x0 < x1 <= width
  // The box around every set pixel, inclusive; empty (right < left) without any.
  int inkLeft = 0, inkTop = 0, inkRight = -1, inkBottom = -1;
};

// Largest character box side; larger requests are held to it.
constexpr int kMaxGlyphBox = 4096;

// The image of `code` in a box `halfWidth` wide (twice that when `wide`)
// and `height` high: the face's full height fitted to the box height, its
// half-width advance to `halfWidth`, the glyph's pen origin at the box's
// left edge and its baseline at the scaled ascent below the box's top. Ink
// outside the box is cut off. A code the face lacks gives an empty image.
// The reference holds until the next call (the cache may start afresh).
const GlyphImage& GetGlyph(const Font& font, char32_t code, int halfWidth, int height, bool wide);

// Drops every cached image.
void ForgetGlyphs();

}  // namespace bomp::screen
