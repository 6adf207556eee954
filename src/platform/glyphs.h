// Glyphs from real fonts: the two faces the screen draws text with (a Mincho
// face for scaled text, a fixed-pitch Gothic face for the cells of the text
// layer), their metrics, and monochrome bitmaps of their characters. The
// screen turns the bitmaps into its own glyph images and draws them.
//
// Each build finds its fonts its own way (font_lookup.h); all rasterise with
// FreeType, opened once per process.
#pragma once

#include <string>
#include <vector>

namespace bomp::platform {

// An opened face and the metrics that fit it to a character box: the full
// height (ascent plus descent, the way a fixed-pitch font of a given cell
// height is sized) and the advance of a half-width character.
struct Font {
  int id = 0;                 // distinguishes the faces (1 scaled, 2 cell)
  std::string path;
  std::string family;
  int ascent = 0;             // font units above the baseline
  int descent = 0;            // font units below it (positive)
  int halfAdvance = 0;        // font units of a half-width character
};

enum class FontRole { kScaled, kCell };

// Finds and opens both faces. On failure returns false with `problem`
// naming the font that is missing and the package that brings it. Safe to
// call again: faces already open are kept.
bool LoadFonts(std::string& problem);

// The face for a role, opening the faces first when needed; nullptr when no
// usable face exists.
const Font* GetFont(FontRole role);

// Closes both faces (tests that switch fonts).
void UnloadFonts();

// One bit a pixel, rows of `pitch` bytes from the top, the leftmost pixel in
// the highest bit.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int pitch = 0;
  std::vector<unsigned char> bits;
  bool Set(int x, int y) const {
    return bits[static_cast<std::size_t>(y) * pitch + (x >> 3)] & (0x80 >> (x & 7));
  }
};

// Rasterises `code` without anti-aliasing into a box `width` × `height`:
// the face's full height fitted to the box height, its half-width advance
// to `halfWidth`, the glyph's pen origin at the box's left edge and its
// baseline at the scaled ascent below the box's top. Ink outside the box is
// cut off. A code the face lacks, or an empty box, leaves no pixel set.
GlyphBitmap RasteriseGlyph(const Font& font, char32_t code, int halfWidth, int width, int height);

}  // namespace bomp::platform
