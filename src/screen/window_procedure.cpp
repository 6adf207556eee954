// What the main window does on a size change, a scroll and a change of focus
// (the frame dispatches the window's events to these).
#include <algorithm>

#include "screen/screen_window.h"

namespace bomp::screen {
namespace {

using platform::Event;
using platform::ScrollAction;

struct Axis {
  int cells;        // columns or rows of the text grid
  int cell;         // cell width or height in pixels
  int client;       // client width or height
  int full;         // width or height of the window rectangle
  int outer;        // width or height of the client area and the bars shown
  std::int32_t* position;
};

Axis AxisOf(WindowData& window, bool vertical) {
  ScreenState& s = window.state;
  if (vertical) {
    const int client = s.client.bottom - s.client.top, full = s.window.bottom - s.window.top;
    return {s.rows, s.cellHeight, client, full,
            window.outerHeight >= 0 ? std::max(window.outerHeight, client) : full, &s.verticalScroll};
  }
  const int client = s.client.right - s.client.left, full = s.window.right - s.window.left;
  return {s.columns, s.cellWidth, client, full,
          window.outerWidth >= 0 ? std::max(window.outerWidth, client) : full, &s.horizontalScroll};
}

int Visible(const Axis& a) { return a.cell > 0 ? a.client / a.cell : a.cells; }
int Hidden(const Axis& a) { return a.cells - Visible(a); }

// The bar's range is 0 .. hidden - 1 once the window's outer size is more
// than one cell smaller than the whole surface; otherwise 0 .. 0 and the bar
// is hidden. (The client size would count the other bar's room too.)
int RangeMax(const Axis& a) { return a.full - a.outer > a.cell ? std::max(Hidden(a) - 1, 0) : 0; }

void ApplyScrollBars(WindowData& window) {
  ScreenState& s = window.state;
  const Axis h = AxisOf(window, false), v = AxisOf(window, true);
  platform::ScrollBars bars;
  bars.horizontalMax = RangeMax(h);
  bars.horizontalPosition = s.horizontalScroll;
  bars.horizontalPage = Visible(h);
  bars.verticalMax = RangeMax(v);
  bars.verticalPosition = s.verticalScroll;
  bars.verticalPage = Visible(v);
  if (window.window) window.window->SetScrollBars(bars);
}

}  // namespace

void TakeFocus(WindowData& window, bool focused) {
  window.state.hasFocus = focused ? 1 : 0;
  UpdateCaret(window);
}

void ChangeSize(WindowData& window, SizeKind kind, platform::Size client, platform::Size outer) {
  ScreenState& s = window.state;
  s.sizeKind = kind;
  if (kind == kSizeMinimised) return;
  s.client = {0, 0, std::max(client.width, 0), std::max(client.height, 0)};
  window.outerWidth = std::max(outer.width, s.client.right);
  window.outerHeight = std::max(outer.height, s.client.bottom);
  for (bool vertical : {true, false}) {
    const Axis a = AxisOf(window, vertical);
    const int hidden = Hidden(a);
    if (*a.position >= hidden) *a.position = std::max(hidden - 1, 0);
  }
  ApplyScrollBars(window);
  Repaint(window);
}

void ScrollView(WindowData& window, platform::ScrollAxis axis, ScrollAction action, int thumbPosition) {
  const Axis a = AxisOf(window, axis == platform::ScrollAxis::Vertical);
  const int position = *a.position;
  int next = position;
  switch (action) {
    case ScrollAction::LineBack: next = position - 1; break;
    case ScrollAction::LineForward: next = position + 1; break;
    case ScrollAction::PageBack: next = position - Visible(a); break;
    case ScrollAction::PageForward: next = position + Visible(a); break;
    case ScrollAction::Thumb:
      *a.position = std::clamp(thumbPosition, 0, RangeMax(a));
      ApplyScrollBars(window);
      Repaint(window);
      return;
  }
  *a.position = std::clamp(next, 0, std::max(a.cells - Visible(a) - 1, 0));
  ApplyScrollBars(window);
  if (*a.position != position) Repaint(window);
}

}  // namespace bomp::screen
