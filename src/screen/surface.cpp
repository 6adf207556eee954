#include "screen/surface.h"

#include <algorithm>

namespace bomp::screen {
namespace {

PixelBox Intersect(PixelBox a, PixelBox b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A run of one colour in blocks of eight pixels, the last block overlapping
// the one before it: few, predictable branches for the short runs of boxes.
void FillRun(Pixel* row, int count, Pixel colour) {
  if (count < 8) {
    for (int i = 0; i < count; ++i) row[i] = colour;
    return;
  }
  for (int i = 0; i + 8 <= count; i += 8) {
    for (int k = 0; k < 8; ++k) row[i + k] = colour;
  }
  for (int k = 0; k < 8; ++k) row[count - 8 + k] = colour;
}

void FillRow(Pixel* row, int count, Pixel colour, RasterOp op) {
  if (op == RasterOp::Copy) {
    FillRun(row, count, colour);
    return;
  }
  for (int i = 0; i < count; ++i) row[i] = Combine(op, row[i], colour);
}

template <RasterOp Op>
void CombineRow(Pixel* row, int count, Pixel colour) {
  if constexpr (Op == RasterOp::Copy) return FillRun(row, count, colour);
  for (int i = 0; i < count; ++i) row[i] = CombineAs<Op>(row[i], colour);
}

// One image's part of a framed box: `clip` in surface coordinates, the image
// pixel of surface (x, y) at (x - ox, y - oy).
template <RasterOp Op>
void PaintFramedBoxInto(Image& image, int ox, int oy, PixelBox clip, const FramedBox& box) {
  const std::int64_t top = std::max<std::int64_t>(box.top, clip.top);
  const std::int64_t bottom = std::min<std::int64_t>(box.bottom, clip.bottom);
  const std::int64_t left = std::max<std::int64_t>(box.left, clip.left);
  const std::int64_t right = std::min<std::int64_t>(box.right, clip.right);
  if (top > bottom || left > right) return;
  const bool leftEdge = box.left >= clip.left, rightEdge = box.right <= clip.right;
  const std::int64_t innerLeft = std::max(box.left + 1, left), innerRight = std::min(box.right - 1, right);
  for (int y = static_cast<int>(top); y <= bottom; ++y) {
    Pixel* row = image.row(y - oy);
    if (y == box.top || y == box.bottom) {
      if (box.drawFrame) CombineRow<Op>(row + (left - ox), static_cast<int>(right - left + 1), box.frame);
      continue;
    }
    if constexpr (Op == RasterOp::Copy) {
      // One run across the row, then the frame over its ends.
      if (box.fillInside && box.drawFrame) {
        FillRun(row + (left - ox), static_cast<int>(right - left + 1), box.inside);
        if (leftEdge) row[box.left - ox] = box.frame;
        if (rightEdge) row[box.right - ox] = box.frame;
        continue;
      }
    }
    if (box.fillInside && innerLeft <= innerRight) {
      CombineRow<Op>(row + (innerLeft - ox), static_cast<int>(innerRight - innerLeft + 1), box.inside);
    }
    if (box.drawFrame) {
      if (leftEdge) {
        Pixel& first = row[box.left - ox];
        first = CombineAs<Op>(first, box.frame);
      }
      if (rightEdge && box.right != box.left) {
        Pixel& last = row[box.right - ox];
        last = CombineAs<Op>(last, box.frame);
      }
    }
  }
}

template <RasterOp Op>
void PaintFramedBoxAs(const SurfacePair& pair, const FramedBox& box) {
  PaintFramedBoxInto<Op>(*pair.backing, 0, 0, pair.clip, box);
  if (pair.window) PaintFramedBoxInto<Op>(*pair.window, pair.offsetX, pair.offsetY, pair.windowClip, box);
}

}  // namespace

void PaintFramedBox(const SurfacePair& pair, const FramedBox& box, RasterOp op) {
  if (box.left > box.right || box.top > box.bottom) return;
  switch (op) {
    case RasterOp::Copy: return PaintFramedBoxAs<RasterOp::Copy>(pair, box);
    case RasterOp::And: return PaintFramedBoxAs<RasterOp::And>(pair, box);
    case RasterOp::Or: return PaintFramedBoxAs<RasterOp::Or>(pair, box);
    case RasterOp::Xor: return PaintFramedBoxAs<RasterOp::Xor>(pair, box);
    case RasterOp::Invert: return PaintFramedBoxAs<RasterOp::Invert>(pair, box);
  }
}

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

void ReleaseSurface(const SurfacePair& pair, PixelBox drawn) {
  if (!pair.window || !pair.owner->window) return;
  const PixelBox b = Intersect(drawn, pair.windowClip);
  platform::ImagePart part;
  if (!b.empty()) {
    part = {b.left - pair.offsetX, b.top - pair.offsetY, b.right - b.left + 1, b.bottom - b.top + 1};
  }
  pair.owner->window->PresentPart(*pair.window, part);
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
