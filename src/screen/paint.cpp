// Painting the window image from the BackingBitmap and the text layer.
#include <algorithm>

#include "screen/lagging_parts.h"
#include "screen/screen_window.h"
#include "screen/text_layer.h"

namespace bomp::screen {
namespace {

// Window image row `y`, columns x0..x1, from the backing (scrolled by the
// offset), the background where the backing ends.
void CopyBackingRow(WindowData& window, int offsetX, int offsetY, int y, int x0, int x1) {
  Pixel* out = window.shown.row(y) + x0;
  int count = x1 - x0 + 1;
  const Image& backing = window.backing;
  const int sx = x0 + offsetX, sy = y + offsetY;
  // The source row and first column are checked before any copy; when either lies outside the
  // backing, the whole span becomes background.
  if (sy >= 0 && sy < backing.height && sx >= 0 && sx < backing.width) {
    // For a backing 640 wide, offsetX 600 and columns 0..99, sx is 600, so 40 pixels are copied
    // and the remaining 60 are filled with background.
    const int taken = std::min(count, backing.width - sx);
    std::copy_n(backing.row(sy) + sx, taken, out);
    out += taken;
    count -= taken;
  }
  std::fill_n(out, count, window.state.backgroundRgb);
}

}  // namespace

void Repaint(WindowData& window) {
  const ScreenState& s = window.state;
  if (s.sizeKind == kSizeMinimised) return;
  const int width = std::max(0, s.client.right - s.client.left);
  const int height = std::max(0, s.client.bottom - s.client.top);
  // The image is allocated again only when the client size has changed; otherwise its pixels are
  // overwritten in place.
  if (window.shown.width != width || window.shown.height != height) {
    window.shown = Image(width, height, s.backgroundRgb);
  }
  const int offsetX = s.horizontalScroll * s.cellWidth, offsetY = s.verticalScroll * s.cellHeight;
  ForgetLaggingParts(window);  // every pixel is made anew
  for (int y = 0; y < height; ++y) CopyBackingRow(window, offsetX, offsetY, y, 0, width - 1);
  // The text has to follow the row copies, which overwrite every pixel of the image.
  DrawTextLayer(window, window.shown, -offsetX, 0);
  PresentWindow(window);
  UpdateCaret(window);
}

void RestoreFromBacking(WindowData& window, PixelBox box) {
  const ScreenState& s = window.state;
  if (s.sizeKind == kSizeMinimised || window.shown.pixels.empty()) return;
  const int offsetX = s.horizontalScroll * s.cellWidth, offsetY = s.verticalScroll * s.cellHeight;
  // The box is inclusive and in surface coordinates. With offsetX 160, a box of columns 100..200
  // becomes -60..40 and is held to window columns 0..40.
  const int x0 = std::max(box.left - offsetX, 0);
  const int x1 = std::min(box.right - offsetX, window.shown.width - 1);
  const int y0 = std::max(box.top - offsetY, 0);
  const int y1 = std::min(box.bottom - offsetY, window.shown.height - 1);
  // An empty column range must stop here, because CopyBackingRow would get a count of zero or
  // less; an empty row range simply runs no loop.
  if (x0 > x1) return;
  for (int y = y0; y <= y1; ++y) CopyBackingRow(window, offsetX, offsetY, y, x0, x1);
}

void PresentWindow(WindowData& window) {
  if (window.window && window.state.sizeKind != kSizeMinimised) {
    window.window->Present(window.shown);
  }
}

}  // namespace bomp::screen
