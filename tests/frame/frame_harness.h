// A small stand-in platform and main window for the frame's tests: events
// are queued by the test, boxes, beeps and sleeps are recorded, and the cell
// text written to the window is collected as bytes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/window_data.h"

namespace bomp::test {

struct Box {
  std::string title, text;
  platform::BoxIcon icon;
  platform::BoxButtons buttons;
};

class FakeWindow : public platform::Window {
 public:
  std::deque<platform::Event> events;  // waiting now
  std::deque<platform::Event> later;   // arrive one by one while a wait blocks
  int polls = 0, waits = 0;
  std::function<void()> onPoll;  // called at every PollEvent
  std::function<void()> onWait;  // called at every WaitEvent
  bool caretShown = false;

  void Present(const platform::Image&) override {}
  bool PollEvent(platform::Event& event) override;
  bool WaitEvent(platform::Event& event) override;
  void SetScrollBars(const platform::ScrollBars&) override {}
  void SetCaret(bool shown, int, int, int, int) override { caretShown = shown; }
  void Destroy() override {}
};

class FakePlatform : public platform::Platform {
 public:
  std::vector<Box> boxes;
  int beeps = 0;
  std::vector<std::uint32_t> sleeps;
  platform::LocalTime now{2026, 12, 18, 12, 34, 56};

  std::unique_ptr<platform::Window> CreateWindow(const platform::WindowSpec&) override;
  bool SetClipboardText(const std::string&) override { return true; }
  bool SetClipboardImage(const platform::Image&) override { return true; }
  void MessageBox(const std::string& title, const std::string& text, platform::BoxIcon icon,
                  platform::BoxButtons buttons) override {
    boxes.push_back({title, text, icon, buttons});
  }
  void Beep() override { ++beeps; }
  platform::LocalTime Now() override { return now; }
  std::int64_t MonotonicMs() override { return 0; }
  void Sleep(std::uint32_t ms) override { sleeps.push_back(ms); }
};

// Key and window events as the window delivers them.
platform::Event Char(int code);
platform::Event KeyDown(int virtualKey);
platform::Event KeyUp(int virtualKey);
platform::Event Close();
platform::Event DoubleClick();

// The fixture: a fresh run state, settings in a temporary directory, the
// fake platform installed and a main window made.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  FakeWindow& Window();        // the main window's platform window (must exist)
  screen::WindowData* Main();  // nullptr once destroyed
  void Queue(const platform::Event& event) { Window().events.push_back(event); }
  void QueueText(const std::string& bytes);
  void QueueLater(const platform::Event& event) { Window().later.push_back(event); }
  // Runs `script` through start-up to the end of the run; the exit code.
  int Run(std::function<void()> script);
  // The bytes written as cell text to the main window so far.
  std::string CellText() const;
  std::string SettingsDir() const { return dir_ + "/user"; }
  std::string MachineDir() const { return dir_ + "/machine"; }
  std::string RecordValue(const std::string& key) const;

  FakePlatform platform_;
  std::string dir_;
};

}  // namespace bomp::test
