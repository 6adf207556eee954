// The events a window has received and the caller has not taken yet, in the
// order they came: what every backend's PollEvent and WaitEvent take from.
#pragma once

#include <deque>

#include "platform/platform.h"

namespace bomp::platform {

class EventQueue {
 public:
  void Push(const Event& event) { events_.push_back(event); }
  void Push(Event::Type type, int code = 0, int x = 0, int y = 0) { Push(Event{type, code, x, y}); }

  // Takes the oldest event; false when none is waiting.
  bool Take(Event& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
  }

  bool Empty() const { return events_.empty(); }
  void Clear() { events_.clear(); }

 private:
  std::deque<Event> events_;
};

}  // namespace bomp::platform
