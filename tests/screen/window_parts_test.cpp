// What the window is told changed: boxes, lines and unturned text name the
// part of the window image they drew in, and every pixel they changed lies
// in it; what cannot say so presents the whole image.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/strings.h"
#include "screen/scaled_text.h"
#include "screen_fixture.h"
#include "screen/lagging_parts.h"

namespace bomp::test {
namespace {

class WindowPartsTest : public ScreenTest {
 protected:
  // Runs `draw` over a picture with something in every pixel and checks
  // what the window was told against what changed.
  void Check(const std::string& name, const std::function<void()>& draw, bool wholeExpected) {
    SCOPED_TRACE(name);
    // The backdrop of colour 1 with lines of colour 2 gives the drawing something to change, even
    // where it draws in black.
    FilledBox(0, 0, 639, 431, 1, 1);
    for (int x = 0; x < 640; x += 7) Line(x, 0, 639 - x, 431, 2);
    // A copy, because the drawing changes the window image in place.
    const Image before = bomp::screen::WindowImage(*window);
    // Watching starts after the backdrop is drawn, so only what the drawing itself tells is
    // judged.
    host.WatchPresents();
    draw();
    const Image& after = bomp::screen::WindowImage(*window);
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    // A whole present covers every pixel, so no parts need checking.
    if (wholeExpected) {
      EXPECT_GT(host.WholePresents(), 0);
      return;
    }
    EXPECT_EQ(host.WholePresents(), 0);
    ASSERT_FALSE(host.PresentedParts().empty());
    for (const platform::ImagePart& p : host.PresentedParts()) {
      // An empty part covers no pixel, so its position does not matter.
      if (p.empty()) continue;
      EXPECT_GE(p.x, 0);
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.x + p.width, after.width);
      EXPECT_LE(p.y + p.height, after.height);
    }
    long changed = 0;
    for (int y = 0; y < after.height; ++y) {
      for (int x = 0; x < after.width; ++x) {
        // Only changed pixels are looked at. A part may be larger than the change, but never
        // smaller.
        if (after.at(x, y) == before.at(x, y)) continue;
        ++changed;
        bool inside = false;
        for (const platform::ImagePart& p : host.PresentedParts()) {
          // The far edges are exclusive: a part at x 10 with width 5 covers columns 10 to 14.
          inside = inside || (x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height);
        }
        ASSERT_TRUE(inside) << "pixel " << x << "," << y << " changed outside the parts told";
      }
    }
    // A drawing that changed nothing would pass the loop without testing anything.
    EXPECT_GT(changed, 0);
  }

  static void Text(const std::string& text, float x, float y, float direction = 0, int function = -1) {
    data::PlaceStringConstant(text);
    // At scale 3 a half-width character box is 24 x 54 pixels, which the positions in the cases
    // below rely on.
    screen::DrawText(0, 0, x, y, 3, 3, 7, direction, static_cast<std::int16_t>(function), 15);
  }
};

TEST_F(WindowPartsTest, EveryChangedPixelLiesInAPartTold) {
  // The image is 640 x 432, so several cases cross its edges on purpose. Seven characters from x
  // 600 would reach column 767, of which 40 columns are visible, and the text at y -20 shows only
  // its rows down to 33. Turned text is the one case that presents the whole image.
  const struct {
    const char* name;
    std::function<void()> draw;
    bool whole;
  } cases[] = {
      {"filled box", [] { FilledBox(131, 231, 499, 400, 4, 4); }, false},
      {"filled box, corners swapped", [] { FilledBox(330, 60, 300, 30, 5, 3); }, false},
      {"hollow box", [] { HollowBox(100, 200, 130, 230, 0); }, false},
      {"box past the right and bottom edges", [] { FilledBox(600, 400, 700, 500, 14, 14); }, false},
      {"box past the left and top edges", [] { FilledBox(-30, -40, 20, 10, 14, 14); }, false},
      {"one pixel", [] { Line(17, 19, 17, 19, 15); }, false},
      {"slanted line", [] { Line(10, 420, 630, 5, 15); }, false},
      {"line past the corner", [] { Line(600, 400, 700, 500, 15); }, false},
      {"xor line", [] { Line(5, 5, 300, 100, 15, 3); }, false},
      {"dashed box",
       [] { screen::DrawLine(0, 0, 40, 50, 0, 90, 120, 0, 15, screen::kShapeBox, 0, 2, 15); }, false},
      {"text", [] { Text("123", 230, 350); }, false},
      {"inverted text", [] { Text("AB", 300, 250, 0, 2); }, false},
      {"text past the right edge", [] { Text("WWWWWWW", 600, 100); }, false},
      {"text from the left of the image", [] { Text("WWW", -20, 100, 0, 2); }, false},
      {"text above the top edge", [] { Text("8", 50, -20); }, false},
      {"turned text", [] { Text("AB", 300, 250, 1); }, true},
  };
  // A failed ASSERT leaves only Check, so the remaining cases still run.
  for (const auto& c : cases) Check(c.name, c.draw, c.whole);
}

TEST_F(WindowPartsTest, DrawingOutsideTheImageTellsAnEmptyPart) {
  FilledBox(0, 0, 639, 431, 0, 0);
  const Image before = bomp::screen::WindowImage(*window);
  host.WatchPresents();
  // Both drawings lie wholly beyond column 639 and row 431.
  FilledBox(700, 500, 800, 600, 4, 4);
  Text("1", 2000, 2000);
  EXPECT_EQ(bomp::screen::WindowImage(*window).pixels, before.pixels);
  // Each drawing must still tell the window something: one empty part apiece, not silence and not
  // a whole present.
  ASSERT_EQ(host.PresentedParts().size(), 2u);
  for (const platform::ImagePart& p : host.PresentedParts()) EXPECT_TRUE(p.empty());
}

}  // namespace
}  // namespace bomp::test
