// Recording a session: what the program took from its window, written as an
// input script (the replay of a recorded game: os/posix/program_runs_test.cpp).
#include "platform/replay/input_recorder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/event_text.h"
#include "platform/backends/headless/headless_platform.h"
#include "support/test_support.h"

namespace bomp::platform {
namespace {

// The lines after the first (the comment naming the file).
std::string Body(const std::string& text) { return text.substr(text.find('\n') + 1); }

// The backend plays the scripted input and the recorder wraps it by reference, so the events a
// test takes from window_ pass through the recorder. The members are destroyed in reverse order,
// the window first and the backend last, so their declaration order matters.
class Recording : public testing::Test {
 protected:
  // Must run before Poll, Wait or Finish, which dereference the pointers it fills. Open comes
  // before CreateWindow, so the recording already has its file when the window appears.
  void Start(const std::string& input) {
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(ParseInputScript(input, "in.txt", script, error)) << error.Message();
    backend_ = MakeHeadlessPlatform(std::move(script));
    recorder_ = std::make_unique<RecordingPlatform>(*backend_);
    std::string why;
    ASSERT_TRUE(recorder_->Open(path_, why)) << why;
    window_ = recorder_->CreateWindow(WindowSetup{"GAME", {64, 48}});
    ASSERT_TRUE(window_);
  }
  std::string Poll() { return PollAll(*window_); }
  std::string Wait() {
    Event e;
    return window_->WaitEvent(e) ? Describe(e) : "none";
  }
  // Releases the window before ending the recording, then reads the file back without its first
  // line, which names the file.
  std::string Finish() {
    window_.reset();
    EXPECT_TRUE(recorder_->Finish());
    return Body(test::ReadFile(path_));
  }

  std::string dir_ = test::MakeTempDir();
  std::string path_ = dir_ + "/session.rec";
  std::unique_ptr<HeadlessPlatform> backend_;
  std::unique_ptr<RecordingPlatform> recorder_;
  std::unique_ptr<Window> window_;
};

TEST_F(Recording, WritesThePlayersEventsWithTheirServicings) {
  Start("clock 2026-01-02 03:04:05\n"
        "at 0 key a\n"
        "at 10 resize 32 24\n"
        "at 10 menu copy-text /dev/null\n"
        "at 20 doubleclick\n"
        "at 30 close\n");
  EXPECT_EQ(Poll(), "Resize(0,64,48,64,48) FocusIn KeyDown(65) Char(97) KeyUp(65)");
  // The clock as the program first reads it heads the script, before the
  // events taken earlier.
  LocalTime now = recorder_->Now();
  EXPECT_EQ(now.minute, 4);
  // Entries at 10 ms are not due in the first Poll; this moves the virtual clock on to them.
  recorder_->Sleep(10);
  EXPECT_EQ(Poll(), "Resize(0,32,24,32,24) Command(103)");
  EXPECT_TRUE(recorder_->SetClipboardText("copied"));
  window_->SetScrollBars(ScrollBars{});  // the program's own calls are not the player's
  recorder_->NoteShot("bomp-0001.png");
  EXPECT_EQ(Wait(), "ButtonPress(1,16,12)");
  EXPECT_EQ(Wait(), "DoubleClick(1,16,12)");
  EXPECT_EQ(Wait(), "Close");
  // The two Polls count as servicings 1 and 2, the three Waits as 3 to 5, so the double-click
  // stands under 4, which delivered DoubleClick. The opening Resize and FocusIn are not written,
  // and the copy's target /dev/null becomes a numbered name.
  EXPECT_EQ(Finish(),
            "clock 2026-01-02 03:04:05\n"
            "at 0 service 1 down a\n"
            "at 0 service 1 char 97\n"
            "at 0 service 1 up a\n"
            "at 10 service 2 resize 32 24\n"
            "at 10 service 2 menu copy-text bomp-copy-0001.txt\n"
            "at 10 service 2 shot bomp-0001.png\n"
            "at 20 service 4 doubleclick\n"
            "at 30 service 5 close\n");
  EXPECT_EQ(backend_->ClipboardText(), "copied");  // passed on to the backend
}

TEST_F(Recording, WithoutAClockReadTheStartTimeHeadsTheScript) {
  Start("clock 2026-01-02 03:04:05\nat 5 key space\nat 7 close\n");
  EXPECT_EQ(Wait(), "Resize(0,64,48,64,48)");
  EXPECT_EQ(Wait(), "FocusIn");
  EXPECT_EQ(Wait(), "KeyDown(32)");
  // Only what the program took is written: the space key's character and release, and the close at
  // 7 ms, were still waiting.
  EXPECT_EQ(Finish(),
            "clock 2026-01-02 03:04:05\n"
            "at 5 service 3 down space\n");
}

TEST(RecordingFile, ThatCannotBeWrittenSaysWhy) {
  InputScript script;
  auto backend = MakeHeadlessPlatform(std::move(script));
  RecordingPlatform recorder(*backend);
  std::string why;
  EXPECT_FALSE(recorder.Open("/nonexistent-dir/session.rec", why));
  EXPECT_EQ(why, "/nonexistent-dir/session.rec: cannot be written: No such file or directory");
}

}  // namespace
}  // namespace bomp::platform
