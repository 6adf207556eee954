#include "screen/surface.h"

#include <algorithm>

#include "screen/lagging_parts.h"

namespace bomp::screen {
namespace {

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

// Every pixel of a rectangle of `height` rows of `width` pixels, `stride`
// pixels apart, set to `colour`: each row in blocks of eight pixels as
// FillRun, which the compiler turns into whole vector stores; on x86-64 ELF
// systems a second build for AVX2 (one store a block) is picked at load time
// where the processor has it.
#if defined(__x86_64__) && defined(__ELF__) && !defined(__SANITIZE_ADDRESS__)
[[gnu::target_clones("avx2", "default")]]
#endif
void FillRect(Pixel* first, std::ptrdiff_t stride, int width, int height, Pixel colour) {
  if (width < 8) {
    for (int y = 0; y < height; ++y, first += stride) {
      for (int x = 0; x < width; ++x) first[x] = colour;
    }
    return;
  }
  for (int y = 0; y < height; ++y, first += stride) {
    for (int x = 0; x + 8 <= width; x += 8) {
      for (int k = 0; k < 8; ++k) first[x + k] = colour;
    }
    for (int k = 0; k < 8; ++k) first[width - 8 + k] = colour;
  }
}

template <RasterOp Op>
void CombineRect(Pixel* first, std::ptrdiff_t stride, int width, int height, Pixel colour) {
  if (width <= 0 || height <= 0) return;
  if constexpr (Op == RasterOp::Copy) {
    FillRect(first, stride, width, height, colour);
  } else {
    for (int y = 0; y < height; ++y, first += stride) CombineRow<Op>(first, width, colour);
  }
}

// One image's part of a framed box: `clip` in surface coordinates, the image
// pixel of surface (x, y) at (x - ox, y - oy). The inside is one rectangle,
// the frame its top and bottom rows and its left and right columns between
// them, each part clipped, so every pixel is combined once.
template <RasterOp Op>
void PaintFramedBoxInto(Image& image, int ox, int oy, PixelBox clip, const FramedBox& box) {
  const std::int64_t top = std::max<std::int64_t>(box.top, clip.top);
  const std::int64_t bottom = std::min<std::int64_t>(box.bottom, clip.bottom);
  const std::int64_t left = std::max<std::int64_t>(box.left, clip.left);
  const std::int64_t right = std::min<std::int64_t>(box.right, clip.right);
  if (top > bottom || left > right) return;
  const std::ptrdiff_t stride = image.width;
  auto at = [&](std::int64_t x, std::int64_t y) {
    return image.pixels.data() + (y - oy) * stride + (x - ox);
  };
  if constexpr (Op == RasterOp::Copy) {
    if (box.drawFrame && box.fillInside && box.frame == box.inside) {
      // Frame and inside of one colour: one rectangle.
      CombineRect<Op>(at(left, top), stride, static_cast<int>(right - left + 1),
                      static_cast<int>(bottom - top + 1), box.inside);
      return;
    }
  }
  // The rows strictly between the top and bottom rows, within the clip.
  const std::int64_t innerTop = std::max(box.top + 1, top), innerBottom = std::min(box.bottom - 1, bottom);
  const int innerRows = static_cast<int>(std::max<std::int64_t>(innerBottom - innerTop + 1, 0));
  if (box.fillInside) {
    const std::int64_t innerLeft = std::max(box.left + 1, left), innerRight = std::min(box.right - 1, right);
    if (innerLeft <= innerRight && innerRows > 0) {
      CombineRect<Op>(at(innerLeft, innerTop), stride, static_cast<int>(innerRight - innerLeft + 1),
                      innerRows, box.inside);
    }
  }
  if (!box.drawFrame) return;
  const int span = static_cast<int>(right - left + 1);
  const Pixel frame = box.frame;  // a local: the stores below cannot change it
  if (box.top >= top) CombineRow<Op>(at(left, box.top), span, frame);
  if (box.bottom != box.top && box.bottom <= bottom) CombineRow<Op>(at(left, box.bottom), span, frame);
  if (innerRows == 0) return;
  auto column = [&](std::int64_t x) {
    Pixel* p = at(x, innerTop);
    for (int i = 0; i < innerRows; ++i, p += stride) *p = CombineAs<Op>(*p, frame);
  };
  if (box.left >= clip.left) column(box.left);
  if (box.right != box.left && box.right <= clip.right) column(box.right);
}

// The box's pixels within the clip.
PixelBox ClippedBox(const FramedBox& box, const PixelBox& clip) {
  return {static_cast<int>(std::max<std::int64_t>(box.left, clip.left)),
          static_cast<int>(std::max<std::int64_t>(box.top, clip.top)),
          static_cast<int>(std::min<std::int64_t>(box.right, clip.right)),
          static_cast<int>(std::min<std::int64_t>(box.bottom, clip.bottom))};
}

template <RasterOp Op>
void PaintFramedBoxAs(const SurfacePair& pair, const FramedBox& box) {
  // Asked before the backing changes: a part brought up to date is copied
  // from the backing as it stands.
  const bool covers = Op == RasterOp::Copy && box.drawFrame && box.fillInside;
  const bool window = WindowTakesDraw(pair, ClippedBox(box, pair.windowClip), covers);
  PaintFramedBoxInto<Op>(*pair.backing, 0, 0, pair.clip, box);
  if (window) PaintFramedBoxInto<Op>(*pair.window, pair.offsetX, pair.offsetY, pair.windowClip, box);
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
  const PixelBox w = Intersect(box, pair.windowClip);
  const bool window = WindowTakesDraw(pair, w, op == RasterOp::Copy);  // before the backing changes
  const int width = b.right - b.left + 1;
  for (int y = b.top; y <= b.bottom; ++y) FillRow(pair.backing->row(y) + b.left, width, colour, op);
  if (!window) return;
  const int windowWidth = w.right - w.left + 1;
  for (int y = w.top; y <= w.bottom; ++y) {
    FillRow(pair.window->row(y - pair.offsetY) + (w.left - pair.offsetX), windowWidth, colour, op);
  }
}

}  // namespace bomp::screen
