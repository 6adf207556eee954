// The surface pair: the BackingBitmap and the window image of one window,
// drawn into together. Every graphics operation paints the same pixels, in
// surface coordinates, into both: the backing at (x, y), the window image at
// (x - offsetX, y - offsetY), where the offset is the scroll position in
// pixels. Both are clipped to the view rectangle. The window image may lag
// behind in parts that a covering draw left to the backing alone
// (lagging_parts.h): every draw asks WindowTakesDraw before it draws into it.
#pragma once

#include <optional>

#include "screen/window_data.h"

namespace bomp::screen {

// How a drawn colour combines with the pixel under it. Alpha stays 0xFF.
enum class RasterOp : std::uint8_t { Copy, And, Or, Xor, Invert };

template <RasterOp Op>
inline Pixel CombineAs(Pixel under, Pixel colour) {
  if constexpr (Op == RasterOp::Copy) return colour;
  if constexpr (Op == RasterOp::And) return (under & colour) | 0xFF000000u;
  if constexpr (Op == RasterOp::Or) return under | colour;
  if constexpr (Op == RasterOp::Xor) return (under ^ colour) | 0xFF000000u;
  if constexpr (Op == RasterOp::Invert) return ~under | 0xFF000000u;
}

inline Pixel Combine(RasterOp op, Pixel under, Pixel colour) {
  switch (op) {
    case RasterOp::Copy: return colour;
    case RasterOp::And: return (under & colour) | 0xFF000000u;
    case RasterOp::Or: return under | colour;
    case RasterOp::Xor: return (under ^ colour) | 0xFF000000u;
    case RasterOp::Invert: return ~under | 0xFF000000u;
  }
  return colour;
}

// The raster operation of a drawing function (Reset copies too; its caller
// draws in the background colour). -1 and unknown values copy.
RasterOp RasterOpFor(int drawingFunction);

struct SurfacePair {
  WindowData* owner = nullptr;
  Image* backing = nullptr;     // always present in an acquired pair
  Image* window = nullptr;      // null while the window is minimised
  int offsetX = 0, offsetY = 0; // window pixel = surface pixel - offset
  PixelBox clip;                // surface coordinates, view rectangle within the backing
  PixelBox windowClip;          // surface coordinates covered by the window image, within clip
};

// The pair for drawing into `window` with the view and scroll of `state`;
// empty when the window has no BackingBitmap (the caller raises error 7).
std::optional<SurfacePair> AcquireSurface(WindowData& window, const ScreenState& state);

// Ends drawing: the window is told that its image changed.
void ReleaseSurface(const SurfacePair& pair);
// Ends drawing that changed no pixel outside `drawn` (surface coordinates):
// the window is told which part of its image that is.
void ReleaseSurface(const SurfacePair& pair, PixelBox drawn);

// Row y, columns x0..x1 inclusive (in either order), clipped.
void FillSpan(const SurfacePair& pair, int y, int x0, int x1, Pixel colour, RasterOp op);

// Every pixel of `box`, clipped.
void FillBox(const SurfacePair& pair, PixelBox box, Pixel colour, RasterOp op);

// The box covering columns left..right and rows top..bottom with a one-pixel
// frame: the frame in `frame` (when drawFrame), the inside in `inside` (when
// fillInside); every pixel is combined once, in one pass over the rows.
struct FramedBox {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  Pixel frame = 0, inside = 0;
  bool drawFrame = true, fillInside = false;
};
void PaintFramedBox(const SurfacePair& pair, const FramedBox& box, RasterOp op);

}  // namespace bomp::screen
