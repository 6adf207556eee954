/*
 * Keeps a short list of changed areas for partial repainting. Add merges a new box into those
 * already held before it stores it, and Take hands the list over and leaves it empty. Union and
 * Within are the geometry: one spans two boxes, the other clips a box to an image.
 */
#include "platform/kit/changed_boxes.h"

#include <algorithm>
#include <utility>

namespace bomp::platform {
namespace {

long long Area(const ImagePart& r) { return r.empty() ? 0 : static_cast<long long>(r.width) * r.height; }

}  // namespace

ImagePart Union(const ImagePart& a, const ImagePart& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

ImagePart Within(const ImagePart& box, int width, int height) {
  const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
  const int x1 = std::min(box.x + box.width, width), y1 = std::min(box.y + box.height, height);
  return x0 < x1 && y0 < y1 ? ImagePart{x0, y0, x1 - x0, y1 - y0} : ImagePart{};
}

void ChangedBoxes::Add(ImagePart box) {
  if (box.empty()) return;
  // Each union can join further boxes, until none is near enough.
  for (std::size_t i = 0; i < boxes_.size();) {
    const ImagePart both = Union(boxes_[i], box);
    // With slack 20, 10x10 boxes at x 0 and x 12 join: the union's 220 pixels do not exceed 100 +
    // 100 + 20.
    if (Area(both) <= Area(boxes_[i]) + Area(box) + slack_) {
      box = both;
      boxes_[i] = boxes_.back();
      boxes_.pop_back();
      // The grown box may now be near one already passed, so the search starts over; it ends
      // because each join shortens the list.
      i = 0;
    } else {
      ++i;
    }
  }
  if (boxes_.size() < kMost) {
    boxes_.push_back(box);
    return;
  }
  std::size_t best = 0;
  long long least = -1;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const long long growth = Area(Union(boxes_[i], box)) - Area(boxes_[i]);
    if (least < 0 || growth < least) least = growth, best = i;
  }
  boxes_[best] = Union(boxes_[best], box);
}

std::vector<ImagePart> ChangedBoxes::Take() { return std::exchange(boxes_, {}); }

}  // namespace bomp::platform
