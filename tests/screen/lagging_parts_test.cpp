// The window image may lag behind the drawing in parts; whoever reads it
// must see exactly what drawing into both images at once gives.
#include <random>

#include "screen/clear_screen.h"
#include "screen/draw_line.h"
#include "screen/scaled_text.h"
#include "text_fixture.h"

namespace bomp::screen::test {
namespace {

enum class Reading { kNothingLags, kEachStep, kAtShots };

// One pseudo-random run of the drawing the game does (boxes filled and
// hollow, lines, the combining functions, scaled text, cell text that now and
// then scrolls, clears), the window image read after every step or only at
// the shots along the way, or drawn into both images at once. Returns the
// shots and the last picture.
std::vector<Image> DrawRun(Reading reading, unsigned seed) {
  SetWindowImageLags(reading != Reading::kNothingLags);
  std::unique_ptr<platform::HeadlessPlatform> host;
  WindowData& window = StartMainWindow(host);
  data::ClearStringStack();
  ResetScreenPrint();
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<Image> shots;
  for (int step = 0; step < 2500; ++step) {
    const float x = static_cast<float>(pick(-40, 660)), y = static_cast<float>(pick(-40, 450));
    const float x2 = x + static_cast<float>(pick(-10, 130)), y2 = y + static_cast<float>(pick(-10, 60));
    const auto colour = static_cast<std::int16_t>(pick(0, 15));
    switch (pick(0, 19)) {
      case 0: case 1: case 2: case 3: case 4: case 5:  // the game's filled boxes
        DrawLine(0, 0, x, y, 0, x2, y2, 0, colour, kShapeFilledBox, static_cast<std::int16_t>(pick(0, 15)), 0, 15);
        break;
      case 6: case 7: case 8:  // a piece moved by one pixel: its outline erased, its box drawn again
        DrawLine(0, 0, x, y, 0, x + 30, y + 30, 0, 0, kShapeBox, 0, 0, 7);
        DrawLine(0, 0, x, y + 1, 0, x + 30, y + 31, 0, colour, kShapeFilledBox, colour, 0, 15);
        break;
      case 9: {  // a box in another function, or with a dashed pen
        const auto style = static_cast<std::int16_t>(pick(0, 2));
        const auto shape = pick(0, 1) ? kShapeFilledBox : kShapeBox;
        const auto function = static_cast<std::int16_t>(pick(1, 5));
        DrawLine(0, 0, x, y, 0, x2, y2, function, colour, shape, colour, style, 15);
        break;
      }
      case 10: case 11:
        DrawLine(0, 0, x, y, 0, x2, y2, static_cast<std::int16_t>(pick(0, 5)), colour, kShapeLine, 0, -1, 7);
        break;
      case 12: case 13: case 14: {  // scaled text, now and then on boxes of its own (inverted) or turned
        data::PlaceStringConstant(pick(0, 1) ? " 29.99" : Sjis("そこまで！"));
        const int function = pick(0, 5) == 0 ? kFunctionInvert : -1;
        DrawText(0, 0, x, y, pick(1, 3), pick(1, 3), colour, pick(0, 9) == 0 ? 1.0f : 0.0f,
                 static_cast<std::int16_t>(function), 1);
        break;
      }
      case 15: case 16:  // cell text, ending its line: on the last row it scrolls
        SetTextCursor(0, pick(0, 70), pick(0, 23), 0, 3);
        BeginScreenPrint(0);
        data::PlaceStringConstant(Sjis("動く向き"));
        PrintStringItem(0);
        EndScreenPrint();
        break;
      case 17:
        if (pick(0, 20) == 0) ClearScreen(0, static_cast<std::int16_t>(pick(0, 2)));
        break;
      default: {
        // A part read as it stands up to date, before the shot settles the
        // image, is what the shot then shows there.
        const int left = pick(0, 600), top = pick(0, 400);
        const PixelBox part{left, top, left + pick(0, 39), top + pick(0, 31)};
        const int width = part.right - part.left + 1;
        std::vector<Pixel> read(static_cast<std::size_t>(width) * (part.bottom - part.top + 1));
        ReadWindowPart(window, part, read.data(), static_cast<std::size_t>(width));
        shots.push_back(host->ClientAreaImage());
        int differ = 0;
        for (int y = part.top; y <= part.bottom; ++y) {
          for (int x = part.left; x <= part.right; ++x) {
            differ += read[static_cast<std::size_t>((y - part.top) * width + (x - part.left))] !=
                      shots.back().at(x, y);
          }
        }
        EXPECT_EQ(differ, 0) << "seed " << seed << ", step " << step << ", the part at " << part.left
                             << "," << part.top;
        break;
      }
    }
    if (reading == Reading::kEachStep) WindowImage(window);
  }
  shots.push_back(WindowImage(window));
  DestroyMainWindow();
  platform::SetHost(nullptr);
  SetWindowImageLags(true);
  return shots;
}

TEST(LaggingParts, ReadersSeeWhatDrawingIntoBothImagesGives) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const std::vector<Image> eager = DrawRun(Reading::kNothingLags, seed);
    for (Reading reading : {Reading::kEachStep, Reading::kAtShots}) {
      const std::vector<Image> lazy = DrawRun(reading, seed);
      ASSERT_EQ(eager.size(), lazy.size());
      for (std::size_t i = 0; i < eager.size(); ++i) {
        ASSERT_EQ(eager[i].pixels, lazy[i].pixels)
            << "seed " << seed << ", read " << (reading == Reading::kEachStep ? "each step" : "at shots")
            << ", picture " << i;
      }
    }
  }
}

TEST(LaggingParts, ACoveringBoxWaitsForItsReader) {
  std::unique_ptr<platform::HeadlessPlatform> host;
  WindowData& window = StartMainWindow(host);
  DrawLine(0, 0, 100, 100, 0, 130, 130, 0, 3, kShapeFilledBox, 3, 0, 15);
  // Not copied yet: the window image still shows the background there ...
  EXPECT_EQ(window.shown.at(115, 115), kGraphicsPalette[0]);
  // ... until somebody reads it.
  EXPECT_EQ(host->ClientAreaImage().at(115, 115), kGraphicsPalette[3]);
  EXPECT_EQ(window.shown.at(115, 115), kGraphicsPalette[3]);
  DestroyMainWindow();
  platform::SetHost(nullptr);
}

}  // namespace
}  // namespace bomp::screen::test
