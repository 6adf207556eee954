#include "screen/draw_line.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "errors/raise.h"
#include "screen/lagging_parts.h"
#include "screen/line_raster.h"
#include "screen/operations.h"
#include "screen/screen_window.h"

namespace bomp::screen {
namespace {

// A pen's dash pattern: bit i of `bits` tells whether pixel i of each period
// of `length` pixels is drawn.
struct Dashes {
  std::uint32_t bits = 1;
  int length = 1;
};

constexpr Dashes MakeDashes(std::initializer_list<int> runs) {
  Dashes d{0, 0};
  bool on = true;
  for (int run : runs) {
    for (int i = 0; i < run; ++i, ++d.length) {
      if (on) d.bits |= 1u << d.length;
    }
    on = !on;
  }
  return d;
}

enum PenStyle { kPenSolid = 0, kPenDash, kPenDot, kPenDashDot, kPenDashDotDot, kPenNull,
                kPenInsideFrame, kPenUserStyle, kPenAlternate };

struct Pen {
  Pixel colour = 0;
  RasterOp op = RasterOp::Copy;
  bool visible = true;  // false for the null pen: no outline at all
  bool solid = true;
  Dashes dashes;

  bool DrawsAt(std::int64_t index) const {
    return solid || ((dashes.bits >> (index % dashes.length)) & 1u);
  }
};

void SetStyle(Pen& pen, int style) {
  switch (style) {
    case kPenDash: pen.dashes = MakeDashes({18, 6}); break;
    case kPenDot: pen.dashes = MakeDashes({3, 3}); break;
    case kPenDashDot: pen.dashes = MakeDashes({9, 6, 3, 6}); break;
    case kPenDashDotDot: pen.dashes = MakeDashes({9, 3, 3, 3, 3, 3}); break;
    case kPenAlternate: pen.dashes = MakeDashes({1, 1}); break;
    case kPenNull: pen.visible = false; return;
    default: return;  // solid, inside frame, user style and unknown styles draw solid
  }
  pen.solid = false;
}

std::int64_t Clamp64(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return std::min(std::max(v, lo), hi);
}

// The part of an inclusive box, given in 64-bit coordinates, inside `clip`.
PixelBox ClipBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 const PixelBox& clip) {
  if (left > right || top > bottom) return {};
  return {static_cast<int>(Clamp64(left, clip.left, clip.right + 1LL)),
          static_cast<int>(Clamp64(top, clip.top, clip.bottom + 1LL)),
          static_cast<int>(Clamp64(right, clip.left - 1LL, clip.right)),
          static_cast<int>(Clamp64(bottom, clip.top - 1LL, clip.bottom))};
}

// The pixels of one segment, in both images. The images' addresses and
// bounds are copied into locals so that they stay in registers while pixels
// are written.
template <RasterOp Op, bool Solid>
void WalkSegment(const SurfacePair& pair, LinePoint a, LinePoint b, const Pen& pen,
                 std::int64_t start) {
  SegmentWalk w;
  if (!PlanSegment(a, b, pair.clip, w)) return;
  const Pixel colour = pen.colour;
  const Dashes dashes = pen.dashes;
  Pixel* const backing = pair.backing->pixels.data();
  const std::ptrdiff_t backingStride = pair.backing->width;
  Pixel* const window = pair.window ? pair.window->pixels.data() : nullptr;
  const std::ptrdiff_t windowStride = pair.window ? pair.window->width : 0;
  const int cl = pair.clip.left, cr = pair.clip.right, ct = pair.clip.top, cb = pair.clip.bottom;
  const int wl = pair.windowClip.left, wr = pair.windowClip.right;
  const int wt = pair.windowClip.top, wb = pair.windowClip.bottom;
  const int ox = pair.offsetX, oy = pair.offsetY;
  const std::int64_t twiceMajor = 2 * w.majorLength, twiceMinor = 2 * w.minorLength;
  std::int64_t major = w.major, minor = w.minor, remainder = w.remainder;
  for (std::int64_t step = w.first; step <= w.last; ++step) {
    const int x = static_cast<int>(w.xMajor ? major : minor);
    const int y = static_cast<int>(w.xMajor ? minor : major);
    if ((Solid || ((dashes.bits >> ((start + step) % dashes.length)) & 1u)) && x >= cl &&
        x <= cr && y >= ct && y <= cb) {
      Pixel& p = backing[y * backingStride + x];
      p = CombineAs<Op>(p, colour);
      if (window && x >= wl && x <= wr && y >= wt && y <= wb) {
        Pixel& q = window[(y - oy) * windowStride + (x - ox)];
        q = CombineAs<Op>(q, colour);
      }
    }
    major += w.majorStep;
    // Without a branch: the minor steps follow no pattern a predictor learns.
    remainder += twiceMinor;
    const std::int64_t carry = remainder >= twiceMajor;
    remainder -= carry * twiceMajor;
    minor += carry * w.minorStep;
  }
}

template <RasterOp Op>
void WalkSegment(const SurfacePair& pair, LinePoint a, LinePoint b, const Pen& pen,
                 std::int64_t start) {
  if (pen.solid) {
    WalkSegment<Op, true>(pair, a, b, pen, start);
  } else {
    WalkSegment<Op, false>(pair, a, b, pen, start);
  }
}

// One segment a -> b with b left out; `index` counts the pen's pixels along
// a polyline so that its dashes run on across joints.
void StrokeSegment(const SurfacePair& pair, LinePoint a, LinePoint b, const Pen& pen,
                   std::int64_t& index) {
  const std::int64_t length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  if (pen.solid && a.y == b.y && a.x != b.x) {
    const std::int64_t last = b.x > a.x ? b.x - 1 : b.x + 1;
    const PixelBox span = ClipBox(std::min(a.x, last), a.y, std::max(a.x, last), a.y, pair.clip);
    if (!span.empty()) FillBox(pair, span, pen.colour, pen.op);
  } else {
    switch (pen.op) {
      case RasterOp::Copy: WalkSegment<RasterOp::Copy>(pair, a, b, pen, index); break;
      case RasterOp::And: WalkSegment<RasterOp::And>(pair, a, b, pen, index); break;
      case RasterOp::Or: WalkSegment<RasterOp::Or>(pair, a, b, pen, index); break;
      case RasterOp::Xor: WalkSegment<RasterOp::Xor>(pair, a, b, pen, index); break;
      case RasterOp::Invert: WalkSegment<RasterOp::Invert>(pair, a, b, pen, index); break;
    }
  }
  index += length;
}

// Both end pixels set: the polyline P0 -> P1 -> P2 where P2 is one pixel past
// P1 along the line's main direction, every segment leaving out its end.
void StrokeLine(const SurfacePair& pair, LinePoint p0, LinePoint p1, const Pen& pen) {
  const std::int64_t dx = p1.x - p0.x, dy = p1.y - p0.y;
  int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
  if (2 * std::abs(dx) < std::abs(dy)) sx = 0;
  if (2 * std::abs(dy) < std::abs(dx)) sy = 0;
  if (sx == 0 && sy == 0) sx = sy = 1;
  std::int64_t index = 0;
  StrokeSegment(pair, p0, p1, pen, index);
  StrokeSegment(pair, p1, {p1.x + sx, p1.y + sy}, pen, index);
}

// The dashed outline of the box covering columns l..r and rows t..b, every
// pixel once, the dashes running round it clockwise from the top-left.
void StrokeDashedOutline(const SurfacePair& pair, std::int64_t l, std::int64_t t, std::int64_t r,
                         std::int64_t b, const Pen& pen) {
  if (l == r || t == b) return StrokeLine(pair, {l, t}, {r, b}, pen);
  std::int64_t index = 0;
  StrokeSegment(pair, {l, t}, {r, t}, pen, index);
  StrokeSegment(pair, {r, t}, {r, b}, pen, index);
  StrokeSegment(pair, {r, b}, {l, b}, pen, index);
  StrokeSegment(pair, {l, b}, {l, t}, pen, index);
}

void Raise(std::int16_t number, std::uint32_t check) {
  errors::RaiseRuntimeError(number, errors::Detail(op::kDrawLine, check));
}

bool Above15(std::int16_t code) { return static_cast<std::uint16_t>(code) > 15; }

}  // namespace

