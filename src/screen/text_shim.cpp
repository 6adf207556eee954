// TEMPORARY stand-ins; see text_shim.h.
#include "screen/text_shim.h"

#include <algorithm>
#include <cmath>

#include "frame/errors.h"

namespace bomp::screen::text_shim {
namespace {
// Not owned: nothing here deletes it, and it stays null until SetMainWindow is called.
WindowData* g_main = nullptr;
}

WindowData* MainWindow() { return g_main; }
void SetMainWindow(WindowData* window) { g_main = window; }

// The null test applies to target 0 alone, so any other target raises 1002 even when there is no
// main window.
WindowData* ResolveTarget(std::int32_t target, std::uint32_t firstCheckDetail) {
  if (target == 0 && !g_main) {
    frame::RaiseRuntimeError(1000, firstCheckDetail);
    return nullptr;
  }
  if (target != 0) {
    frame::RaiseRuntimeError(1002, firstCheckDetail + 1);
    return nullptr;
  }
  return g_main;
}

bool MapPoint(float value, std::int32_t& pixel) {
  double rounded = std::nearbyint(static_cast<double>(value));
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too;
  // pixel is then left unchanged.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
  pixel = static_cast<std::int32_t>(rounded);
  return true;
}

// Erases text by copying the graphics layer back over the rows in the window image, then blanks
// their cells. With first 3, vertical scroll 1 and 18-pixel cells, clearing starts at window row
// 36, which is backing row 54.
void ClearTextRows(WindowData& window, int first, int count) {
  const ScreenState& s = window.state;
  if (s.sizeKind != kSizeMinimised) {
    int top = (first - s.verticalScroll) * s.cellHeight;
    for (int y = std::max(top, 0); y < std::min(top + count * s.cellHeight, window.shown.height); ++y) {
      int sy = y + s.verticalScroll * s.cellHeight;
      for (int x = 0; x < window.shown.width; ++x) {
        int sx = x + s.horizontalScroll * s.cellWidth;
        // A window larger than the backing shows the background colour beyond its edge.
        window.shown.at(x, y) = window.backing.contains(sx, sy) ? window.backing.at(sx, sy) : s.backgroundRgb;
      }
    }
  }
  // The cells are blanked even while minimised, so the old text does not return with a later
  // repaint from them.
  if (!window.cells) return;
  for (int r = first; r < first + count && r < kRows; ++r) {
    if (r < 0) continue;
    CellRow& row = (*window.cells)[r];
    row.bytes.fill(' ');
    row.colours.fill(static_cast<std::uint8_t>(s.textColour));
    row.attributes.fill(static_cast<std::uint8_t>(s.textAttribute));
    row.doubleByte.fill(0);
  }
}

void MoveTextCursor(WindowData& window, int column, int row) {
  window.state.cursorColumn = column;
  window.state.cursorRow = row;
}

}  // namespace bomp::screen::text_shim

namespace bomp::screen::text_shim {
// Subtracting the scroll turns the cursor's cell into window pixels: column 5 at scroll 2 with
// 8-pixel cells gives x 24.
void UpdateCaret(WindowData& window, bool visible) {
  if (!window.window) return;
  const ScreenState& s = window.state;
  window.window->SetCaret(visible && s.caretShown && s.hasFocus,
                          (s.cursorColumn - s.horizontalScroll) * s.cellWidth,
                          (s.cursorRow - s.verticalScroll) * s.cellHeight, 2, s.cellHeight);
}
}  // namespace bomp::screen::text_shim
