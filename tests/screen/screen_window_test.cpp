// The main window: creation, destruction, target lookup, size changes and
// scroll ranges, painting from the BackingBitmap, focus and caret.
#include "screen/cell_text.h"
#include "screen/clear_screen.h"
#include "screen/text_layer.h"
#include "screen/read_pixel.h"
#include "screen_fixture.h"
#include "screen/lagging_parts.h"

namespace bomp::test {
namespace {

using platform::ScrollAction;
using platform::ScrollAxis;

// Takes the main window through creation, resizing, scrolling, painting, focus and destruction on
// the headless platform. Drawing goes to the backing and to the window image; a repaint builds the
// window image again from the backing at the scroll position, with the text layer on top. Many
// tests therefore disturb the window image or the scroll position and compare the two images
// afterwards. ChangeSize sets the scroll ranges, so a test has to shrink the window before
// ScrollView can move anything.
class ScreenWindowTest : public ScreenTest {};

TEST_F(ScreenWindowTest, AFreshWindowIsBlackWithoutScrollBars) {
  EXPECT_EQ(host.WindowTitle(), "BOMP");
  EXPECT_EQ(host.ClientWidth(), 640);
  EXPECT_EQ(host.ClientHeight(), 432);
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), Image(640, 432, kBlack)));
  EXPECT_TRUE(SameImage(window->backing, Image(640, 432, kBlack)));
  // The addresses are compared: the host must be given the window's own image and not a copy.
  EXPECT_EQ(host.PresentedImage(), &screen::WindowImage(*window));
  EXPECT_EQ(host.ShownScrollBars().horizontalMax, 0);
  EXPECT_EQ(host.ShownScrollBars().verticalMax, 0);

  const auto& s = window->state;
  EXPECT_EQ(s.client.right, 640);
  EXPECT_EQ(s.client.bottom, 432);
  // The view rectangle is inclusive, so it ends at 639 and 431 where the client rectangle has 640
  // and 432.
  EXPECT_EQ(s.view.right, 639);
  EXPECT_EQ(s.view.bottom, 431);
  EXPECT_EQ(s.textRgb, kWhite);
  EXPECT_EQ(s.foregroundRgb, kWhite);
  EXPECT_EQ(s.backgroundRgb, kBlack);
  EXPECT_EQ(s.graphicsPalette[3], kBlue);
  EXPECT_EQ(s.textPalette[7], kSilver);
  EXPECT_EQ(window->copyFormat, 1);
  ASSERT_TRUE(window->cells);
  for (const auto& row : *window->cells) {
    for (int c = 0; c < screen::kCellRecordColumns; ++c) {
      ASSERT_EQ(row.bytes[c], ' ');
      ASSERT_EQ(row.colours[c], 7);
      ASSERT_EQ(row.attributes[c], 4);
      ASSERT_EQ(row.doubleByte[c], 0);
    }
  }
}

// The fixture cannot serve here, since its SetUp asserts that the window was created. The refusal
// has to be in place before CreateMainWindow is called.
TEST(ScreenWindowCreation, AWindowThePlatformCannotMakeIsAFailureCode) {
  platform::HeadlessPlatform host{platform::InputScript{}};
  host.RefuseWindows(true);
  platform::SetHost(&host);
  EXPECT_EQ(screen::CreateMainWindow("BOMP"), screen::kWindowNotCreated);
  EXPECT_EQ(screen::MainWindow(), nullptr);
  platform::SetHost(nullptr);
}

TEST_F(ScreenWindowTest, DestroyingTheWindowLeavesLaterOperationsNoneToFind) {
  // TearDown calls DestroyMainWindow a second time, so the call must also work when no window is
  // left.
  screen::DestroyMainWindow();
  EXPECT_EQ(screen::MainWindow(), nullptr);
  EXPECT_FALSE(host.WindowExists());
  ExpectRaised([] { Line(0, 0, 10, 10, 15); }, 1000, 0x3901);
}

