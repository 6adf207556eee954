// The count of window servicings since the window was made: what ties a
// recorded event to the point of the program's run that took it.
//
// The program takes events only through PollEvent and WaitEvent. A
// servicing is either one call of WaitEvent, or one run of PollEvent calls
// up to the call that finds nothing (the window servicing between the
// script's steps drains the queue that way). The first servicing is number
// 1. The count does not depend on how many events a servicing took, so a
// replay that delivers the same events at the same servicings sees the
// program go through the same servicings.
#pragma once

#include <cstdint>

namespace bomp::platform {

class ServiceCounter {
 public:
  // At the start of every PollEvent call.
  void Poll() {
    if (!polling_) {
      ++count_;
      polling_ = true;
    }
  }
  // When a PollEvent call found nothing: the run of polls is over.
  void PollFoundNothing() { polling_ = false; }
  // At the start of every WaitEvent call.
  void Wait() {
    ++count_;
    polling_ = false;
  }
  // A wait that would block skips ahead to the servicing of the next event.
  void SkipTo(std::int64_t servicing) {
    if (servicing > count_) count_ = servicing;
  }
  std::int64_t Count() const { return count_; }

 private:
  std::int64_t count_ = 0;
  bool polling_ = false;
};

}  // namespace bomp::platform
