// Clearing the screen and its text rows, and moving the text cursor.
#pragma once

#include <cstdint>

#include "screen/window_data.h"

namespace bomp::screen {

// Mode 0: cursor home, text layer blank, graphics cleared to the background
// (the LastPoint, the colours and the TextWindow stay). 1: cursor to the
// TextWindow's top, its rows cleared. 2: the rows above the TextWindow
// cleared, cursor (0, 0). 3: the rows below it cleared, cursor to the first
// of them. 4: cursor to the TextWindow's top, all text rows cleared.
// 5: graphics cleared and the window repainted at once.
// Errors 5 (mode above 5), 1000, 1002.
void ClearScreen(std::int32_t target, std::int16_t mode);

// Fills the view rectangle with the background colour in the BackingBitmap
// and on the window.
void ClearGraphics(WindowData& window);

// Erases `count` text rows from `first` on: the graphics show again on the
// window where they were, and their cells become spaces of the current text
// colour and attribute.
void ClearTextRows(WindowData& window, int first, int count);

// Moves the text cursor, and the caret with it when it is shown.
void MoveTextCursor(WindowData& window, int column, int row);

}  // namespace bomp::screen
