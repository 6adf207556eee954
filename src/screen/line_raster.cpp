#include "screen/line_raster.h"

#include <algorithm>

#include "data/int128.h"

namespace bomp::screen {
namespace {

// Products of two 33-bit values need more than 64 bits.
using Wide = data::Int128;

Wide FloorDiv(Wide n, Wide d) {  // d > 0
  Wide q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}

Wide CeilDiv(Wide n, Wide d) {  // d > 0
  Wide q = n / d;
  if (n % d != 0 && n > 0) ++q;
  return q;
}

// The step range [lo, hi] in which start + sign * offset(step) stays within
// [low, high], for an offset that grows by one per step.
void StepsWithin(std::int64_t start, int sign, std::int64_t low, std::int64_t high, Wide& lo,
                 Wide& hi) {
  if (sign > 0) {
    lo = Wide(low) - start;
    hi = Wide(high) - start;
  } else {
    lo = Wide(start) - high;
    hi = Wide(start) - low;
  }
}

}  // namespace

bool PlanSegment(LinePoint a, LinePoint b, const PixelBox& clip, SegmentWalk& w) {
  if (clip.empty()) return false;
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  w.xMajor = adx >= ady;
  w.majorLength = w.xMajor ? adx : ady;
  w.minorLength = w.xMajor ? ady : adx;
  if (w.majorLength == 0) return false;  // a single point: the end is left out
  const std::int64_t majorStart = w.xMajor ? a.x : a.y, minorStart = w.xMajor ? a.y : a.x;
  const std::int64_t majorDelta = w.xMajor ? dx : dy, minorDelta = w.xMajor ? dy : dx;
  w.majorStep = majorDelta > 0 ? 1 : -1;
  w.minorStep = minorDelta > 0 ? 1 : (minorDelta < 0 ? -1 : 0);
  const std::int64_t majorLow = w.xMajor ? clip.left : clip.top;
  const std::int64_t majorHigh = w.xMajor ? clip.right : clip.bottom;
  const std::int64_t minorLow = w.xMajor ? clip.top : clip.left;
  const std::int64_t minorHigh = w.xMajor ? clip.bottom : clip.right;

  // Steps 0 .. majorLength - 1, cut to the clip along the major axis.
  Wide lo, hi;
  StepsWithin(majorStart, w.majorStep, majorLow, majorHigh, lo, hi);
  lo = std::max<Wide>(lo, 0);
  hi = std::min<Wide>(hi, w.majorLength - 1);
  if (lo > hi) return false;

  // The minor offset k(i) = floor((2 i m + M) / 2M) never decreases, so the
  // steps whose minor coordinate is inside form one range too.
  const Wide M = w.majorLength, m = w.minorLength;
  Wide kLow, kHigh;
  if (w.minorStep == 0) {
    if (minorStart < minorLow || minorStart > minorHigh) return false;
  } else {
    StepsWithin(minorStart, w.minorStep, minorLow, minorHigh, kLow, kHigh);
    if (kHigh < 0) return false;
    // k(i) >= kLow  <=>  i >= (2 M kLow - M) / 2m;  k(i) <= kHigh  <=>  i < (2 M (kHigh + 1) - M) / 2m
    lo = std::max(lo, CeilDiv(2 * M * kLow - M, 2 * m));
    hi = std::min(hi, CeilDiv(2 * M * (kHigh + 1) - M, 2 * m) - 1);
    if (lo > hi) return false;
  }
  const Wide numerator = 2 * lo * m + M;
  const Wide k = FloorDiv(numerator, 2 * M);
  w.first = static_cast<std::int64_t>(lo);
  w.last = static_cast<std::int64_t>(hi);
  w.major = majorStart + w.majorStep * w.first;
  w.minor = minorStart + w.minorStep * static_cast<std::int64_t>(k);
  w.remainder = static_cast<std::int64_t>(numerator - k * 2 * M);
  return true;
}

}  // namespace bomp::screen
