#include "screen/surface.h"

#include <algorithm>

namespace bomp::screen {
namespace {

PixelBox Intersect(PixelBox a, PixelBox b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

void FillRow(Pixel* row, int count, Pixel colour, RasterOp op) {
  if (op == RasterOp::Copy) {
    std::fill_n(row, count, colour);
    return;
  }
  for (int i = 0; i < count; ++i) row[i] = Combine(op, row[i], colour);
}

}  // namespace

RasterOp RasterOpFor(int drawingFunction) {
  switch (drawingFunction) {
    case kFunctionAnd: return RasterOp::And;
    case kFunctionOr: return RasterOp::Or;
    case kFunctionXor: return RasterOp::Xor;
    case kFunctionInvert: return RasterOp::Invert;
    default: return RasterOp::Copy;
  }
}

std::optional<SurfacePair> AcquireSurface(WindowData& window, const ScreenState& state) {
  if (window.backing.pixels.empty()) return std::nullopt;
  SurfacePair pair;
  pair.owner = &window;
  pair.backing = &window.backing;
  pair.clip = Intersect({state.view.left, state.view.top, state.view.right, state.view.bottom},
                        {0, 0, window.backing.width - 1, window.backing.height - 1});
  pair.offsetX = state.horizontalScroll * state.cellWidth;
  pair.offsetY = state.verticalScroll * state.cellHeight;
  if (state.sizeKind != kSizeMinimised && !window.shown.pixels.empty()) {
    pair.window = &window.shown;
    pair.windowClip = Intersect(pair.clip, {pair.offsetX, pair.offsetY,
                                            pair.offsetX + window.shown.width - 1,
                                            pair.offsetY + window.shown.height - 1});
  }
  return pair;
}

void ReleaseSurface(const SurfacePair& pair) {
  if (pair.window && pair.owner->window) pair.owner->window->Present(*pair.window);
}

void FillSpan(const SurfacePair& pair, int y, int x0, int x1, Pixel colour, RasterOp op) {
  if (x0 > x1) std::swap(x0, x1);
  FillBox(pair, {x0, y, x1, y}, colour, op);
}

void FillBox(const SurfacePair& pair, PixelBox box, Pixel colour, RasterOp op) {
  const PixelBox b = Intersect(box, pair.clip);
  if (b.empty()) return;
  const int width = b.right - b.left + 1;
  for (int y = b.top; y <= b.bottom; ++y) FillRow(pair.backing->row(y) + b.left, width, colour, op);
  if (!pair.window) return;
  const PixelBox w = Intersect(box, pair.windowClip);
  if (w.empty()) return;
  const int windowWidth = w.right - w.left + 1;
  for (int y = w.top; y <= w.bottom; ++y) {
    FillRow(pair.window->row(y - pair.offsetY) + (w.left - pair.offsetX), windowWidth, colour, op);
  }
}

}  // namespace bomp::screen
