/*
 * Add lets the new box absorb stored ones before storing the result, so the list holds at most
 * kMost boxes until Take empties it. The order of the boxes is not kept.
 */
#include "platform/qt/changed_boxes.h"

#include <utility>

namespace bomp::platform {
namespace {

long long Area(const QRect& r) { return static_cast<long long>(r.width()) * r.height(); }

}  // namespace

void ChangedBoxes::Add(QRect box) {
  if (box.isEmpty()) return;
  // Each union can join further boxes, until none is near enough.
  for (std::size_t i = 0; i < boxes_.size();) {
    const QRect both = boxes_[i] | box;
    // With a slack of 256, two 10 x 10 boxes side by side with 5 pixels between them join: 250 <=
    // 100 + 100 + 256.
    if (Area(both) <= Area(boxes_[i]) + Area(box) + slack_) {
      box = both;
      boxes_[i] = boxes_.back();
      boxes_.pop_back();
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
    const long long growth = Area(boxes_[i] | box) - Area(boxes_[i]);
    if (least < 0 || growth < least) least = growth, best = i;
  }
  boxes_[best] |= box;
}

std::vector<QRect> ChangedBoxes::Take() { return std::exchange(boxes_, {}); }

}  // namespace bomp::platform
