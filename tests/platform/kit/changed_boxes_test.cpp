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

TEST(ChangedBands, EachBandOfRowsAsWideAsItsChanges) {
  // 20 x 19 pixels: bands of rows 0-7, 8-15 and 16-18.
  Image now(20, 19);
  std::fill(now.pixels.begin(), now.pixels.end(), Pixel{0xFF000000});
  std::vector<Pixel> was(now.pixels);
  EXPECT_TRUE(ChangedBands(now, was.data()).empty()) << "nothing changed";
  now.row(3)[5] = 0xFFFFFFFF;
  now.row(6)[12] = 0xFFFFFFFF;
  now.row(18)[0] = 0xFFFFFFFF;   // in the short last band
  now.row(18)[19] = 0xFFFFFFFF;
  EXPECT_EQ(ChangedBands(now, was.data()),
            (std::vector<ImagePart>{{5, 0, 8, 8}, {0, 16, 20, 3}}));
  // Compared as the painted pixels show them: here with red and blue
  // swapped, as in the page's canvas.
  auto swapped = [](Pixel p) { return (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu); };
  now.pixels = was;
  now.row(9)[7] = 0xFF0000FF;
  for (Pixel& p : was) p = swapped(p);
  was[9 * 20 + 7] = 0xFFFF0000;  // painted as the page shows it: unchanged
  was[10 * 20 + 2] = 0xFF0000FF;  // the page shows another colour here
  EXPECT_EQ(ChangedBands(now, was.data(), swapped), (std::vector<ImagePart>{{2, 8, 1, 8}}));
}

}  // namespace
}  // namespace bomp::platform
