// The events a window has received and the caller has not taken yet, in the
// order they came: what every backend's PollEvent and WaitEvent take from.
#pragma once

#include <deque>
#include <optional>

#include "platform/platform.h"

namespace bomp::platform {

class EventQueue {
 public:
  void Push(const Event& event) { events_.push_back(event); }
  void Push(Event::Type type, int code = 0) { Push(Event{type, code}); }
  // A ButtonPress or DoubleClick at (x, y).
  void PushMouse(Event::Type type, MouseButton button, int x, int y) {
    Event event{type, 0, x, y};
    event.button = button;
    Push(event);
  }
  // A Resize, unless it is the one pushed last: a window tells its size
  // only when it changed.
  void PushResize(WindowState state, Size client, Size outer) {
    if (lastResize_ && lastResize_->state == state && lastResize_->client == client &&
        lastResize_->outer == outer) {
      return;
    }
    Event event{Event::Type::Resize};
    event.state = state;
    event.client = client;
    event.outer = outer;
    lastResize_ = event;
    Push(event);
  }
  void PushScroll(ScrollAxis axis, ScrollAction action, int thumbPosition = 0) {
    Event event{Event::Type::Scroll, 0, thumbPosition};
    event.axis = axis;
    event.action = action;
    Push(event);
  }

  // Takes the oldest event; false when none is waiting.
  bool Take(Event& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
  }

  bool Empty() const { return events_.empty(); }
  // Drops the waiting events, and forgets the last Resize (for a new window).
  void Clear() {
    events_.clear();
    lastResize_.reset();
  }

 private:
  std::deque<Event> events_;
  std::optional<Event> lastResize_;
};

}  // namespace bomp::platform
