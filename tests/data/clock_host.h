// A platform that only tells the time, for the operations that read the clock.
#pragma once

#include "platform/platform.h"

namespace bomp::test {

class ClockHost : public platform::Platform {
 public:
  platform::LocalTime now;

  std::unique_ptr<platform::Window> CreateWindow(const platform::WindowSpec&) override {
    return nullptr;
  }
  bool SetClipboardText(const std::string&) override { return false; }
  bool SetClipboardImage(const platform::Image&) override { return false; }
  void MessageBox(const std::string&, const std::string&, platform::BoxIcon,
                  platform::BoxButtons) override {}
  void Beep() override {}
  platform::LocalTime Now() override { return now; }
  std::int64_t MonotonicMs() override { return 0; }
  void Sleep(std::uint32_t) override {}
};

}  // namespace bomp::test
