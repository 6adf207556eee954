/*
 * Runs scripts through the real start-up on the headless platform and keeps what the text layer
 * held when the window went. SetUp builds a clean state and installs hooks; Run then passes the
 * script to RunProgram. While the window is polled or waited on, the hooks remember its record,
 * and when the window goes its cells, cursor and caret are copied into cells_, which the
 * expectations read afterwards. A window that was never polled or waited on leaves no snapshot.
 */
#include "frame/frame_harness.h"

#include <cstdlib>
#include <filesystem>

#include "data/strings.h"
#include "frame/errors.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "platform/settings.h"
#include "screen/screen_window.h"
#include "support/test_support.h"

namespace bomp::test {
namespace {

// RunProgram is handed a plain function, which cannot carry captures, so the script is parked here
// for RunTheScript to call. There is one slot, and a new Run replaces its content.
std::function<void()> g_script;
void RunTheScript() { g_script(); }

}  // namespace

platform::Event Char(int code) { return {platform::Event::Type::Char, code}; }
platform::Event KeyDown(int virtualKey) { return {platform::Event::Type::KeyDown, virtualKey}; }
platform::Event KeyUp(int virtualKey) { return {platform::Event::Type::KeyUp, virtualKey}; }
platform::Event Close() { return {platform::Event::Type::Close}; }
platform::Event DoubleClick() { return {platform::Event::Type::DoubleClick}; }  // the left button
platform::Event FocusIn() { return {platform::Event::Type::FocusIn}; }

std::string Row(const std::string& bytes) {
  std::string row = bytes;
  row.resize(screen::kColumns, ' ');
  return row;
}

void FrameTest::SetUp() {
  frame::ResetRunState();
  frame::InstallErrorReporter();
  data::ClearStringStack();
  dir_ = MakeTempDir();
  UseScratchSettings(SettingsDir(), MachineDir());
  platform_.QuietShowing(true);
  platform_.WatchSleeps();
  platform_.SetClock({2026, 12, 18, 12, 34, 56});
  // Adopting comes before the test's own hook, so a hook that closes the window still leaves a
  // snapshot.
  platform_.OnPoll([this] {
    Adopt();
    if (onPoll) onPoll();
  });
  platform_.OnWait([this] {
    Adopt();
    if (onWait) onWait();
  });
  platform_.OnWindowGone([this] { TakeSnapshot(); });
  // The hooks are in place before the host is installed, and the host before the window is made,
  // because the window is created on it.
  platform::SetHost(&platform_);
  ASSERT_EQ(screen::CreateMainWindow("bomp"), screen::kWindowCreated);
}

void FrameTest::Adopt() {
  if (!owner_) owner_ = screen::MainWindow();
}

// The window record outlives its platform window's Destroy; the main window
// pointer is already cleared then, hence the record adopted at servicing.
void FrameTest::TakeSnapshot() {
  screen::WindowData* owner = owner_;
  // Cleared so that the next window can be adopted; Adopt never replaces a record it already
  // holds.
  owner_ = nullptr;
  if (!owner) return;
  cells_.rows.clear();
  if (owner->cells) {
    for (const screen::CellRow& row : *owner->cells) {
      cells_.rows.emplace_back(row.bytes.begin(), row.bytes.begin() + screen::kColumns);
    }
  }
  cells_.cursorColumn = owner->state.cursorColumn;
  cells_.cursorRow = owner->state.cursorRow;
  cells_.caretShown = platform_.Caret().shown;
}

void FrameTest::TearDown() {
  // The window goes first, while the platform and this fixture's hooks are still there to serve
  // its destruction.
  screen::DestroyMainWindow();
  frame::ResetRunState();
  platform::SetHost(nullptr);
  std::error_code error;
  std::filesystem::remove_all(dir_, error);
  EXPECT_FALSE(error) << error.message();
}

screen::WindowData* FrameTest::Main() { return screen::MainWindow(); }

void FrameTest::QueueText(const std::string& bytes) {
  // Going through unsigned char keeps Shift_JIS bytes positive: 0x82 is queued as 130, not as -126
  // where char is signed.
  for (unsigned char c : bytes) Queue(Char(c));
}

int FrameTest::Run(std::function<void()> script) {
  g_script = std::move(script);
  // What the window made by SetUp held is not the run's: only the run's
  // window, once serviced, leaves its text layer.
  owner_ = nullptr;
  return frame::RunProgram(platform_, "/usr/games/GAME.EXE", RunTheScript);
}

void FrameTest::ExpectTextAtEnd(const std::vector<std::string>& rows, int column, int row) {
  // A fatal check, because the loop below indexes every row; with no snapshot there would be
  // nothing to index.
  ASSERT_EQ(cells_.rows.size(), static_cast<std::size_t>(screen::kRows)) << "no text layer seen";
  for (int r = 0; r < screen::kRows; ++r) {
    std::string expected = r < static_cast<int>(rows.size()) ? rows[r] : "";
    EXPECT_EQ(cells_.rows[r], Row(expected)) << "row " << r;
  }
  EXPECT_EQ(cells_.cursorColumn, column);
  EXPECT_EQ(cells_.cursorRow, row);
}

std::string FrameTest::RecordValue(const std::string& key) const {
  return platform::ReadSetting(platform::UserSettingsPath(), "LastError", key).value_or("<none>");
}

}  // namespace bomp::test
