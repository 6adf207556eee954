// How a window shows its picture enlarged: each image pixel as factor x
// factor client pixels (nearest neighbour), the image's pixel (0, 0) at
// `origin` in the client area. The arithmetic between client and image
// pixels, and the enlarged copy of a part, for the backends that enlarge.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace bomp::platform {

struct PictureScale {
  int factor = 1;
  int originX = 0, originY = 0;
};

// The largest whole factor from `most` down to 2 for which `fits(factor)`
// holds, else 1: the zoom a window takes where the one asked for would not
// fit its screen.
template <class Fits>
int LargestFittingFactor(int most, Fits fits) {
  int factor = most;
  while (factor > 1 && !fits(factor)) --factor;
  return factor < 1 ? 1 : factor;
}

// The picture of width x height in fullscreen, in a view of viewWidth x
// viewHeight: the largest whole factor that fits (at least 1), centred.
PictureScale CentredIn(int width, int height, int viewWidth, int viewHeight);

// The image pixel under a client position (either coordinate; a position
// left of or above the picture gives a negative pixel).
int ImagePixel(double client, int origin, int factor);

// The client pixels that image part `part` takes.
ImagePart ClientBox(const ImagePart& part, const PictureScale& scale);
// The image pixels under client box `box`, those it covers in part too.
ImagePart PixelsUnder(const ImagePart& box, const PictureScale& scale);
// The image pixels that client box `box` covers whole.
ImagePart PixelsCoveredWhole(const ImagePart& box, const PictureScale& scale);

// Writes what client box `box` (inside the enlarged picture) shows into
// `into`, whose client pixel (0, 0) is into[0], rows `stride` pixels apart.
// `source` holds the image pixels under the box: image pixel (sourceX,
// sourceY) is source[0], rows `sourceStride` pixels apart.
void CopyEnlarged(Pixel* into, std::size_t stride, const ImagePart& box, const PictureScale& scale,
                  const Pixel* source, std::size_t sourceStride, int sourceX, int sourceY);

}  // namespace bomp::platform
