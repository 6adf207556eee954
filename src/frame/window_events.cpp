/*
 * Routes the main window's platform events to the key queue, the close or the screen's operations.
 * The servicing and waiting loops call it with one event at a time. Nothing is returned, so those
 * loops learn of a key or a close from the run state and the quit notice.
 */
#include "frame/window_events.h"

#include "frame/key_messages.h"
#include "frame/quit.h"
#include "frame/run_state.h"
#include "screen/screen_copy.h"
#include "screen/screen_window.h"

namespace bomp::frame {
namespace {

// A value outside the three named states also reaches the last return and counts as restored.
screen::SizeKind SizeKindOf(platform::WindowState state) {
  switch (state) {
    case platform::WindowState::Minimised: return screen::kSizeMinimised;
    case platform::WindowState::Maximised: return screen::kSizeMaximised;
    case platform::WindowState::Restored: break;
  }
  return screen::kSizeRestored;
}

}  // namespace

void DispatchWindowEvent(screen::WindowData& window, const platform::Event& event) {
  using platform::Event;
  switch (event.type) {
    case Event::Type::KeyDown: OnKeyDown(window, event.code); break;
    case Event::Type::KeyUp: OnKeyUp(window, event.code); break;
    case Event::Type::Char: OnChar(window, event.code); break;
    // The flag is set while the end-of-run prompt waits, so clearing it lets a double click
    // dismiss the prompt without queuing a key.
    case Event::Type::DoubleClick: State().awaitingKeyAtEnd = false; break;
    case Event::Type::ButtonPress:  // only a left-button press takes the focus
      // A left press does nothing here when the window already has the focus.
      if (event.button == platform::MouseButton::Left && !window.state.hasFocus) screen::TakeFocus(window, true);
      break;
    case Event::Type::Resize:
      screen::ChangeSize(window, SizeKindOf(event.state), event.client, event.outer);
      break;
    case Event::Type::Scroll: screen::ScrollView(window, event.axis, event.action, event.x); break;
    case Event::Type::FocusIn: screen::TakeFocus(window, true); break;
    case Event::Type::FocusOut: screen::TakeFocus(window, false); break;
    case Event::Type::Expose: screen::Repaint(window); break;
    // The callers' loops fetch the main window anew before each event, so none keeps the destroyed
    // one.
    case Event::Type::Close: OnCloseRequest(); break;  // `window` is gone now
    case Event::Type::Command:
      // Any other command code is ignored.
      if (event.code == platform::kCommandCopyText) screen::CopyText(window);
      if (event.code == platform::kCommandCopyTextAndGraphics) screen::CopyTextAndGraphics(window);
      break;
    case Event::Type::CopyRequest: screen::CopyForRequest(window); break;
    case Event::Type::CopyFormat: screen::SetCopyFormat(window, event.code); break;
  }
}

}  // namespace bomp::frame