TEST_F(ScreenWindowTest, TargetsThatNameNoUsableWindowRaise1000Or1002) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::int32_t target;
    int number;
    std::uint32_t check;  // added to the operation's first target check
  };
  const Case cases[] = {
      {"another target number", [] {}, 1, 1000, 0},
      {"a window of another kind",
       [] { screen::MainWindow()->kind = screen::WindowKind::TextOnly; }, 0, 1002, 1},
      {"platform window gone", [] { screen::MainWindow()->window.reset(); }, 0, 1000, 2},
  };
  const struct {
    const char* name;
    std::uint32_t firstDetail;
    std::function<void(std::int32_t)> call;
  } operations[] = {
      {"DrawLine", 0x3901, [](std::int32_t t) { screen::DrawLine(t, 0, 0, 0, 0, 5, 5, 0, 3, 0, 0, 0, 7); }},
      {"ReadPixelColour", 0x3C01, [](std::int32_t t) { screen::ReadPixelColour(t, 1, 1, 1); }},
      {"ClearScreen", 0x3402, [](std::int32_t t) { screen::ClearScreen(t, 0); }},
  };
  // The three target checks of an operation have successive details: DrawLine gives 0x3901 for
  // another target number, 0x3902 for the wrong kind and 0x3903 when the platform window is gone.
  for (const auto& op : operations) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << op.name << ", " << c.name);
      ExpectRaised(
          [&] {
            // The damage is done inside the child, so the next case finds the window whole again.
            c.prepare();
            op.call(c.target);
          },
          c.number, op.firstDetail + c.check);
    }
  }
}

TEST_F(ScreenWindowTest, SizeChangesSetScrollRangesInCells) {
  const struct {
    int width, height;
    int horizontalMax, verticalMax;
  } cases[] = {
      {640, 432, 0, 0},
      {640, 420, 0, 0},  // one row hidden, but the window is less than a cell smaller
      {640, 413, 0, 1},  // 22 rows visible, 2 hidden
      {640, 400, 0, 1},
      {631, 432, 1, 0},  // 78 columns visible
      {600, 300, 4, 7},  // 75 x 16 cells visible
      {8, 18, 78, 22},
      {0, 0, 79, 23},
  };
  // The last scroll position is the number of hidden cells less one, and not below 0. At 600 x
  // 300, 300 / 18 gives 16 whole rows and 24 - 16 - 1 = 7, while 600 / 8 gives 75 columns and 80 -
  // 75 - 1 = 4. At a height of 420, 23 rows fit and 24 - 23 - 1 = 0, so there is no bar.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    screen::ChangeSize(*window, screen::kSizeRestored, {c.width, c.height});
    EXPECT_EQ(host.ShownScrollBars().horizontalMax, c.horizontalMax);
    EXPECT_EQ(host.ShownScrollBars().verticalMax, c.verticalMax);
    EXPECT_EQ(screen::WindowImage(*window).width, c.width);
    EXPECT_EQ(screen::WindowImage(*window).height, c.height);
    EXPECT_EQ(window->state.client.right, c.width);
    EXPECT_EQ(window->state.client.bottom, c.height);
  }
}

// The bars follow the outer size (the client area and the bars shown): the
// room one bar takes from the client area does not bring the other.
TEST_F(ScreenWindowTest, ScrollBarsFollowTheOuterSize) {
  const struct {
    int width, height, outerWidth, outerHeight;
    int horizontalMax, verticalMax;
  } cases[] = {
      {624, 413, 640, 413, 0, 1},  // the vertical bar's 16 pixels taken from the width
      {640, 400, 640, 416, 0, 0},  // a horizontal bar's 16 pixels taken from the height
      {624, 400, 640, 416, 0, 0},
      {600, 300, 616, 316, 4, 7},  // both bars for a window smaller on both axes
      {624, 413, 624, 413, 1, 1},  // no outer size larger than the client: the client counts
  };
  // The outer size decides whether an axis has a bar, the client size how far it goes. In the
  // first case 624 pixels alone would give 80 - 78 - 1 = 1, but the outer 640 calls for no
  // horizontal bar. In the fourth the outer 616 would give 80 - 77 - 1 = 2, yet the range is 4,
  // from the client's 600.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.outerWidth << " x "
                                    << c.outerHeight);
    screen::ChangeSize(*window, screen::kSizeRestored, {c.width, c.height}, {c.outerWidth, c.outerHeight});
    EXPECT_EQ(host.ShownScrollBars().horizontalMax, c.horizontalMax);
    EXPECT_EQ(host.ShownScrollBars().verticalMax, c.verticalMax);
    // ScrollView is told no outer size, so the decision made in ChangeSize has to last until the
    // next size change.
    screen::ScrollView(*window, ScrollAxis::Vertical, ScrollAction::LineForward, 0);  // a scroll keeps the bars
    EXPECT_EQ(host.ShownScrollBars().horizontalMax, c.horizontalMax);
    EXPECT_EQ(host.ShownScrollBars().verticalMax, c.verticalMax);
    // Goes back to position 0, so that the next case does not start scrolled.
    screen::ScrollView(*window, ScrollAxis::Vertical, ScrollAction::LineBack, 0);
  }
}

