// Our line rasteriser: the pixels of a segment from a to b with b itself
// left out (so that segments joined end to start set every joint once),
// clipped to a pixel box without walking the invisible part.
#pragma once

#include <cstdint>

#include "screen/surface.h"

namespace bomp::screen {

struct LinePoint {
  std::int64_t x = 0, y = 0;
};

// The visible stretch of a segment: steps first..last (step 0 is a, step n
// would be b), the pixel of step `first`, and the stepping state there.
struct SegmentWalk {
  std::int64_t first = 0, last = -1;
  std::int64_t major = 0, minor = 0;  // coordinates of the first visible pixel
  std::int64_t remainder = 0;         // error term at that pixel, 0 <= remainder < 2 * majorLength
  std::int64_t majorLength = 0, minorLength = 0;
  int majorStep = 0, minorStep = 0;
  bool xMajor = true;
};

// Works out the visible stretch; false when nothing of the segment is inside.
// Along the major axis every step moves one pixel; the minor coordinate at
// step i is the start's plus round(i * minorLength / majorLength), halves away
// from the start.
bool PlanSegment(LinePoint a, LinePoint b, const PixelBox& clip, SegmentWalk& walk);

// Calls visit(x, y, step) for every visible pixel of the segment a -> b
// (b left out), in order from a.
template <class Visit>
void RasteriseSegment(LinePoint a, LinePoint b, const PixelBox& clip, Visit&& visit) {
  SegmentWalk w;
  if (!PlanSegment(a, b, clip, w)) return;
  std::int64_t major = w.major, minor = w.minor, remainder = w.remainder;
  const std::int64_t twiceMajor = 2 * w.majorLength, twiceMinor = 2 * w.minorLength;
  for (std::int64_t step = w.first; step <= w.last; ++step) {
    if (w.xMajor) {
      visit(static_cast<int>(major), static_cast<int>(minor), step);
    } else {
      visit(static_cast<int>(minor), static_cast<int>(major), step);
    }
    major += w.majorStep;
    remainder += twiceMinor;
    if (remainder >= twiceMajor) {
      remainder -= twiceMajor;
      minor += w.minorStep;
    }
  }
}

}  // namespace bomp::screen
