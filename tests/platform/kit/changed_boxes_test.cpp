#include "platform/kit/changed_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bomp::platform {
namespace {

std::vector<ImagePart> Sorted(std::vector<ImagePart> boxes) {
  std::sort(boxes.begin(), boxes.end(), [](const ImagePart& a, const ImagePart& b) {
    return std::make_pair(a.y, a.x) < std::make_pair(b.y, b.x);
  });
  return boxes;
}

TEST(ChangedBoxes, JoinsOnlyWhatCostsFewPixelsMore) {
  struct Case {
    const char* what;
    std::vector<ImagePart> added;
    std::vector<ImagePart> taken;
  };
  const Case cases[] = {
      {"a piece moved down by a row", {{100, 50, 31, 31}, {100, 51, 31, 31}}, {{100, 50, 31, 32}}},
      {"two pieces far apart", {{100, 200, 31, 31}, {500, 200, 31, 31}},
       {{100, 200, 31, 31}, {500, 200, 31, 31}}},
      {"side by side, nothing between", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
      // The third box's union with the first two joins them all.
      {"a bridge joins two boxes", {{0, 0, 10, 10}, {40, 0, 10, 10}, {10, 0, 30, 10}},
       {{0, 0, 50, 10}}},
      {"empty boxes are nothing", {{5, 5, 0, 3}}, {}},
  };
  for (const Case& c : cases) {
    ChangedBoxes boxes(64);
    for (const ImagePart& r : c.added) boxes.Add(r);
    EXPECT_EQ(Sorted(boxes.Take()), Sorted(c.taken)) << c.what;
    EXPECT_TRUE(boxes.Empty()) << c.what;
  }
}

TEST(ChangedBoxes, PastTheLimitEveryBoxIsStillCovered) {
  ChangedBoxes boxes(0);
  std::vector<ImagePart> added;
  for (int i = 0; i < 100; ++i) added.push_back(ImagePart{(i * 37) % 600, (i * 53) % 400, 3, 3});
  for (const ImagePart& r : added) boxes.Add(r);
  const std::vector<ImagePart> taken = boxes.Take();
  EXPECT_LE(taken.size(), 32u);
  for (const ImagePart& r : added) {
    EXPECT_TRUE(std::any_of(taken.begin(), taken.end(), [&](const ImagePart& t) { return Union(t, r) == t; }))
        << r.x << "," << r.y;
  }
}

TEST(ChangedBoxes, APartIsClippedToItsImage) {
  struct Case {
    ImagePart part, want;
  };
  for (const Case& c : std::vector<Case>{
           {{10, 20, 30, 40}, {10, 20, 30, 40}},  // inside
           {{-5, -5, 20, 20}, {0, 0, 15, 15}},    // over the top-left corner
           {{630, 420, 30, 30}, {630, 420, 10, 12}},  // over the bottom-right corner
           {{640, 0, 10, 10}, {}},                // beside the image
           {{0, -20, 10, 20}, {}},                // above it
       }) {
    const ImagePart got = Within(c.part, 640, 432);
    EXPECT_EQ(got.empty() ? ImagePart{} : got, c.want) << c.part.x << "," << c.part.y;
  }
}

}  // namespace
}  // namespace bomp::platform
