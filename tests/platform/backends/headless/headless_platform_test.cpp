/*
 * Feeds short input scripts to the headless platform and compares the events a window hands out,
 * turned into text by Describe and PollAll, with the text expected. Time is virtual: it moves when
 * a test sleeps or when a wait jumps ahead to the next entry, so exact milliseconds can be
 * checked. Fixture tests begin with Start, then mix polls, waits and sleeps, whose order decides
 * when an entry arrives. The other tests build their own platform, since they need no window or
 * want hooks and settings in place before one is created.
 */
#include "platform/backends/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"
#include "platform/event_text.h"

namespace bomp::platform {
namespace {

using Type = Event::Type;

class Headless : public testing::Test {
 protected:
  // Takes the Resize and FocusIn that showing the window brings, so a test's first poll meets its
  // own script. It returns void because the ASSERT macros need that. The two polls belong to
  // servicing 1, which tests that count servicings must allow for.
  void Start(const std::string& text) {
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(ParseInputScript(text, "t.txt", script, error)) << error.Message();
    platform_ = MakeHeadlessPlatform(std::move(script));
    window_ = platform_->CreateWindow(WindowSetup{"GAME", {64, 48}});
    ASSERT_TRUE(window_);
    Event e;
    ASSERT_TRUE(window_->PollEvent(e));
    EXPECT_EQ(Describe(e), "Resize(0,64,48,64,48)");
    ASSERT_TRUE(window_->PollEvent(e));
    EXPECT_EQ(Describe(e), "FocusIn");
  }
  std::string Poll() { return PollAll(*window_); }
  // "none" stands for a wait that returned false, so it cannot be mistaken for an event.
  std::string Wait() {
    Event e;
    return window_->WaitEvent(e) ? Describe(e) : "none";
  }

