/*
 * Clears graphics and text in the two places they live: the BackingBitmap, which holds graphics
 * alone, and the window image, which also carries the text. ClearScreen checks its arguments, then
 * combines the three helpers according to the mode. Graphics are erased by filling both images,
 * text by copying the backing over it and resetting its cells.
 */
#include "screen/clear_screen.h"

#include <algorithm>
#include <limits>

#include "errors/raise.h"
#include "screen/lagging_parts.h"
#include "screen/operations.h"
#include "screen/screen_window.h"

namespace bomp::screen {

void ClearGraphics(WindowData& window) {
  ScreenState s = ReadState(window);
  const PixelBox view{s.view.left, s.view.top, s.view.right, s.view.bottom};
  if (!window.backing.pixels.empty()) {
    const PixelBox box{std::max(view.left, 0), std::max(view.top, 0),
                       std::min(view.right, window.backing.width - 1),
                       std::min(view.bottom, window.backing.height - 1)};
    for (int y = box.top; y <= box.bottom; ++y) {
      std::fill_n(window.backing.row(y) + box.left, box.right - box.left + 1, s.backgroundRgb);
    }
  }
  // The window is filled in its own coordinates, whatever its scroll position.
  SettleWindowImage(window);
  // Text inside the view is painted over here too, though its cells keep their bytes.
  if (s.sizeKind != kSizeMinimised && !window.shown.pixels.empty()) {
    const int right = std::min(view.right, window.shown.width - 1);
    const int left = std::max(view.left, 0);
    for (int y = std::max(view.top, 0); y <= std::min(view.bottom, window.shown.height - 1); ++y) {
      if (left <= right) std::fill_n(window.shown.row(y) + left, right - left + 1, s.backgroundRgb);
    }
  }
  PresentWindow(window);
}

void ClearTextRows(WindowData& window, int first, int count) {
  const ScreenState& s = window.state;
  // The range is cut to the screen's rows: first -1 with count 3 gives rows 0 and 1.
  const int begin = std::max(first, 0), end = std::min(first + count, s.rows);
  if (begin >= end) return;
  // Reaches past both sides of the image at any width; half the maximum leaves room for adding
  // offsets without overflow.
  constexpr int kWide = std::numeric_limits<int>::max() / 2;
  RestoreFromBacking(window, {-kWide, begin * s.cellHeight, kWide, end * s.cellHeight - 1});
  if (window.cells) {
    for (int r = begin; r < end; ++r) ResetCellRow((*window.cells)[r], s.textColour, s.textAttribute);
  }
  PresentWindow(window);
}

// Does no range check, so callers must pass a valid cell. The whole state is written back from a
// copy.
void MoveTextCursor(WindowData& window, int column, int row) {
  ScreenState s = ReadState(window);
  if (s.caretShown) HideCaret(window);
  s.cursorColumn = column;
  s.cursorRow = row;
  WriteState(window, s);
  if (s.caretShown && s.hasFocus) UpdateCaret(window);
}

void ClearScreen(std::int32_t target, std::int16_t mode) {
  // The unsigned cast rejects negative modes as well: -1 becomes 65535.
  if (static_cast<std::uint16_t>(mode) > 5) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(op::kClearScreen, 1));
    return;
  }
  WindowData* window = ResolveTarget(target, errors::Detail(op::kClearScreen, 2));
  if (!window) return;
  const ScreenState s = ReadState(*window);
  const int top = s.textWindowTop, below = s.textWindowTop + s.textWindowRows;
  switch (mode) {
    case 0:
      MoveTextCursor(*window, 0, top);
      ClearTextRows(*window, 0, s.rows);
      ClearGraphics(*window);
      break;
    case 1:
      MoveTextCursor(*window, 0, top);
      if (s.textWindowRows > 0) ClearTextRows(*window, top, s.textWindowRows);
      break;
    case 2:
      // With no rows above the TextWindow, the cursor stays put too.
      if (top > 0) {
        ClearTextRows(*window, 0, top);
        MoveTextCursor(*window, 0, 0);
      }
      break;
    case 3:
      if (below < s.rows) {
        ClearTextRows(*window, below, s.rows - below);
        MoveTextCursor(*window, 0, below);
      }
      break;
    case 4:
      MoveTextCursor(*window, 0, top);
      ClearTextRows(*window, 0, s.rows);
      break;
    case 5:
      ClearGraphics(*window);
      Repaint(*window);
      break;
  }
}

}  // namespace bomp::screen
