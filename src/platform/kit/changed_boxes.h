// The boxes of an image that changed since they were last taken, kept few:
// a new box joins any box it overlaps or nearly touches when their union
// holds at most `slack` pixels more than the two apart, and past a limit
// joins the box that grows least. Shared by the backends that paint only
// what changed.
#pragma once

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

// The smallest box holding both; an empty box holds nothing.
ImagePart Union(const ImagePart& a, const ImagePart& b);
// The part of `box` inside the image of `width` x `height` (empty if none).
ImagePart Within(const ImagePart& box, int width, int height);

}  // namespace bomp::platform
