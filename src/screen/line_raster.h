// Our line rasteriser: the pixels of a segment from a to b with b itself
// left out (so that segments joined end to start set every joint once),
// clipped to a pixel box without walking the invisible part. PlanSegment
// finds the visible stretch; the caller walks it:
//   for step in first..last: pixel (major, minor) (swapped unless xMajor);
//   major += majorStep; remainder += 2 * minorLength;
//   if remainder >= 2 * majorLength: remainder -= 2 * majorLength, minor += minorStep.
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

}  // namespace bomp::screen