std::optional<std::int32_t> MapCoordinate(float value) {
  // Below 2^23 in magnitude the part after the point, taken from the whole
  // part toward zero, is exact: halves go to the even neighbour.
  if (std::fabs(value) < 8388608.0f) {
    const auto whole = static_cast<std::int32_t>(value);
    const float fraction = value - static_cast<float>(whole);
    if (fraction > 0.5f || (fraction == 0.5f && (whole & 1))) return whole + 1;
    if (fraction < -0.5f || (fraction == -0.5f && (whole & 1))) return whole - 1;
    return whole;
  }
  const double v = value;
  if (!std::isfinite(v)) return std::nullopt;
  const double below = std::floor(v), fraction = v - below;
  double nearest = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) nearest = below + 1.0;
  if (nearest < -2147483648.0 || nearest > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(nearest);
}

void DrawLine(std::int32_t target, std::int32_t firstRelative, float x1, float y1,
              std::int32_t secondRelative, float x2, float y2, std::int16_t function,
              std::int16_t colour, std::int16_t shape, std::int16_t fillColour,
              std::int16_t lineStyle, std::int32_t given) {
  WindowData* window = ResolveTarget(target, errors::Detail(op::kDrawLine, 1));
  if (!window) return;
  const ScreenState& s = ReadState(*window);

  const bool colourGiven = (given & kGivenColour) != 0;
  if (colourGiven && Above15(colour)) return Raise(5, 5);
  const Pixel lineRgb = colourGiven ? s.graphicsPalette[colour] : s.foregroundRgb;
  Pixel fillRgb = lineRgb;
  if (shape == kShapeFilledBox && (given & kGivenFillColour)) {
    if (Above15(fillColour)) return Raise(5, 6);
    fillRgb = s.graphicsPalette[fillColour];
  }

  float firstX = (given & kGivenFirstPoint) ? x1 : s.lastX;
  float firstY = (given & kGivenFirstPoint) ? y1 : s.lastY;
  if (firstRelative) {
    firstX += s.lastX;
    firstY += s.lastY;
    if (!std::isfinite(firstX) || !std::isfinite(firstY)) return Raise(6, 7);
  }
  const auto p0x = MapCoordinate(firstX), p0y = MapCoordinate(firstY);
  if (!p0x || !p0y) return Raise(6, 8);
  float secondX = x2, secondY = y2;
  if (secondRelative) {
    secondX += firstX;
    secondY += firstY;
    if (!std::isfinite(secondX) || !std::isfinite(secondY)) return Raise(6, 9);
  }
  const auto p1x = MapCoordinate(secondX), p1y = MapCoordinate(secondY);
  if (!p1x || !p1y) return Raise(6, 10);

  const auto pair = AcquireSurface(*window, s);
  if (!pair) return Raise(7, 11);

  const int effective = function == kFunctionDefault ? s.defaultFunction : function;
  Pen pen;
  pen.colour = effective == kFunctionReset ? s.backgroundRgb : lineRgb;
  pen.op = RasterOpFor(effective);
  SetStyle(pen, lineStyle == -1 ? s.lineStyle : lineStyle);
  const LinePoint p0{*p0x, *p0y}, p1{*p1x, *p1y};
  // Every shape stays within the box of its two points.
  const PixelBox drawn = ClipBox(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x),
                                 std::max(p0.y, p1.y), pair->clip);

  // Lines and dashed outlines go into the window image unless it lags behind
  // all over the box they lie in; boxes and fills ask for themselves.
  SurfacePair stroke = *pair;
  auto strokePair = [&]() -> const SurfacePair& {
    if (!WindowTakesDraw(*pair, drawn, false)) stroke.window = nullptr;
    return stroke;
  };
  if (shape == kShapeLine) {
    if (pen.visible) StrokeLine(strokePair(), p0, p1, pen);
  } else if (shape == kShapeBox || shape == kShapeFilledBox) {
    const std::int64_t l = std::min(p0.x, p1.x), r = std::max(p0.x, p1.x);
    const std::int64_t t = std::min(p0.y, p1.y), b = std::max(p0.y, p1.y);
    const bool filled = shape == kShapeFilledBox;
    if (pen.visible && pen.solid) {
      PaintFramedBox(*pair, {l, t, r, b, pen.colour, fillRgb, true, filled}, pen.op);
    } else {
      if (pen.visible) StrokeDashedOutline(strokePair(), l, t, r, b, pen);
      // Inside the outline; a box without outline fills one pixel less.
      if (filled) {
        const PixelBox inside = pen.visible ? ClipBox(l + 1, t + 1, r - 1, b - 1, pair->clip)
                                            : ClipBox(l, t, r - 1, b - 1, pair->clip);
        FillBox(*pair, inside, fillRgb, pen.op);
      }
    }
  }

  // The LastPoint is all the drawing changes of the state.
  window->state.lastX = secondX;
  window->state.lastY = secondY;
  ReleaseSurface(*pair, drawn);
}

}  // namespace bomp::screen
