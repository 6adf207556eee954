// TEMPORARY: stand-ins for the window routines that the screen's window
// module provides (the main window, target resolution, point mapping,
// clearing text rows, moving the cursor). Text drawing calls them through
// these names until that module is merged; then this file goes.
#pragma once

#include <cstdint>

#include "screen/window_data.h"

namespace bomp::screen::text_shim {

WindowData* MainWindow();
void SetMainWindow(WindowData* window);

// Target 0 is the main window. Raises 1000 (detail firstCheck) when there is
// none, 1002 (firstCheck + 1) for another target; nullptr after raising.
WindowData* ResolveTarget(std::int32_t target, std::uint32_t firstCheckDetail);

// Nearest integer, halfway values to the even neighbour; false when the
// value does not fit in a signed 32-bit integer.
bool MapPoint(float value, std::int32_t& pixel);

void ClearTextRows(WindowData& window, int first, int count);
void MoveTextCursor(WindowData& window, int column, int row);

}  // namespace bomp::screen::text_shim

namespace bomp::screen::text_shim {
// Shows the caret at the TextCursor when it is switched on and the window
// has the focus, else hides it.
void UpdateCaret(WindowData& window, bool visible);
}  // namespace bomp::screen::text_shim
