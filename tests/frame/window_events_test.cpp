// The meaning the frame gives to the events of the main window: the close,
// the clicks, the key messages, and the expose the screen repaints for.
#include <algorithm>

#include "frame/frame_harness.h"
#include "frame/keys.h"
#include "frame/quit.h"
#include "frame/run_state.h"
#include "frame/window_events.h"
#include "screen/cell_text.h"
#include "screen/clear_screen.h"
#include "screen/screen_window.h"
#include "screen/lagging_parts.h"

namespace bomp::test {
namespace {

using platform::Event;

class WindowEventsTest : public FrameTest {};

using platform::MouseButton;

Event Simple(Event::Type type, int code = 0) {
  Event e;
  e.type = type;
  e.code = code;
  return e;
}

Event Mouse(Event::Type type, MouseButton button) {
  Event e = Simple(type);
  e.button = button;
  return e;
}

TEST_F(WindowEventsTest, ACloseDestroysTheWindowAndPostsTheQuitNotice) {
  // Main() is fetched anew by each dispatch and never kept, because the close leaves no main
  // window behind.
  frame::DispatchWindowEvent(*Main(), Simple(Event::Type::Close));
  EXPECT_EQ(screen::MainWindow(), nullptr);
  EXPECT_TRUE(frame::TakeQuitNotice());
  // Taking the notice consumes it, so this second take proves that one close posts exactly one.
  EXPECT_FALSE(frame::TakeQuitNotice());
}

TEST_F(WindowEventsTest, ADoubleClickEndsTheWaitOfTheEndPrompt) {
  for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    // Set again on each pass, since the double click before it has cleared the flag; set once, the
    // later buttons would pass without doing anything.
    frame::State().awaitingKeyAtEnd = true;
    frame::DispatchWindowEvent(*Main(), Mouse(Event::Type::DoubleClick, button));
    EXPECT_FALSE(frame::State().awaitingKeyAtEnd) << static_cast<int>(button);
  }
}

TEST_F(WindowEventsTest, AClickTakesTheFocusAndFocusEventsGiveAndTakeIt) {
  const struct {
    Event::Type type;
    int focusAfter;
  } steps[] = {{Event::Type::FocusIn, 1}, {Event::Type::FocusOut, 0}, {Event::Type::ButtonPress, 1},
               {Event::Type::ButtonPress, 1}, {Event::Type::FocusOut, 0}};
  // The steps share one window, so their order matters: the second ButtonPress in a row finds the
  // focus already held and must leave the value at 1, not count it up to 2.
  for (const auto& step : steps) {
    frame::DispatchWindowEvent(*Main(), Mouse(step.type, MouseButton::Left));
    EXPECT_EQ(Main()->state.hasFocus, step.focusAfter) << static_cast<int>(step.type);
  }
}

TEST_F(WindowEventsTest, OnlyALeftButtonPressTakesTheFocus) {
  // This relies on the fixture's window starting without the focus: hasFocus must still be 0 after
  // both presses, and the left press then shows that the same event type does work.
  for (MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
    frame::DispatchWindowEvent(*Main(), Mouse(Event::Type::ButtonPress, button));
    EXPECT_EQ(Main()->state.hasFocus, 0) << static_cast<int>(button);
  }
  frame::DispatchWindowEvent(*Main(), Mouse(Event::Type::ButtonPress, MouseButton::Left));
  EXPECT_EQ(Main()->state.hasFocus, 1);
}

// The scroll bars follow the outer size the Resize event carries: the
// vertical bar's room taken from the width brings no horizontal bar.
TEST_F(WindowEventsTest, AResizeHandsTheOuterSizeOn) {
  Event resize = Simple(Event::Type::Resize);
  // The two sizes differ only in width, 640 - 624 = 16, so mixing up outer and client would fail
  // the width checks below.
  resize.client = {624, 413};
  resize.outer = {640, 413};
  frame::DispatchWindowEvent(*Main(), resize);
  EXPECT_EQ(Main()->outerWidth, 640);
  EXPECT_EQ(Main()->outerHeight, 413);
  EXPECT_EQ(Main()->state.client.right, 624);
}

TEST_F(WindowEventsTest, AnExposeShowsTheGraphicsWithTheTextLayerOnTop) {
  screen::WindowData& window = *Main();
  screen::MoveTextCursor(window, 2, 1);
  screen::WriteCellText(window, "BOMP");
  // A copy, not a reference: the fill below overwrites the window's own image, and a reference
  // would then compare that image with itself.
  const platform::Image composed = screen::WindowImage(window);
  // What the window showed is lost (or was drawn over).
  std::fill(screen::WindowImage(window).pixels.begin(), screen::WindowImage(window).pixels.end(), platform::MakePixel(1, 2, 3));
  frame::DispatchWindowEvent(window, Simple(Event::Type::Expose));
  EXPECT_TRUE(screen::WindowImage(window).pixels == composed.pixels);
}

TEST_F(WindowEventsTest, CharactersGoIntoTheKeyQueueInOrder) {
  // Two of the codes lie above 0x7F. The cast to char below turns each back into its single byte,
  // so the comparison also catches a code that was changed or split on its way through the queue.
  for (int code : {0x41, 0x93, 0xAE}) frame::DispatchWindowEvent(*Main(), Simple(Event::Type::Char, code));
  std::string taken;
  while (auto key = frame::TakeKey(*Main())) taken += static_cast<char>(*key);
  EXPECT_EQ(taken, "A\x93\xAE");
}

}  // namespace
}  // namespace bomp::test
