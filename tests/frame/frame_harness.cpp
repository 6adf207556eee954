#include "frame/frame_harness.h"

#include <cstdlib>

#include "data/strings.h"
#include "frame/key_messages.h"
#include "frame/links.h"
#include "frame/quit.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace bomp::test {
namespace {

std::unique_ptr<screen::WindowData> g_main;
std::string g_cellText;
std::function<void()> g_script;

screen::WindowData* MainWindow() { return g_main.get(); }

void HandleEvent(screen::WindowData& window, const platform::Event& event) {
  using T = platform::Event::Type;
  switch (event.type) {
    case T::KeyDown: frame::OnKeyDown(window, event.code); break;
    case T::KeyUp: frame::OnKeyUp(window, event.code); break;
    case T::Char: frame::OnChar(window, event.code); break;
    case T::DoubleClick: window.awaitingKeyAtEnd = false; break;
    case T::Close: frame::OnCloseRequest(); break;
    default: break;
  }
}

void DestroyMainWindow() {
  if (!g_main) return;
  g_main.reset();
  frame::PostQuitNotice();
}

int CreateMainWindow(platform::Platform& platform, const std::string& title) {
  g_main = std::make_unique<screen::WindowData>();
  g_main->window = platform.CreateWindow({title, 640, 432});
  return 0;
}

void WriteCellText(screen::WindowData&, const char* bytes, std::size_t length) {
  g_cellText.append(bytes, length);
}

void SetCaretShown(screen::WindowData& window, bool shown) {
  window.state.caretShown = shown;
  window.window->SetCaret(shown, 0, 0, 2, 18);
}

void RunTheScript() { g_script(); }

}  // namespace

bool FakeWindow::PollEvent(platform::Event& event) {
  ++polls;
  if (onPoll) onPoll();
  if (events.empty()) return false;
  event = events.front();
  events.pop_front();
  return true;
}

bool FakeWindow::WaitEvent(platform::Event& event) {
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

std::unique_ptr<platform::Window> FakePlatform::CreateWindow(const platform::WindowSpec&) {
  return std::make_unique<FakeWindow>();
}

platform::Event Char(int code) { return {platform::Event::Type::Char, code}; }
platform::Event KeyDown(int virtualKey) { return {platform::Event::Type::KeyDown, virtualKey}; }
platform::Event KeyUp(int virtualKey) { return {platform::Event::Type::KeyUp, virtualKey}; }
platform::Event Close() { return {platform::Event::Type::Close}; }
platform::Event DoubleClick() { return {platform::Event::Type::DoubleClick, 1}; }

void FrameTest::SetUp() {
  frame::ResetRunState();
  data::ClearStringStack();
  g_cellText.clear();
  dir_ = MakeTempDir();
  setenv("XDG_CONFIG_HOME", SettingsDir().c_str(), 1);
  setenv("XDG_CONFIG_DIRS", MachineDir().c_str(), 1);
  platform::SetHost(&platform_);
  frame::Links& links = frame::LinkTable();
  links = frame::Links{};
  links.mainWindow = MainWindow;
  links.handleEvent = HandleEvent;
  links.destroyMainWindow = DestroyMainWindow;
  links.createMainWindow = CreateMainWindow;
  links.writeCellText = WriteCellText;
  links.setCaretShown = SetCaretShown;
  CreateMainWindow(platform_, "bomp");
}

void FrameTest::TearDown() {
  g_main.reset();
  frame::LinkTable() = frame::Links{};
  platform::SetHost(nullptr);
  std::string command = "rm -rf '" + dir_ + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

FakeWindow& FrameTest::Window() { return static_cast<FakeWindow&>(*g_main->window); }

screen::WindowData* FrameTest::Main() { return g_main.get(); }

void FrameTest::QueueText(const std::string& bytes) {
  for (unsigned char c : bytes) Queue(Char(c));
}

int FrameTest::Run(std::function<void()> script) {
  g_script = std::move(script);
  // The window made by SetUp stands for the one start-up creates; start-up
  // makes it again only when it is gone.
  frame::LinkTable().createMainWindow = [](platform::Platform& p, const std::string& title) {
    return g_main ? 0 : CreateMainWindow(p, title);
  };
  return frame::RunProgram(platform_, "/usr/games/GAME.EXE", RunTheScript);
}

std::string FrameTest::CellText() const { return g_cellText; }

std::string FrameTest::RecordValue(const std::string& key) const {
  return platform::ReadSetting(platform::UserSettingsPath(), "LastError", key).value_or("<none>");
}

}  // namespace bomp::test
