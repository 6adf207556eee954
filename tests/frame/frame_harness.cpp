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

std::function<void()> g_script;
void RunTheScript() { g_script(); }

}  // namespace

void FakeWindow::Adopt() {
  if (!owner_) owner_ = screen::MainWindow();
}

bool FakeWindow::PollEvent(platform::Event& event) {
  Adopt();
  ++polls;
  if (onPoll) onPoll();
  if (events.empty()) return false;
  event = events.front();
  events.pop_front();
  return true;
}

bool FakeWindow::WaitEvent(platform::Event& event) {
  Adopt();
  ++waits;
  if (onWait) onWait();
  if (events.empty() && !later.empty()) {
    events.push_back(later.front());
    later.pop_front();
  }
  if (events.empty()) return false;
  event = events.front();
  events.pop_front();
  return true;
}

void FakeWindow::Destroy() {
  if (!snapshot || !owner_) return;
  snapshot->rows.clear();
  if (owner_->cells) {
    for (const screen::CellRow& row : *owner_->cells) {
      snapshot->rows.emplace_back(row.bytes.begin(), row.bytes.begin() + screen::kColumns);
    }
  }
  snapshot->cursorColumn = owner_->state.cursorColumn;
  snapshot->cursorRow = owner_->state.cursorRow;
  snapshot->caretShown = caretShown;
}

std::unique_ptr<platform::Window> FakePlatform::CreateWindow(const platform::WindowSetup&) {
  if (refuseWindow) return nullptr;
  if (carried) return std::move(carried);
  return std::make_unique<FakeWindow>();
}

platform::Event Char(int code) { return {platform::Event::Type::Char, code}; }
platform::Event KeyDown(int virtualKey) { return {platform::Event::Type::KeyDown, virtualKey}; }
platform::Event KeyUp(int virtualKey) { return {platform::Event::Type::KeyUp, virtualKey}; }
platform::Event Close() { return {platform::Event::Type::Close}; }
platform::Event DoubleClick() { return {platform::Event::Type::DoubleClick, 1}; }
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
  platform::SetHost(&platform_);
  ASSERT_EQ(screen::CreateMainWindow("bomp"), screen::kWindowCreated);
  Window().snapshot = &cells_;
}

void FrameTest::TearDown() {
  screen::DestroyMainWindow();
  frame::ResetRunState();
  platform::SetHost(nullptr);
  std::error_code error;
  std::filesystem::remove_all(dir_, error);
  EXPECT_FALSE(error) << error.message();
}

FakeWindow& FrameTest::Window() {
  screen::WindowData* main = screen::MainWindow();
  if (!main) throw std::logic_error("no main window");
  return static_cast<FakeWindow&>(*main->window);
}

screen::WindowData* FrameTest::Main() { return screen::MainWindow(); }

void FrameTest::QueueText(const std::string& bytes) {
  for (unsigned char c : bytes) Queue(Char(c));
}

int FrameTest::Run(std::function<void()> script) {
  g_script = std::move(script);
  auto fresh = std::make_unique<FakeWindow>();
  fresh->snapshot = &cells_;
  if (screen::WindowData* main = screen::MainWindow()) {
    FakeWindow& old = Window();
    fresh->events = std::move(old.events);
    fresh->later = std::move(old.later);
    fresh->onPoll = std::move(old.onPoll);
    fresh->onWait = std::move(old.onWait);
    old.snapshot = nullptr;
    (void)main;
  }
  platform_.carried = std::move(fresh);
  return frame::RunProgram(platform_, "/usr/games/GAME.EXE", RunTheScript);
}

void FrameTest::ExpectTextAtEnd(const std::vector<std::string>& rows, int column, int row) {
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