TEST_F(ScreenWindowTest, GrowingTheWindowPullsTheScrollPositionBack) {
  screen::ChangeSize(*window, screen::kSizeRestored, {600, 300});
  // 7 and 4 are the last positions at this size.
  screen::ScrollView(*window, ScrollAxis::Vertical, ScrollAction::Thumb, 7);
  screen::ScrollView(*window, ScrollAxis::Horizontal, ScrollAction::Thumb, 4);
  EXPECT_EQ(window->state.verticalScroll, 7);
  EXPECT_EQ(window->state.horizontalScroll, 4);
  // The ranges shrink to 24 - 22 - 1 = 1 and 80 - 79 - 1 = 0, so the positions 7 and 4 are cut
  // down to 1 and 0.
  screen::ChangeSize(*window, screen::kSizeRestored, {632, 400});  // 2 rows and 1 column hidden
  EXPECT_EQ(window->state.verticalScroll, 1);
  EXPECT_EQ(window->state.horizontalScroll, 0);
  EXPECT_EQ(host.ShownScrollBars().verticalPosition, 1);
  screen::ChangeSize(*window, screen::kSizeRestored, {640, 432});
  EXPECT_EQ(window->state.verticalScroll, 0);
}

TEST_F(ScreenWindowTest, ScrollMessagesMoveByLinesPagesAndThumb) {
  screen::ChangeSize(*window, screen::kSizeRestored, {640, 300});  // 16 rows visible, range 0..7
  const struct {
    ScrollAction action;
    int thumb;
    int position;
  } steps[] = {
      {ScrollAction::LineBack, 0, 0},     {ScrollAction::LineForward, 0, 1},
      {ScrollAction::LineForward, 0, 2},  {ScrollAction::PageForward, 0, 7},
      {ScrollAction::LineForward, 0, 7},  {ScrollAction::PageBack, 0, 0},
      {ScrollAction::Thumb, 5, 5},        {ScrollAction::Thumb, 40, 7},
  };
  // Each step starts where the one before it ended, so their order matters. Moves beyond an end
  // stop there: a page forward from 2 ends at 7, and so does thumb 40.
  for (const auto& step : steps) {
    screen::ScrollView(*window, ScrollAxis::Vertical, step.action, step.thumb);
    EXPECT_EQ(window->state.verticalScroll, step.position);
    EXPECT_EQ(host.ShownScrollBars().verticalPosition, step.position);
  }
}

TEST_F(ScreenWindowTest, AScrolledViewShiftsTheGraphicsByACell) {
  FilledBox(8, 18, 23, 53, 3, 5);  // cells (1, 1) .. (2, 2)
  // At full size both ranges are 0 and the line scrolls below would not move the view.
  screen::ChangeSize(*window, screen::kSizeRestored, {600, 300});
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), ComposedFromBacking()));
  screen::ScrollView(*window, ScrollAxis::Vertical, ScrollAction::LineForward, 0);
  screen::ScrollView(*window, ScrollAxis::Horizontal, ScrollAction::LineForward, 0);
  // One cell of scroll adds (8, 18) to a window position: (0, 0) shows the box corner at surface
  // (8, 18), (8, 18) shows (16, 36) in the red inside, and (15, 35) shows the far corner (23, 53).
  EXPECT_EQ(screen::WindowImage(*window).at(0, 0), kBlue);
  EXPECT_EQ(screen::WindowImage(*window).at(8, 18), kRed);
  EXPECT_EQ(screen::WindowImage(*window).at(15, 35), kBlue);
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), ComposedFromBacking()));

  // Drawing while scrolled lands on the same surface pixels in both images.
  FilledBox(100, 100, 110, 110, 5, 3);
  EXPECT_EQ(window->backing.at(100, 100), kRed);
  // Surface (100, 100) less the scroll of 8 and 18 pixels is window (92, 82).
  EXPECT_EQ(screen::WindowImage(*window).at(92, 82), kRed);
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), ComposedFromBacking()));
}

TEST_F(ScreenWindowTest, ExposeRestoresTheGraphicsFromTheBackingBitmap) {
  FilledBox(30, 350, 0, 320, 3, 5);
  Line(0, 65, 650, 65, 15);
  const int presents = host.PresentCount();
  // This colour is in neither drawing, so a pixel the repaint passes over would show up in the
  // comparison.
  std::fill(screen::WindowImage(*window).pixels.begin(), screen::WindowImage(*window).pixels.end(), MakePixel(1, 2, 3));
  screen::Repaint(*window);
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), window->backing));
  // Filling the image is not enough: Repaint must also present it to the host.
  EXPECT_GT(host.PresentCount(), presents);
}

// Pixels of the window image in the band of rows y0..y1 that differ from
// the backing at the same surface position.
int TextPixels(screen::WindowData& w, int y0, int y1) {
  // Differences count as text because cell text is never drawn into the backing in these tests.
  // Nothing is clipped, so the rows must lie inside the window image and, with the scroll added,
  // inside the backing.
  int count = 0;
  const int oy = w.state.verticalScroll * 18, ox = w.state.horizontalScroll * 8;
  const Image& shown = screen::WindowImage(w);
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < shown.width; ++x) count += shown.at(x, y) != w.backing.at(x + ox, y + oy);
  return count;
}

