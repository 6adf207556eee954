// The meaning the frame gives to the events of the main window that are not
// the screen's own: the close, the clicks and the key messages.
#include "frame/frame_harness.h"
#include "frame/keys.h"
#include "frame/quit.h"
#include "frame/window_events.h"
#include "screen/screen_window.h"

namespace bomp::test {
namespace {

using platform::Event;

class WindowEventsTest : public FrameTest {};

Event Simple(Event::Type type, int code = 0) {
  Event e;
  e.type = type;
  e.code = code;
  return e;
}

TEST_F(WindowEventsTest, ACloseDestroysTheWindowAndPostsTheQuitNotice) {
  frame::DispatchWindowEvent(*Main(), Simple(Event::Type::Close));
  EXPECT_EQ(screen::MainWindow(), nullptr);
  EXPECT_TRUE(frame::TakeQuitNotice());
  EXPECT_FALSE(frame::TakeQuitNotice());
}

TEST_F(WindowEventsTest, ADoubleClickEndsTheWaitOfTheEndPrompt) {
  for (int button : {1, 2, 3}) {
    Main()->awaitingKeyAtEnd = true;
    frame::DispatchWindowEvent(*Main(), Simple(Event::Type::DoubleClick, button));
    EXPECT_FALSE(Main()->awaitingKeyAtEnd) << button;
  }
}

TEST_F(WindowEventsTest, AClickTakesTheFocusAndFocusEventsGiveAndTakeIt) {
  const struct {
    Event::Type type;
    int focusAfter;
  } steps[] = {{Event::Type::FocusIn, 1}, {Event::Type::FocusOut, 0}, {Event::Type::ButtonPress, 1},
               {Event::Type::ButtonPress, 1}, {Event::Type::FocusOut, 0}};
  for (const auto& step : steps) {
    frame::DispatchWindowEvent(*Main(), Simple(step.type, 1));
    EXPECT_EQ(Main()->state.hasFocus, step.focusAfter) << static_cast<int>(step.type);
  }
}

TEST_F(WindowEventsTest, CharactersGoIntoTheKeyQueueInOrder) {
  for (int code : {0x41, 0x93, 0xAE}) frame::DispatchWindowEvent(*Main(), Simple(Event::Type::Char, code));
  std::string taken;
  while (auto key = frame::TakeKey(*Main())) taken += static_cast<char>(*key);
  EXPECT_EQ(taken, "A\x93\xAE");
}

}  // namespace
}  // namespace bomp::test
