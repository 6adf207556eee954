// The frame's tests run the real screen (window records, window operations,
// cell text) on a small stand-in platform whose events are queued by the
// test at the moment it wants them, and which records boxes, beeps, sleeps
// and what the text layer held when the window went.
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

// The text layer of a window as it stood when the window was destroyed.
struct CellSnapshot {
  std::vector<std::string> rows;  // 80 bytes each
  int cursorColumn = 0, cursorRow = 0;
  bool caretShown = false;  // the platform caret
};

class FakeWindow : public platform::Window {
 public:
  std::deque<platform::Event> events;  // waiting now
  std::deque<platform::Event> later;   // arrive one by one while a wait blocks
  int polls = 0, waits = 0;
  std::function<void()> onPoll;  // called at every PollEvent
  std::function<void()> onWait;  // called at every WaitEvent
  bool caretShown = false;
  CellSnapshot* snapshot = nullptr;  // filled in by Destroy

  void Present(const platform::Image&) override {}
  bool PollEvent(platform::Event& event) override;
  bool WaitEvent(platform::Event& event) override;
  void SetScrollBars(const platform::ScrollBars&) override {}
  void SetCaret(bool shown, int, int, int, int) override { caretShown = shown; }
  void Destroy() override;

 private:
  void Adopt();
  screen::WindowData* owner_ = nullptr;
};

class FakePlatform : public platform::Platform {
 public:
  std::vector<Box> boxes;
  int beeps = 0;
  std::vector<std::uint32_t> sleeps;
  platform::LocalTime now{2026, 12, 18, 12, 34, 56};
  bool refuseWindow = false;
  // Given to the next window made (start-up makes the window of a run anew).
  std::unique_ptr<FakeWindow> carried;

  std::unique_ptr<platform::Window> CreateWindow(const platform::WindowSetup&) override;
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
platform::Event FocusIn();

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
  // Runs `script` through start-up to the end of the run; the exit code. The
  // events and hooks of the window made by SetUp go to the run's window.
  int Run(std::function<void()> script);
  // The text layer when the window went: rows 0, 1, ... hold `rows`, the
  // rest is blank, and the cursor stood at (column, row).
  void ExpectTextAtEnd(const std::vector<std::string>& rows, int column, int row);
  // Row r of the text layer when the window went.
  std::string RowAtEnd(int r) const { return cells_.rows.at(static_cast<std::size_t>(r)); }
  const CellSnapshot& CellsAtEnd() const { return cells_; }
  std::string SettingsDir() const { return dir_ + "/user"; }
  std::string MachineDir() const { return dir_ + "/machine"; }
  std::string RecordValue(const std::string& key) const;

  FakePlatform platform_;
  CellSnapshot cells_;
  std::string dir_;
};

// A row of the text layer holding `bytes` from column 0, blank after them.
std::string Row(const std::string& bytes);

}  // namespace bomp::test
