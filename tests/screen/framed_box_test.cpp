// Framed boxes against a pixel-by-pixel rule: every pixel of the box inside
// the clip is combined once, the frame pixels (first and last row and column)
// with the frame colour when the frame is drawn, the others with the inside
// colour when the inside is filled; the window image gets the same through
// its own clip and offset; nothing else changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "screen/surface.h"

namespace bomp::screen {
namespace {

constexpr int kWidth = 48, kHeight = 40;

// A picture every pixel of which differs from its neighbours, so that a
// pixel combined twice or at the wrong place shows.
Image Pattern(int width, int height, std::uint32_t seed) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.at(x, y) = 0xFF000000u | ((x * 2654435761u + y * 40503u + seed) & 0xFFFFFFu);
    }
  }
  return image;
}

// The rule, one pixel at a time, into `image` whose pixel (0, 0) is surface
// pixel (ox, oy), within the surface rectangle `clip`.
void Reference(Image& image, int ox, int oy, PixelBox clip, const FramedBox& box, RasterOp op) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::int64_t sx = x + ox, sy = y + oy;
      if (sx < clip.left || sx > clip.right || sy < clip.top || sy > clip.bottom) continue;
      if (sx < box.left || sx > box.right || sy < box.top || sy > box.bottom) continue;
      const bool frame = sx == box.left || sx == box.right || sy == box.top || sy == box.bottom;
      if (frame && box.drawFrame) image.at(x, y) = Combine(op, image.at(x, y), box.frame);
      if (!frame && box.fillInside) image.at(x, y) = Combine(op, image.at(x, y), box.inside);
    }
  }
}

// The first pixel where two images differ, or empty.
std::string FirstDifference(const Image& got, const Image& want) {
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      if (got.at(x, y) != want.at(x, y)) {
        std::ostringstream where;
        where << "(" << x << ", " << y << ")";
        return where.str();
      }
    }
  }
  return {};
}

struct BoxCase {
  const char* what;
  std::int64_t left, top, right, bottom;
  bool drawFrame, fillInside;
};

const BoxCase kBoxes[] = {
    {"inside the clip", 10, 8, 30, 20, true, true},
    {"frame only", 10, 8, 30, 20, true, false},
    {"inside only", 10, 8, 30, 20, false, true},
    {"one pixel", 12, 12, 12, 12, true, true},
    {"one row", 5, 9, 40, 9, true, true},
    {"one column", 9, 3, 9, 33, true, true},
    {"two by two", 20, 20, 21, 21, true, true},
    {"three by three", 20, 20, 22, 22, true, true},
    {"a run of more than eight", 1, 1, 27, 4, true, true},
    {"cut on the left", -5, 10, 12, 18, true, true},
    {"cut on the right", 30, 10, 60, 18, true, true},
    {"cut at the top", 10, -7, 18, 15, true, true},
    {"cut at the bottom", 10, 30, 18, 90, true, true},
    {"larger than the clip on every side", -100, -100, 200, 200, true, true},
    {"the clip's edges on its frame", 2, 3, 44, 35, true, true},
    {"outside on the left", -20, 5, -1, 9, true, true},
    {"outside below", 5, 41, 9, 50, true, true},
    {"far coordinates", -5000000000LL, 10, 5000000000LL, 12, true, true},
};

struct Layout {
  const char* what;
  PixelBox clip;
  int offsetX, offsetY;
  int windowWidth, windowHeight;
  bool window;
};

const Layout kLayouts[] = {
    {"whole surface, window at the origin", {0, 0, kWidth - 1, kHeight - 1}, 0, 0, kWidth, kHeight, true},
    {"a view, window scrolled", {2, 3, 44, 35}, 8, 6, 30, 24, true},
    {"a view, window minimised", {4, 4, 20, 30}, 0, 0, 0, 0, false},
};

TEST(FramedBox, MatchesThePixelRuleForEveryOperationAndClip) {
  const RasterOp ops[] = {RasterOp::Copy, RasterOp::And, RasterOp::Or, RasterOp::Xor,
                          RasterOp::Invert};
  for (const Layout& layout : kLayouts) {
    for (const BoxCase& c : kBoxes) {
      for (RasterOp op : ops) {
        for (Pixel inside : {0xFFA5C3E1u, 0xFF123456u}) {  // inside unlike and like the frame
          Image backing = Pattern(kWidth, kHeight, 1);
          Image window = Pattern(layout.windowWidth, layout.windowHeight, 7);
          Image wantBacking = backing, wantWindow = window;
          SurfacePair pair;
          pair.backing = &backing;
          pair.clip = layout.clip;
          pair.offsetX = layout.offsetX;
          pair.offsetY = layout.offsetY;
          if (layout.window) {
            pair.window = &window;
            pair.windowClip = {std::max(layout.clip.left, layout.offsetX),
                               std::max(layout.clip.top, layout.offsetY),
                               std::min(layout.clip.right, layout.offsetX + layout.windowWidth - 1),
                               std::min(layout.clip.bottom, layout.offsetY + layout.windowHeight - 1)};
          }
          const FramedBox box{c.left, c.top, c.right, c.bottom, 0xFF123456u, inside,
                              c.drawFrame, c.fillInside};
          PaintFramedBox(pair, box, op);
          Reference(wantBacking, 0, 0, layout.clip, box, op);
          if (layout.window) {
            Reference(wantWindow, layout.offsetX, layout.offsetY, pair.windowClip, box, op);
          }
          const std::string where = std::string(c.what) + ", " + layout.what + ", operation " +
                                    std::to_string(static_cast<int>(op)) +
                                    (inside == box.frame ? ", one colour" : "");
          EXPECT_EQ(FirstDifference(backing, wantBacking), "") << "backing: " << where;
          EXPECT_EQ(FirstDifference(window, wantWindow), "") << "window: " << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bomp::screen
