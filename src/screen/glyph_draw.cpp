#include "screen/glyph_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bomp::screen {

namespace {
ClipRect Within(const Image& image, ClipRect clip) {
  return {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, image.width), std::min(clip.y1, image.height)};
}
// A run of one colour as glyph spans are, mostly a few pixels long: in blocks
// of four pixels, the last block overlapping the one before it, so that a
// short run costs a store or two instead of a vector loop with its lead-in.
void FillShortRun(Pixel* row, int count, Pixel colour) {
  if (count < 4) {
    for (int i = 0; i < count; ++i) row[i] = colour;
    return;
  }
  for (int i = 0; i + 4 <= count; i += 4) {
    for (int k = 0; k < 4; ++k) row[i + k] = colour;
  }
  for (int k = 0; k < 4; ++k) row[count - 4 + k] = colour;
}

}  // namespace

void FillImageRect(Image& image, int x0, int y0, int x1, int y1, Pixel colour, ClipRect clip) {
  clip = Within(image, clip);
  x0 = std::max(x0, clip.x0);
  y0 = std::max(y0, clip.y0);
  x1 = std::min(x1, clip.x1);
  y1 = std::min(y1, clip.y1);
  for (int y = y0; y < y1; ++y) std::fill(image.row(y) + x0, image.row(y) + std::max(x0, x1), colour);
}

void DrawGlyph(Image& image, const GlyphImage& glyph, int x, int y, Pixel colour, ClipRect clip) {
  clip = Within(image, clip);
  if (x >= clip.x1 || y >= clip.y1 || x + glyph.width <= clip.x0 || y + glyph.height <= clip.y0) return;
  if (x >= clip.x0 && y >= clip.y0 && x + glyph.width <= clip.x1 && y + glyph.height <= clip.y1) {
    // The whole box inside the clip: its spans, which lie within it, need no clipping.
    Pixel* const origin = image.row(y) + x;
    const std::ptrdiff_t stride = image.width;
    for (const GlyphSpan& span : glyph.spans) {
      FillShortRun(origin + span.y * stride + span.x0, span.x1 - span.x0, colour);
    }
    return;
  }
  for (const GlyphSpan& span : glyph.spans) {
    int row = y + span.y;
    if (row < clip.y0 || row >= clip.y1) continue;
    int from = std::max(x + span.x0, clip.x0);
    int to = std::min(x + span.x1, clip.x1);
    if (from < to) FillShortRun(image.row(row) + from, to - from, colour);
  }
}

TextTurn TextTurn::Make(int anchorX, int anchorY, int tenthsOfDegree) {
  TextTurn turn;
  turn.anchorX = anchorX;
  turn.anchorY = anchorY;
  int tenths = ((tenthsOfDegree % 3600) + 3600) % 3600;
  // Quarter turns exactly, so that turned boxes land on whole pixels.
  switch (tenths) {
    case 0: turn.cos = 1, turn.sin = 0; break;
    case 900: turn.cos = 0, turn.sin = 1; break;
    case 1800: turn.cos = -1, turn.sin = 0; break;
    case 2700: turn.cos = 0, turn.sin = -1; break;
    default: {
      double radians = tenths * 3.14159265358979323846 / 1800.0;
      turn.cos = std::cos(radians);
      turn.sin = std::sin(radians);
    }
  }
  return turn;
}

void DrawTurnedGlyph(Image& image, const GlyphImage& glyph, int penOffset, const TextTurn& turn,
                     Pixel colour, std::optional<Pixel> box, ClipRect clip) {
  clip = Within(image, clip);
  const int w = glyph.width, h = glyph.height;
  if (w <= 0 || h <= 0) return;
  // A point (u, v) of the unturned text (u along the baseline, v down from
  // the top) lies on the screen at anchor + (u cos + v sin, -u sin + v cos).
  auto toScreenX = [&](double u, double v) { return turn.anchorX + u * turn.cos + v * turn.sin; };
  auto toScreenY = [&](double u, double v) { return turn.anchorY - u * turn.sin + v * turn.cos; };
  const double u0 = penOffset, u1 = penOffset + w;
  double xs[4] = {toScreenX(u0, 0), toScreenX(u1, 0), toScreenX(u0, h), toScreenX(u1, h)};
  double ys[4] = {toScreenY(u0, 0), toScreenY(u1, 0), toScreenY(u0, h), toScreenY(u1, h)};
  // The turned box's bounds, held to the clip before they become ints.
  auto hold = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); };
  int left = hold(std::floor(*std::min_element(xs, xs + 4)), clip.x0, clip.x1);
  int right = hold(std::ceil(*std::max_element(xs, xs + 4)), clip.x0, clip.x1);
  int top = hold(std::floor(*std::min_element(ys, ys + 4)), clip.y0, clip.y1);
  int bottom = hold(std::ceil(*std::max_element(ys, ys + 4)), clip.y0, clip.y1);
  if (left >= right || top >= bottom) return;

  std::vector<unsigned char> set(static_cast<std::size_t>(w) * h, 0);
  for (const GlyphSpan& span : glyph.spans)
    std::fill(set.begin() + static_cast<std::ptrdiff_t>(span.y) * w + span.x0,
              set.begin() + static_cast<std::ptrdiff_t>(span.y) * w + span.x1, 1);
  // Each screen pixel takes the glyph pixel under its centre.
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      double dx = x + 0.5 - turn.anchorX, dy = y + 0.5 - turn.anchorY;
      double u = dx * turn.cos - dy * turn.sin - penOffset;
      double v = dx * turn.sin + dy * turn.cos;
      int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
      if (i < 0 || j < 0 || i >= w || j >= h) continue;
      if (set[static_cast<std::size_t>(j) * w + i])
        image.at(x, y) = colour;
      else if (box)
        image.at(x, y) = *box;
    }
  }
}

}  // namespace bomp::screen