  // Declared before window_, so the window is destroyed first and the platform that made it
  // outlives it.
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<Window> window_;
};

TEST_F(Headless, ServicingsAreWaitsAndRunsOfPollsUpToAnEmptyOne) {
  Start("at 0 key a\nat 0 close\n");
  // Start took two events in servicing 1, which is still going on.
  EXPECT_EQ(platform_->ServiceCount(), 1);
  Event e;
  EXPECT_TRUE(window_->PollEvent(e));
  EXPECT_EQ(platform_->ServiceCount(), 1);
  // Takes Char, KeyUp and Close, then the empty poll that ends servicing 1. The count stays at 1
  // because servicing 2 begins only with the next call.
  Poll();  // the rest of the run, up to the empty poll
  EXPECT_EQ(platform_->ServiceCount(), 1);
  Poll();
  Poll();
  EXPECT_EQ(platform_->ServiceCount(), 3);
  // The script is used up, so this wait brings no event, yet it still counts as a servicing of its
  // own.
  Wait();
  EXPECT_EQ(platform_->ServiceCount(), 4);
  Poll();
  EXPECT_EQ(platform_->ServiceCount(), 5);
}

TEST_F(Headless, EntriesWithAServicingArriveThereWhateverTheirTime) {
  Start("at 0 service 3 down space\n"
        "at 0 service 3 char 32\n"
        "at 50 service 4 up space\n"
        "at 60 key x\n"  // a plain entry waits for its time and for the entries before it
        "at 9000 service 9 scroll v thumb 2\n"
        "at 9000 service 9 close\n");
  EXPECT_EQ(Poll(), "");  // the rest of servicing 1
  EXPECT_EQ(Poll(), "");  // 2
  EXPECT_EQ(Poll(), "KeyDown(32) Char(32)");  // 3
  EXPECT_EQ(Poll(), "KeyUp(32)");             // 4: its time of 50 ms is not waited for
  EXPECT_EQ(platform_->VirtualMs(), 0);
  EXPECT_EQ(Poll(), "");  // 5: the plain entry's time has not come
  // Brings the clock to exactly the 60 ms of the plain entry, which the next poll, servicing 6,
  // then delivers.
  platform_->Sleep(60);
  EXPECT_EQ(Poll(), "KeyDown(88) Char(120) KeyUp(88)");  // 6
  // A wait skips ahead to the servicing of the next entry and to its time.
  EXPECT_EQ(Wait(), "Scroll(1,4,2)");
  EXPECT_EQ(platform_->ServiceCount(), 9);
  EXPECT_EQ(platform_->VirtualMs(), 9000);
  // This entry also names servicing 9, but the wait before it was the whole of that servicing. It
  // arrives in the next one, 10: a servicing already past does not hold an entry back.
  EXPECT_EQ(Wait(), "Close");
  EXPECT_EQ(platform_->ServiceCount(), 10);
}

TEST_F(Headless, EntriesArriveWhenTheirTimeHasComeInFileOrder) {
  Start("at 0 key a\nat 20 text x\nat 20 key shift+ctrl+c\nat 35 close\n");
  EXPECT_EQ(Poll(), "KeyDown(65) Char(97) KeyUp(65)");
  // One millisecond short of the entries at 20, so the poll must find nothing.
  platform_->Sleep(19);
  EXPECT_EQ(Poll(), "");
  platform_->Sleep(1);
  // A text entry gives only its Char, while a key entry gives the presses, the character and the
  // releases. Modifiers go down in the order written and come up in reverse, and Ctrl+C gives the
  // control character 3.
  EXPECT_EQ(Poll(),
            "Char(120) KeyDown(16) KeyDown(17) KeyDown(67) Char(3) KeyUp(67) KeyUp(17) KeyUp(16)");
  EXPECT_EQ(platform_->VirtualMs(), 20);
  // Goes well past the entry at 35. Delivering it late must not set the clock back, so the time
  // stays 20 + 100 = 120.
  platform_->Sleep(100);
  EXPECT_EQ(Poll(), "Close");
  EXPECT_EQ(platform_->VirtualMs(), 120);
}

TEST_F(Headless, WaitJumpsToTheNextEntryAndEndsWithTheScript) {
  Start("at 500 key delete\nat 500 key home\nat 1200 doubleclick\n");
  EXPECT_EQ(Wait(), "KeyDown(46)");
  EXPECT_EQ(platform_->VirtualMs(), 500);
  EXPECT_EQ(Wait(), "KeyUp(46)");
  EXPECT_EQ(Wait(), "KeyDown(36)");
  EXPECT_EQ(Wait(), "KeyUp(36)");
  EXPECT_EQ(platform_->VirtualMs(), 500);
  // A double click begins with an ordinary press. With no position in the script, both land in the
  // middle of the 64 by 48 client area, at 32,24.
  EXPECT_EQ(Wait(), "ButtonPress(1,32,24)");
  EXPECT_EQ(platform_->VirtualMs(), 1200);
  EXPECT_EQ(Wait(), "DoubleClick(1,32,24)");
  // With nothing left to jump to, the wait returns false and leaves the clock at 1200.
  EXPECT_EQ(Wait(), "none");
  EXPECT_EQ(platform_->VirtualMs(), 1200);
  EXPECT_EQ(platform_->EntriesLeft(), 0u);
}

TEST_F(Headless, WaitDoesNotMoveTheClockForADueEntry) {
  Start("at 10 close\n");
  platform_->Sleep(30);
  EXPECT_EQ(Wait(), "Close");
  EXPECT_EQ(platform_->VirtualMs(), 30);
}

TEST_F(Headless, JapaneseTextGivesTwoBytesPerCharacter) {
  Start("at 0 text 動く\n");
  // The bytes are Shift_JIS: 0x93 0xAE for the first character and 0x82 0xAD for the second.
  EXPECT_EQ(Poll(), "Char(147) Char(174) Char(130) Char(173)");
}

TEST_F(Headless, ResizeIsHeldToTheWholeSurfaceAndShotsShowTheClientArea) {
  std::string dir = test::MakeTempDir();
  Start("at 0 shot " + dir + "/blank.png\nat 0 resize 40 30\nat 0 shot " + dir +
        "/small.png\nat 1 resize 1000 20\n");
  Image image(64, 48, MakePixel(0, 0, 255));
  image.at(0, 0) = MakePixel(255, 0, 0);
  // Before anything is presented the window shows black.
  EXPECT_EQ(Poll(), "Resize(0,40,30,40,30)");
  window_->Present(image);
  platform_->Sleep(1);
  // Width and height are limited separately: 1000 is cut to the surface's 64, while 20 fits and is
  // kept.
  EXPECT_EQ(Poll(), "Resize(0,64,20,64,20)");
  EXPECT_EQ(platform_->ClientWidth(), 64);
  Image shown = platform_->ClientAreaImage();
  EXPECT_EQ(shown.width, 64);
  EXPECT_EQ(shown.height, 20);
  EXPECT_EQ(shown.at(0, 0), MakePixel(255, 0, 0));
  EXPECT_EQ(shown.at(63, 19), MakePixel(0, 0, 255));
  // A PNG file starts with the byte 0x89, followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(test::ReadFile(dir + "/blank.png").substr(1, 3), "PNG");
  EXPECT_EQ(test::ReadFile(dir + "/small.png").substr(1, 3), "PNG");
  EXPECT_EQ(platform_->FailedOutputs(), 0);
  window_->Destroy();  // while the presented image still lives
}

TEST_F(Headless, ShotsAreSavedWhenReachedAfterTheEventsBeforeThem) {
  std::string dir = test::MakeTempDir();
  Start("at 5 key x\nat 5 shot " + dir + "/a.png\n");
  Image image(64, 48);
  window_->Present(image);
  Event e;
  platform_->Sleep(5);
  ASSERT_TRUE(window_->PollEvent(e));  // KeyDown; the shot waits behind the key
  EXPECT_TRUE(test::ReadFile(dir + "/a.png").empty());
  EXPECT_EQ(Poll(), "Char(120) KeyUp(88)");
  EXPECT_FALSE(test::ReadFile(dir + "/a.png").empty());
  window_->Destroy();  // while the presented image still lives
}

TEST_F(Headless, ShotThatCannotBeWrittenIsCounted) {
  Start("at 0 shot /nonexistent-dir/x.png\n");
  // A shot gives no event of its own, so the poll comes back empty whether or not the file could
  // be written.
  EXPECT_EQ(Poll(), "");
  EXPECT_EQ(platform_->FailedOutputs(), 1);
}

// A menu entry only sends the command; its file is written when the test, playing the program,
// sets the clipboard. The third entry gets no such answer: after the next poll it counts as a
// failed output and no file exists.
TEST_F(Headless, MenuCopiesSaveWhatTheCommandPutOnTheClipboard) {
  std::string dir = test::MakeTempDir();
  Start("at 0 menu copy-text " + dir + "/t.txt\nat 0 menu copy-image " + dir +
        "/i.png\nat 0 menu copy-text " + dir + "/none.txt\n");
  Event e;
  ASSERT_TRUE(window_->PollEvent(e));
  EXPECT_EQ(Describe(e), "Command(103)");
  EXPECT_TRUE(test::ReadFile(dir + "/t.txt").empty());
  platform_->SetClipboardText("動く向き\r\n");
  EXPECT_EQ(test::ReadFile(dir + "/t.txt"), "動く向き\r\n");
  ASSERT_TRUE(window_->PollEvent(e));
  EXPECT_EQ(Describe(e), "Command(104)");
  platform_->SetClipboardImage(Image(3, 2, MakePixel(1, 2, 3)));
  EXPECT_EQ(test::ReadFile(dir + "/i.png").substr(1, 3), "PNG");
  // A copy that fails leaves the clipboard alone: nothing stale is saved.
  ASSERT_TRUE(window_->PollEvent(e));
  EXPECT_EQ(Describe(e), "Command(103)");
  EXPECT_FALSE(window_->PollEvent(e));
  EXPECT_EQ(platform_->FailedOutputs(), 1);
  EXPECT_FALSE(std::ifstream(dir + "/none.txt").good());
  EXPECT_EQ(*platform_->ClipboardText(), "動く向き\r\n");
  EXPECT_EQ(platform_->ClipboardImage()->width, 3);
}

TEST_F(Headless, RefusedWindowsAndClipboardAndCountedPresents) {
  Start("");
  const Image image(64, 48);
  for (int n = 1; n <= 3; ++n) {
    window_->Present(image);
    EXPECT_EQ(platform_->PresentCount(), n);
  }
  platform_->RefuseClipboard(true);
  EXPECT_FALSE(platform_->SetClipboardText("text"));
  EXPECT_FALSE(platform_->SetClipboardImage(image));
  // Refusal works in both directions: reading gives nothing either, for text and for image.
  EXPECT_FALSE(platform_->ClipboardText() || platform_->ClipboardImage());
  platform_->RefuseClipboard(false);
  EXPECT_TRUE(platform_->SetClipboardText("text"));
  EXPECT_TRUE(platform_->SetClipboardImage(image));
  EXPECT_EQ(platform_->ClipboardText(), "text");
  platform_->ForgetClipboard();
  EXPECT_FALSE(platform_->ClipboardText() || platform_->ClipboardImage());

  // The platform allows one window at a time, so without this the next CreateWindow would return
  // null even if refusal did not work.
  window_->Destroy();
  platform_->RefuseWindows(true);
  EXPECT_EQ(platform_->CreateWindow(WindowSetup{"GAME", {64, 48}}), nullptr);
  platform_->RefuseWindows(false);
  EXPECT_NE(platform_->CreateWindow(WindowSetup{"GAME", {64, 48}}), nullptr);
}

TEST_F(Headless, NoEventsAfterDestroyAndThePictureIsKept) {
  Start("at 0 close\nat 10 key a\n");
  {
    // The image lives only in this block. Destroy is called before it goes, and the picture must
    // still be readable from the platform afterwards.
    Image image(64, 48, MakePixel(9, 9, 9));
    window_->Present(image);
    EXPECT_EQ(Wait(), "Close");
    window_->Destroy();
  }
  EXPECT_FALSE(platform_->WindowExists());
  // The key at 10 ms is still in the script, but a destroyed window delivers nothing.
  EXPECT_EQ(Wait(), "none");
  EXPECT_EQ(Poll(), "");
  ASSERT_TRUE(platform_->PresentedImage());
  EXPECT_EQ(platform_->PresentedImage()->at(5, 5), MakePixel(9, 9, 9));
  window_.reset();
  EXPECT_TRUE(platform_->CreateWindow(WindowSetup{"again", {8, 8}}));
}

TEST_F(Headless, OneWindowAtATime) {
  Start("");
  EXPECT_FALSE(platform_->CreateWindow(WindowSetup{}));
  // The refused window had an empty setup; the title shows that it left the existing window's data
  // alone.
  EXPECT_EQ(platform_->WindowTitle(), "GAME");
}

TEST_F(Headless, ScrollBarsCaretBeepsAndBoxesAreRecorded) {
  Start("");
  window_->SetScrollBars(ScrollBars{10, 2, 70, 5, 1, 19});
  window_->SetCaret(true, {8, 18, 2, 18});
  platform_->Beep();
  platform_->Beep();
  platform_->MessageBox("GAME.EXE", "line\r\n", BoxIcon::Error, BoxButtons::OkHelp);
  EXPECT_EQ(platform_->ShownScrollBars().horizontalMax, 10);
  EXPECT_EQ(platform_->ShownScrollBars().verticalPage, 19);
  EXPECT_TRUE(platform_->Caret().shown);
  EXPECT_EQ(platform_->Caret().y, 18);
  EXPECT_EQ(platform_->BeepCount(), 2);
  ASSERT_EQ(platform_->MessageBoxes().size(), 1u);
  EXPECT_EQ(platform_->MessageBoxes()[0].text, "line\r\n");
  EXPECT_EQ(platform_->MessageBoxes()[0].buttons, BoxButtons::OkHelp);
}

TEST(HeadlessClock, LocalTimeIsTheClockLinePlusVirtualTime) {
  InputScript script;
  InputScriptError error;
  ASSERT_TRUE(ParseInputScript("clock 2024-02-28 23:59:58\n", "c", script, error));
  auto platform = MakeHeadlessPlatform(std::move(script));
  EXPECT_EQ(platform->Now().second, 58);
  // 58 s plus 1999 ms is 59.999 s, and the fraction is dropped. One more millisecond carries
  // through minute, hour and day into February 29, as 2024 is a leap year.
  platform->Sleep(1999);
  EXPECT_EQ(platform->Now().second, 59);
  platform->Sleep(1);
  LocalTime t = platform->Now();
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  platform->Sleep(24u * 3600 * 1000);
  EXPECT_EQ(platform->Now().month, 3);
  EXPECT_EQ(platform->Now().day, 1);
  // Counts only the time slept, 1999 + 1 ms and one day, and takes nothing from the clock line.
  EXPECT_EQ(platform->MonotonicMs(), 24LL * 3600 * 1000 + 2000);
}

TEST(HeadlessClock, DefaultClockStartsAt2000) {
  auto platform = MakeHeadlessPlatform(InputScript{});
  LocalTime t = platform->Now();
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(platform->MonotonicMs(), 0);
}

TEST(HeadlessInjected, EventsHandedInComeFirstOutliveTheWindowAndLaterOnesOnePerBlockedWait) {
  InputScript script;
  InputScriptError error;
  ASSERT_TRUE(ParseInputScript("at 0 char 120\n", "i", script, error));
  HeadlessPlatform platform(std::move(script));
  platform.QuietShowing(true);
  auto window = platform.CreateWindow(WindowSetup{"GAME", {64, 48}});
  ASSERT_TRUE(window);
  platform.Inject(Event{Type::Char, 'a'});
  platform.InjectLater(Event{Type::Char, 'b'});
  platform.InjectLater(Event{Type::Close});
  window->Destroy();
  window.reset();
  window = platform.CreateWindow(WindowSetup{"GAME", {64, 48}});
  ASSERT_TRUE(window);
  // No Resize nor FocusIn; the injected event first, then the script's; a
  // poll never takes a later one.
  EXPECT_EQ(PollAll(*window), "Char(97) Char(120)");
  Event e;
  ASSERT_TRUE(window->WaitEvent(e));
  EXPECT_EQ(Describe(e), "Char(98)");
  // Close is still queued, but a poll does not take it; it needs a wait that would otherwise have
  // nothing to return.
  EXPECT_EQ(PollAll(*window), "");
  ASSERT_TRUE(window->WaitEvent(e));
  EXPECT_EQ(Describe(e), "Close");
  EXPECT_FALSE(window->WaitEvent(e));
}

TEST(HeadlessHooks, PollWaitAndGoneHooksAndTheCountsOfTheWindowUpNow) {
  HeadlessPlatform platform{InputScript{}};
  std::string seen;
  platform.OnPoll([&] { seen += 'p'; });
  platform.OnWait([&] { seen += 'w'; });
  // Records 'g' only if the window still counts as existing while the hook runs, which fixes the
  // hook's place before the end of Destroy.
  platform.OnWindowGone([&] {
    seen += platform.WindowExists() ? 'g' : '?';
  });
  auto window = platform.CreateWindow(WindowSetup{"GAME", {64, 48}});
  ASSERT_TRUE(window);
  Event e;
  window->PollEvent(e);
  window->PollEvent(e);
  window->WaitEvent(e);
  EXPECT_EQ(platform.PollCount(), 2);
  EXPECT_EQ(platform.WaitCount(), 1);
  window->Destroy();
  EXPECT_EQ(seen, "ppwg");
  window.reset();
  window = platform.CreateWindow(WindowSetup{"GAME", {64, 48}});
  // The counts start again with each new window. One sum covers both, as neither can be negative.
  EXPECT_EQ(platform.PollCount() + platform.WaitCount(), 0);
}

TEST(HeadlessSleeps, TheRecordIsKeptOnlyOnceWatchedAndTheClockCanBeSet) {
  HeadlessPlatform platform{InputScript{}};
  platform.Sleep(5);
  EXPECT_TRUE(platform.Sleeps().empty());
  platform.WatchSleeps();
  platform.Sleep(0);
  platform.Sleep(7);
  EXPECT_EQ(platform.Sleeps(), (std::vector<std::uint32_t>{0, 7}));
  platform.SetClock(LocalTime{2026, 12, 18, 12, 34, 56});
  LocalTime t = platform.Now();
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.minute, 34);
  EXPECT_EQ(t.second, 56);
  platform.Sleep(2000);
  EXPECT_EQ(platform.Now().second, 58);
  // 5 + 0 + 7 + 2000: the sleep before watching began counts too, and setting the clock does not
  // touch this time.
  EXPECT_EQ(platform.MonotonicMs(), 2012);
  // Watching again starts a new, empty record.
  platform.WatchSleeps();
  EXPECT_TRUE(platform.Sleeps().empty());
}

TEST(HeadlessBoxes, ForgettingTheBoxes) {
  HeadlessPlatform platform{InputScript{}};
  platform.MessageBox("T", "x", BoxIcon::Warning, BoxButtons::Ok);
  ASSERT_EQ(platform.MessageBoxes().size(), 1u);
  platform.ForgetMessageBoxes();
  EXPECT_TRUE(platform.MessageBoxes().empty());
}

}  // namespace
}  // namespace bomp::platform
