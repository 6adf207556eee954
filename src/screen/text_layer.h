// Drawing the text layer (the CellBuffer) over a picture of the graphics.
#pragma once

#include "screen/window_data.h"

namespace bomp::screen {

// Draws every row of the text layer from the vertical scroll position on,
// as runs of cells of equal colour and attribute with a transparent
// background, the cell (column c, row r) at (originX + c * cellWidth,
// originY + (r - verticalScroll) * cellHeight) of `target`, clipped to it.
void DrawTextLayer(const WindowData& window, Image& target, int originX, int originY);

}  // namespace bomp::screen
