// Cell text: the text layer's 80 x 24 cells, written at the TextCursor and
// remembered in the CellBuffer. It is drawn on the window image only, never
// into the BackingBitmap, so pixel read-back does not see it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/window_data.h"

namespace bomp::screen {

// Operation numbers in error details.
constexpr std::uint32_t kSetTextCursorOperation = 0xB7;
constexpr std::uint32_t kBeginScreenPrintOperation = 0x52;
constexpr std::uint32_t kPrintStringItemOperation = 0x57;

// Moves the TextCursor and switches the caret. `given`: bit 0 column given,
// bit 1 row given, bit 2 caret switch given (0 hidden, 1 shown).
void SetTextCursor(std::int32_t target, std::int32_t column, std::int32_t row, std::int16_t caretSwitch,
                   std::int32_t given);

// Starts a print statement to the screen `target`.
void BeginScreenPrint(std::int32_t target);

// Prints the string on top of the string stack, then the separator:
// 0 a line end, 1 the next print zone of 14 columns, other values nothing.
void PrintStringItem(std::int32_t separator);

// Ends the print statement.
void EndScreenPrint();

// Writes bytes at the cursor: CR returns to column 0, LF goes down one row
// keeping the column, everything else fills cells, wrapping at the row's end
// and scrolling the TextWindow at its bottom.
void WriteCellText(WindowData& window, std::string_view bytes);
inline void WriteCellText(WindowData& window, const char* bytes, std::size_t length) {
  WriteCellText(window, std::string_view(bytes, length));
}

// Advances the cursor by n columns: past the last column to column 0 of the
// next row, past the TextWindow's last row by scrolling it up one row.
void LineFeed(WindowData& window, int n);

// The colour cells of a colour code and attribute are drawn in: attribute 4
// takes the bright half of the text palette (code + 8).
Pixel CellTextRgb(const ScreenState& state, std::uint8_t colour, std::uint8_t attribute);

// Draws `bytes` as cell text with the top-left of the first cell at (x, y)
// of `image`, transparent, one cell per byte (a Shift_JIS pair spans two).
void DrawCellBytes(Image& image, const ScreenState& state, int x, int y, std::string_view bytes, Pixel colour);

// Forgets the print statement under way (tests).
void ResetScreenPrint();

}  // namespace bomp::screen
