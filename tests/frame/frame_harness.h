// The frame's tests run the real screen (window records, window operations,
// cell text) on the headless platform, with no input script: the test hands
// in the events at the moment it wants them, and the platform records boxes,
// beeps and sleeps. The fixture keeps what the text layer held when the
// window went.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_platform.h"
#include "platform/platform.h"
#include "screen/window_data.h"

namespace bomp::test {

using Box = platform::RecordedBox;

// The text layer of a window as it stood when the window was destroyed.
struct CellSnapshot {
  std::vector<std::string> rows;  // 80 bytes each
  int cursorColumn = 0, cursorRow = 0;
  bool caretShown = false;  // the platform caret
};

// Key and window events as the window delivers them.
platform::Event Char(int code);
platform::Event KeyDown(int virtualKey);
platform::Event KeyUp(int virtualKey);
platform::Event Close();
platform::Event DoubleClick();
platform::Event FocusIn();

// The fixture: a fresh run state, settings in a temporary directory, the
// headless platform installed (windows made quietly, sleeps watched, the
// clock at 2026-12-18 12:34:56) and a main window made.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  screen::WindowData* Main();  // nullptr once destroyed
  // Events waiting now; events that arrive one by one while a wait blocks.
  void Queue(const platform::Event& event) { platform_.Inject(event); }
  void QueueText(const std::string& bytes);
  void QueueLater(const platform::Event& event) { platform_.InjectLater(event); }
  // Runs `script` through start-up to the end of the run; the exit code. The
  // events queued and the hooks go to the run's window.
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

  platform::HeadlessPlatform platform_{platform::InputScript{}};
  // Called at every PollEvent and every WaitEvent of the platform window.
  std::function<void()> onPoll, onWait;
  CellSnapshot cells_;
  std::string dir_;

 private:
  void Adopt();
  void TakeSnapshot();
  // The window record of the platform window up now, once it was serviced.
  screen::WindowData* owner_ = nullptr;
};

// A row of the text layer holding `bytes` from column 0, blank after them.
std::string Row(const std::string& bytes);

// The title of a run's boxes, the program's base name and ".EXE", for a run
// of ".../GAME.EXE": Windows names the program by its own file, whatever
// the command line says.
#ifdef _WIN32
inline const std::string kBoxTitle = "test_frame.EXE";
#else
inline const std::string kBoxTitle = "GAME.EXE";
#endif

}  // namespace bomp::test
