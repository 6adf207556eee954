// The two colour tables of a window: the graphics palette (lines, boxes,
// scaled text, background, pixel read-back) and the text palette (cell text).
#pragma once

#include "screen/window_data.h"

namespace bomp::screen {

extern const Palette kGraphicsPalette;
extern const Palette kTextPalette;

// Fills both palettes of a new window's state and the colours derived from
// them (background, foreground, fill and text colour). The window image is
// true colour, so every table entry is shown exactly as it stands.
void FillPalettes(ScreenState& state);

// The first graphics-palette code whose colour equals `pixel`, or 16.
int MatchGraphicsColour(const ScreenState& state, Pixel pixel);

}  // namespace bomp::screen