TEST_F(ScreenWindowTest, ExposeRestoresTheTextLayerOverTheGraphics) {
  FilledBox(0, 0, 639, 100, 3, 5);
  screen::MoveTextCursor(*window, 2, 1);
  screen::WriteCellText(*window, "BOMP");
  std::fill(screen::WindowImage(*window).pixels.begin(), screen::WindowImage(*window).pixels.end(), MakePixel(1, 2, 3));
  screen::Repaint(*window);
  Image expected = window->backing;
  // The expected image uses the same text drawing as the repaint, so the comparison would hold
  // even if that drew nothing. The pixel counts below rule this out.
  screen::DrawTextLayer(*window, expected, 0, 0);
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), expected));
  EXPECT_GT(TextPixels(*window, 18, 35), 0);  // the text is there, in row 1 only
  EXPECT_EQ(TextPixels(*window, 0, 17) + TextPixels(*window, 36, 431), 0);
}

TEST_F(ScreenWindowTest, AScrolledViewShiftsTheTextByACell) {
  screen::MoveTextCursor(*window, 0, 2);
  screen::WriteCellText(*window, "AB");
  screen::ChangeSize(*window, screen::kSizeRestored, {600, 300});
  // Must be a copy, since the scrolls below repaint the window image itself.
  const Image before = screen::WindowImage(*window);
  // With no text drawn, the loop below would only compare blank areas.
  ASSERT_GT(TextPixels(*window, 36, 53), 0);
  screen::ScrollView(*window, ScrollAxis::Vertical, ScrollAction::LineForward, 0);
  screen::ScrollView(*window, ScrollAxis::Horizontal, ScrollAction::LineForward, 0);
  // Text row 2, at y 36 to 53, moves up to 18 to 35, and column 1 moves to the left edge, so the B
  // now stands at x 0.
  for (int y = 18; y < 36; ++y) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(screen::WindowImage(*window).at(x, y), before.at(x + 8, y + 18)) << x << ", " << y;
    }
  }
}

TEST_F(ScreenWindowTest, DrawingWhileMinimisedShowsAfterRestoring) {
  screen::ChangeSize(*window, screen::kSizeMinimised, {0, 0});
  FilledBox(0, 320, 30, 350, 3, 5);
  screen::Repaint(*window);  // nothing is painted while minimised
  // The pixel is still read at (15, 335), so minimising must leave the window image its size
  // although {0, 0} is passed.
  EXPECT_EQ(screen::WindowImage(*window).at(15, 335), kBlack);
  // The drawing did reach the backing, which is where the colour is read from.
  EXPECT_EQ(screen::ReadPixelColour(0, 15, 335, 1), 5);
  // The size is the same as before minimising, but the whole image must still be painted anew.
  screen::ChangeSize(*window, screen::kSizeRestored, {640, 432});
  EXPECT_TRUE(SameImage(screen::WindowImage(*window), BoxImage(0, 320, 30, 350, kBlue, kRed)));
}

TEST_F(ScreenWindowTest, TheCaretFollowsFocusCursorAndScroll) {
  // This flag alone shows nothing: the caret also needs the focus.
  window->state.caretShown = 1;
  screen::MoveTextCursor(*window, 3, 2);
  EXPECT_FALSE(host.Caret().shown);  // no focus yet
  screen::TakeFocus(*window, true);
  EXPECT_TRUE(host.Caret().shown);
  // The cursor at column 3, row 2 gives x 3 * 8 = 24 and y 2 * 18 = 36.
  EXPECT_EQ(host.Caret().x, 24);
  EXPECT_EQ(host.Caret().y, 36);
  EXPECT_EQ(host.Caret().w, 2);
  EXPECT_EQ(host.Caret().h, 18);
  screen::ChangeSize(*window, screen::kSizeRestored, {640, 300});
  screen::ScrollView(*window, ScrollAxis::Vertical, ScrollAction::LineForward, 0);
  // One row of scroll takes 18 from the caret's y of 36.
  EXPECT_EQ(host.Caret().y, 18);
  screen::TakeFocus(*window, false);
  EXPECT_FALSE(host.Caret().shown);
  EXPECT_EQ(window->state.hasFocus, 0);
  // caretShown is not set again here, so losing the focus must hide the caret without clearing
  // that flag.
  screen::TakeFocus(*window, true);
  EXPECT_EQ(window->state.hasFocus, 1);
  EXPECT_TRUE(host.Caret().shown);
}

}  // namespace
}  // namespace bomp::test
