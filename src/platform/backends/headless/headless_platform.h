// The headless backend: no display, a virtual clock, and the player's
// actions read from an input script.
//
// Virtual time starts at 0 and moves only in Sleep (by its milliseconds) and
// in WaitEvent, which jumps to the time of the next entry when nothing is
// waiting. An entry whose time has come is delivered, in file order, at the
// next PollEvent or inside WaitEvent: a key entry as KeyDown (with Shift and
// Ctrl pressed around it as its prefixes say), its Char events and KeyUp; a
// text entry as its Char events; a double-click as ButtonPress(1) and
// DoubleClick(1); resize as Resize (held to the largest client size; the
// scroll bars take no room, so the outer size is the client size); close
// as Close; the menu entries as Command 103 / 104, after which the clipboard
// data that the command set is saved to the entry's file. A shot saves what
// the client area shows. When a wait would block and no entry is left,
// WaitEvent returns false. The single-event entries of recorded scripts
// (down, up, char, scroll) give just their event.
//
// The backend counts the window servicings (service_count.h); an entry that
// names its servicing is delivered there, and a wait that would block skips
// ahead to it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit/event_queue.h"
#include "platform/replay/input_script.h"
#include "platform/platform.h"
#include "platform/replay/service_count.h"

namespace bomp::platform {

struct RecordedBox {
  std::string title;
  std::string text;
  BoxIcon icon = BoxIcon::Error;
  BoxButtons buttons = BoxButtons::Ok;
};

struct CaretState {
  bool shown = false;
  int x = 0, y = 0, w = 0, h = 0;
};

class HeadlessWindow;

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(InputScript script);
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  std::unique_ptr<Window> CreateWindow(const WindowSetup& setup) override;
  bool SetClipboardText(const std::string& utf8) override;
  bool SetClipboardImage(const Image& image) override;
  void MessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                  BoxButtons buttons) override;
  void Beep() override;
  LocalTime Now() override;
  std::int64_t MonotonicMs() override;
  void Sleep(std::uint32_t ms) override;
  bool Interactive() const override { return false; }

  // What the run did, for tests and for the end of a run.
  std::int64_t VirtualMs() const { return now_; }
  int BeepCount() const { return beeps_; }
  const std::vector<RecordedBox>& MessageBoxes() const { return boxes_; }
  const std::optional<std::string>& ClipboardText() const { return clipboardText_; }
  const std::optional<Image>& ClipboardImage() const { return clipboardImage_; }
  // The image last presented, its pixels brought up to date (after Destroy a
  // copy of it); nullptr before the first Present.
  const Image* PresentedImage() const;
  // What the client area shows now: the presented image cut to the client
  // size, black where the image does not reach. This is what a shot saves.
  Image ClientAreaImage() const;
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  const ScrollBars& ShownScrollBars() const { return scrollBars_; }
  const CaretState& Caret() const { return caret_; }
  const std::string& WindowTitle() const { return title_; }
  bool WindowExists() const { return window_ != nullptr; }
  std::size_t EntriesLeft() const { return script_.entries.size() - nextEntry_; }
  // The window servicings so far (service_count.h).
  std::int64_t ServiceCount() const { return services_.Count(); }
  // Shots and copies that could not be saved (each also told on stderr).
  int FailedOutputs() const { return failedOutputs_; }
  // How often the window's image was presented.
  int PresentCount() const { return presents_; }
  // For tests of what the window is told: WatchPresents starts a fresh
  // record of the presents of the whole image and of the parts named by
  // PresentPart (a run keeps no such record, which would grow without end).
  void WatchPresents() {
    watchingPresents_ = true;
    wholePresents_ = 0;
    presentedParts_.clear();
  }
  int WholePresents() const { return wholePresents_; }
  const std::vector<ImagePart>& PresentedParts() const { return presentedParts_; }

  // Faults a test can make: no window can be made, the clipboard takes
  // nothing. And forgetting what the clipboard holds.
  void RefuseWindows(bool refuse) { refuseWindows_ = refuse; }
  void RefuseClipboard(bool refuse) { refuseClipboard_ = refuse; }
  void ForgetClipboard() {
    clipboardText_.reset();
    clipboardImage_.reset();
  }

  // Test facilities for tests that drive the window event by event. A run
  // uses none of them, and none keeps a record that grows during a run
  // unless a test asks for it.
  //
  // Events a test hands in go to whichever window is up (they outlive the
  // window that was up when they came) and come before the script's:
  // Inject's at the next PollEvent or WaitEvent, InjectLater's one at a
  // time, each when a WaitEvent finds nothing else waiting.
  void Inject(const Event& event) { injected_.Push(event); }
  void InjectLater(const Event& event) { injectedLater_.Push(event); }
  // A window made tells nothing of its showing (no Resize, no FocusIn).
  void QuietShowing(bool quiet) { quietShowing_ = quiet; }
  // Called at the start of every PollEvent, every WaitEvent, and when the
  // window goes (before anything of it is forgotten).
  void OnPoll(std::function<void()> hook) { onPoll_ = std::move(hook); }
  void OnWait(std::function<void()> hook) { onWait_ = std::move(hook); }
  void OnWindowGone(std::function<void()> hook) { onWindowGone_ = std::move(hook); }
  // The PollEvent and WaitEvent calls since the last window was made.
  int PollCount() const { return polls_; }
  int WaitCount() const { return waits_; }
  // WatchSleeps starts a fresh record of the milliseconds of every Sleep.
  void WatchSleeps() {
    watchingSleeps_ = true;
    sleeps_.clear();
  }
  const std::vector<std::uint32_t>& Sleeps() const { return sleeps_; }
  // Now() reads `now` at this moment; the virtual clock moves it on.
  void SetClock(const LocalTime& now) {
    script_.clock = now;
    clockBaseMs_ = now_;
  }
  void ForgetMessageBoxes() { boxes_.clear(); }

 private:
  friend class HeadlessWindow;
  bool NextEvent(Event& event, bool wait);
  bool TakeQueued(Event& event);
  void ClearQueue();
  bool TakeInjected(Event& event, bool wait);
  void Expand(const InputEntry& entry);
  void PushResize();
  void SettlePendingCopy();
  void SaveCopy(const InputEntry& entry);
  void SaveCopyIfPending(InputEntry::Kind kind);
  void Shoot(const InputEntry& entry);
  void Fail(const std::string& file, const std::string& why);
  void WindowGone();

  InputScript script_;
  std::size_t nextEntry_ = 0;
  std::int64_t now_ = 0;
  ServiceCounter services_;
  EventQueue queue_;
  std::deque<const InputEntry*> copies_;  // the menu copies queued, saved once handled
  const InputEntry* pendingCopy_ = nullptr;

  HeadlessWindow* window_ = nullptr;
  std::string title_;
  int maxWidth_ = 0, maxHeight_ = 0;
  int clientWidth_ = 0, clientHeight_ = 0;
  const Image* presented_ = nullptr;
  Image lastImage_;  // the presented image, kept when the window goes
  ScrollBars scrollBars_;
  CaretState caret_;

  int beeps_ = 0;
  std::vector<RecordedBox> boxes_;
  std::optional<std::string> clipboardText_;
  std::optional<Image> clipboardImage_;
  int failedOutputs_ = 0;
  int presents_ = 0;
  bool watchingPresents_ = false;
  int wholePresents_ = 0;
  std::vector<ImagePart> presentedParts_;
  bool refuseWindows_ = false;
  bool refuseClipboard_ = false;

  EventQueue injected_, injectedLater_;
  bool quietShowing_ = false;
  std::function<void()> onPoll_, onWait_, onWindowGone_;
  int polls_ = 0, waits_ = 0;
  bool watchingSleeps_ = false;
  std::vector<std::uint32_t> sleeps_;
  std::int64_t clockBaseMs_ = 0;  // the virtual time at which the clock read script_.clock
};

std::unique_ptr<HeadlessPlatform> MakeHeadlessPlatform(InputScript script);

}  // namespace bomp::platform
