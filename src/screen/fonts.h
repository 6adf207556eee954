// The two faces the screen draws text with: a Mincho face for scaled text
// and a fixed-pitch Gothic face for the cells of the text layer. Both are
// found through fontconfig and opened with FreeType once per process.
//
// Environment:
//   BOMP_SCALED_FONT  path of a font file to use for scaled text
//   BOMP_CELL_FONT    path of a font file to use for cell text
// A set variable that names no usable font is a start-up failure, as is the
// lack of any suitable installed face.
#pragma once

#include <string>

struct FT_FaceRec_;

namespace bomp::screen {

// An opened face and the metrics that fit it to a character box: the full
// height (ascent plus descent, the way a fixed-pitch font of a given cell
// height is sized) and the advance of a half-width character.
struct Font {
  FT_FaceRec_* face = nullptr;
  int id = 0;                 // distinguishes the faces in the glyph cache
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

// Closes both faces and forgets the glyph cache (tests that switch fonts).
void UnloadFonts();

}  // namespace bomp::screen
