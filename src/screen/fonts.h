// The two faces the screen draws text with, a Mincho face for scaled text and
// a fixed-pitch Gothic face for the cells of the text layer, come from the
// platform (platform/glyphs.h) with their metrics.
#pragma once

#include "platform/glyphs.h"

namespace bomp::screen {

using platform::Font;
using platform::FontRole;
using platform::GetFont;
using platform::LoadFonts;

// Closes both faces and forgets the glyph cache (tests that switch fonts).
void UnloadFonts();

}  // namespace bomp::screen
