/*
 * Places an image in a view at a whole-number scale and converts between client and image
 * coordinates. CentredIn chooses the scale, and the box functions apply it or undo it.
 * CopyEnlarged paints one client box from the image, using PixelsUnder to find the source pixels.
 * Divisions round towards a fixed side because coordinates left of or above the picture are
 * negative.
 */
#include "platform/kit/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bomp::platform {
namespace {

// Rounded towards minus and plus infinity.
int Down(int v, int factor) { return v >= 0 ? v / factor : -((-v + factor - 1) / factor); }
// Plain division rounds towards zero, so the signs are handled apart: with factor 3, -4 goes down
// to -2 and up to -1.
int Up(int v, int factor) { return v >= 0 ? (v + factor - 1) / factor : -((-v) / factor); }

// Each of `count` pixels `Factor` times over.
template <int Factor>
void Enlarge(const Pixel* in, int count, Pixel* out) {
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < Factor; ++k) out[i * Factor + k] = in[i];
  }
}

}  // namespace

PictureScale CentredIn(int width, int height, int viewWidth, int viewHeight) {
  if (width < 1 || height < 1) return {};
  // 640x480 in a 1500x1000 view gives factor 2 and origin (110, 20). A view smaller than the image
  // still gets factor 1, and the origin turns negative, cropping both sides.
  const int factor = std::max(1, std::min(viewWidth / width, viewHeight / height));
  return {factor, (viewWidth - width * factor) / 2, (viewHeight - height * factor) / 2};
}

int ImagePixel(double client, int origin, int factor) {
  // floor makes a point just left of the picture pixel -1 rather than 0. The result is not clamped
  // to the image.
  return static_cast<int>(std::floor((client - origin) / factor));
}

ImagePart ClientBox(const ImagePart& part, const PictureScale& scale) {
  return {scale.originX + part.x * scale.factor, scale.originY + part.y * scale.factor,
          part.width * scale.factor, part.height * scale.factor};
}

ImagePart PixelsUnder(const ImagePart& box, const PictureScale& scale) {
  const int x0 = Down(box.x - scale.originX, scale.factor), y0 = Down(box.y - scale.originY, scale.factor);
  // Taken from the box's last pixel, so the box must not be empty. With factor 3 and origin 0, a
  // box over x 2 to 6 touches image pixels 0 to 2.
  const int x1 = Down(box.x + box.width - 1 - scale.originX, scale.factor);
  const int y1 = Down(box.y + box.height - 1 - scale.originY, scale.factor);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

ImagePart PixelsCoveredWhole(const ImagePart& box, const PictureScale& scale) {
  const int x0 = Up(box.x - scale.originX, scale.factor), y0 = Up(box.y - scale.originY, scale.factor);
  // The same box covers only image pixel 1 whole: up from 2 gives 1, down from 7 gives 2. The size
  // can be zero or negative when no pixel fits.
  const int x1 = Down(box.x + box.width - scale.originX, scale.factor);
  const int y1 = Down(box.y + box.height - scale.originY, scale.factor);
  return {x0, y0, x1 - x0, y1 - y0};
}

void CopyEnlarged(Pixel* into, std::size_t stride, const ImagePart& box, const PictureScale& scale,
                  const Pixel* source, std::size_t sourceStride, int sourceX, int sourceY) {
  const int factor = scale.factor;
  const ImagePart under = PixelsUnder(box, scale);
  const std::size_t bytes = static_cast<std::size_t>(box.width) * sizeof(Pixel);
  // Whole image pixels across: each one enlarged at once.
  const bool whole = (box.x - scale.originX) % factor == 0 && (box.x + box.width - scale.originX) % factor == 0;
  int lastRow = -1;
  const Pixel* last = nullptr;
  for (int y = box.y; y < box.y + box.height; ++y) {
    const int sy = Down(y - scale.originY, factor);
    Pixel* out = into + static_cast<std::size_t>(y) * stride + box.x;
    // `source` points at image pixel (sourceX, sourceY), while `into` is indexed by client
    // coordinates from (0, 0); both strides count pixels.
    const Pixel* in = source + static_cast<std::ptrdiff_t>(sy - sourceY) * static_cast<std::ptrdiff_t>(sourceStride) +
                      (under.x - sourceX);
    if (sy == lastRow) {
      std::memcpy(out, last, bytes);  // the same image row as the line above
    } else if (factor == 1) {
      std::memcpy(out, in, bytes);
    } else if (whole && factor == 2) {
      Enlarge<2>(in, under.width, out);
    } else if (whole && factor == 3) {
      Enlarge<3>(in, under.width, out);
    } else if (whole && factor == 4) {
      Enlarge<4>(in, under.width, out);
    } else {
      Pixel* at = out;
      for (int sx = under.x; sx < under.x + under.width; ++sx) {
        // Pixels at the edges are cut to the box: for x 2 to 6 at factor 3, the three image pixels
        // fill 1, 3 and 1 columns. Whole boxes with a factor above 4 come this way too.
        const int from = std::max(box.x, scale.originX + sx * factor);
        const int to = std::min(box.x + box.width, scale.originX + (sx + 1) * factor);
        for (int x = from; x < to; ++x) *at++ = in[sx - under.x];
      }
    }
    lastRow = sy;
    last = out;
  }
}

}  // namespace bomp::platform
