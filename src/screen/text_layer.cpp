/*
 * Cuts each row of the cell grid that reaches the target into runs of equal colour and attribute,
 * and passes each run's bytes to DrawCellBytes with the one colour CellTextRgb gives.
 */
#include "screen/text_layer.h"

#include <algorithm>
#include <string_view>

#include "screen/cell_text.h"

namespace bomp::screen {

void DrawTextLayer(const WindowData& window, Image& target, int originX, int originY) {
  if (!window.cells) return;
  const ScreenState& s = window.state;
  const int columns = std::min(s.columns, kCellRecordColumns);
  for (int r = std::max(s.verticalScroll, 0); r < s.rows && r < kRows; ++r) {
    const int y = originY + (r - s.verticalScroll) * s.cellHeight;
    // Skips only rows wholly outside the target; a partly visible row is still drawn.
    if (y >= target.height || y + s.cellHeight <= 0) continue;
    const CellRow& row = (*window.cells)[r];
    // Runs of cells of one colour and attribute, each in its own colour.
    for (int start = 0; start < columns;) {
      int end = start + 1;
      while (end < columns && row.colours[end] == row.colours[start] && row.attributes[end] == row.attributes[start])
        ++end;
      std::string_view bytes(reinterpret_cast<const char*>(row.bytes.data()) + start,
                             static_cast<std::size_t>(end - start));
      // Colours 7 7 7 4 give runs at columns 0 and 3; with 8-pixel cells the second starts at
      // originX + 24.
      DrawCellBytes(target, s, originX + start * s.cellWidth, y, bytes,
                    CellTextRgb(s, row.colours[start], row.attributes[start]));
      start = end;
    }
  }
}

}  // namespace bomp::screen
