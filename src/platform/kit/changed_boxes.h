// The boxes of an image that changed since they were last taken, kept few:
// a new box joins any box it overlaps or nearly touches when their union
// holds at most `slack` pixels more than the two apart, and past a limit
// joins the box that grows least; and where a presented image differs from
// what was painted of it. Shared by the backends that paint only what
// changed.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/platform.h"

namespace bomp::platform {

class ChangedBoxes {
 public:
  explicit ChangedBoxes(long long slack) : slack_(slack) {}
  void Add(ImagePart box);
  bool Empty() const { return boxes_.empty(); }
  // The boxes; none are left.
  std::vector<ImagePart> Take();

 private:
  static constexpr std::size_t kMost = 32;
  long long slack_;
  std::vector<ImagePart> boxes_;
};

// Rows of an image compared at a time with what was painted of it.
inline constexpr int kCompareBand = 8;

// A pixel as it is, for ChangedBands.
struct AsItIs {
  constexpr Pixel operator()(Pixel p) const { return p; }
};

// The bands of kCompareBand rows where `now` differs from `was` (what was
// painted: its pixels, rows as wide as `now`'s, each `shown(pixel)` of the
// image pixel it shows), each as wide as its changes, in image pixels, from
// the top down.
template <class Shown = AsItIs>
std::vector<ImagePart> ChangedBands(const Image& now, const Pixel* was, Shown shown = {}) {
  std::vector<ImagePart> bands;
  const int width = now.width;
  for (int y0 = 0; y0 < now.height; y0 += kCompareBand) {
    const int y1 = std::min(y0 + kCompareBand, now.height);
    int left = width, right = -1;
    for (int y = y0; y < y1; ++y) {
      const Pixel* row = now.row(y);
      const Pixel* painted = was + static_cast<std::size_t>(y) * width;
      if constexpr (std::is_same_v<Shown, AsItIs>) {
        if (std::memcmp(row, painted, static_cast<std::size_t>(width) * sizeof(Pixel)) == 0) continue;
      }
      int l = 0, r = width - 1;
      while (l <= r && shown(row[l]) == painted[l]) ++l;
      if (l > r) continue;
      while (shown(row[r]) == painted[r]) --r;
      left = std::min(left, l);
      right = std::max(right, r);
    }
    if (right >= 0) bands.push_back({left, y0, right - left + 1, y1 - y0});
  }
  return bands;
}

// The smallest box holding both; an empty box holds nothing.
ImagePart Union(const ImagePart& a, const ImagePart& b);
// The part of `box` inside the image of `width` x `height` (empty if none).
ImagePart Within(const ImagePart& box, int width, int height);

}  // namespace bomp::platform
