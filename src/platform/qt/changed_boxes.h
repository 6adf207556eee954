// The boxes of an image that changed since they were last taken, kept few:
// a new box joins any box it overlaps or nearly touches when their union
// holds at most `slack` pixels more than the two apart, and past a limit
// joins the box that grows least.
#pragma once

#include <QRect>
#include <vector>

namespace bomp::platform {

class ChangedBoxes {
 public:
  explicit ChangedBoxes(long long slack) : slack_(slack) {}
  void Add(QRect box);
  bool Empty() const { return boxes_.empty(); }
  // The boxes; none are left.
  std::vector<QRect> Take();

 private:
  static constexpr std::size_t kMost = 32;
  long long slack_;
  std::vector<QRect> boxes_;
};

}  // namespace bomp::platform
