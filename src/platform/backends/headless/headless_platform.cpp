/*
 * Feeds an input script to the program through the platform interface, with no display and no real
 * waiting. Each poll or wait takes injected events first, then queued ones, and only when both are
 * empty turns the next due script entry into queued events or a saved picture. Time is the counter
 * now_, moved on by Sleep and by waits that skip to the next entry. A scripted copy spans two
 * calls: handing out its Command leaves it pending, and the clipboard setters then write its file.
 * If the caller comes back without setting the clipboard, the copy is counted as failed.
 */
#include "platform/backends/headless/headless_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/files.h"

namespace bomp::platform {

// Holds no state but the link to its platform, where everything is recorded. Once Destroy or
// Detach has cleared the link, calls do nothing and both event calls return false.
class HeadlessWindow : public Window {
 public:
  explicit HeadlessWindow(HeadlessPlatform* platform) : platform_(platform) {}
  ~HeadlessWindow() override { Destroy(); }

  void Present(const Image& image) override {
    if (!platform_) return;
    // Only the address is kept, so the caller's image must stay alive until another is presented
    // or the window goes, when WindowGone takes a copy.
    platform_->presented_ = &image;
    ++platform_->presents_;
    ++platform_->wholePresents_;
  }
  void PresentPart(const Image& image, const ImagePart& part) override {
    if (!platform_) return;
    platform_->presented_ = &image;
    ++platform_->presents_;
    if (platform_->watchingPresents_) platform_->presentedParts_.push_back(part);
  }
  bool PollEvent(Event& event) override { return platform_ && platform_->NextEvent(event, false); }
  bool WaitEvent(Event& event) override { return platform_ && platform_->NextEvent(event, true); }
  void SetScrollBars(const ScrollBars& bars) override {
    if (platform_) platform_->scrollBars_ = bars;
  }
  void SetCaret(bool shown, const ImagePart& bar) override {
    if (platform_) platform_->caret_ = CaretState{shown, bar.x, bar.y, bar.width, bar.height};
  }
  void Destroy() override {
    if (!platform_) return;
    // WindowGone still calls SettleImage on this window, so the link is cut only afterwards. A
    // second Destroy, such as the destructor's, returns at the test above.
    platform_->WindowGone();
    platform_ = nullptr;
  }

  // The platform is going before its window: the window becomes inert.
  void Detach() { platform_ = nullptr; }

 private:
  HeadlessPlatform* platform_;
};

HeadlessPlatform::HeadlessPlatform(InputScript script) : script_(std::move(script)) {}

HeadlessPlatform::~HeadlessPlatform() {
  SettlePendingCopy();
  // The caller owns the window and may keep it longer than the platform; without this its
  // destructor would call WindowGone on a dead object.
  if (window_) window_->Detach();
}

std::unique_ptr<HeadlessPlatform> MakeHeadlessPlatform(InputScript script) {
  return std::make_unique<HeadlessPlatform>(std::move(script));
}

std::unique_ptr<Window> HeadlessPlatform::CreateWindow(const WindowSetup& setup) {
  SettlePendingCopy();
  // One window at a time: a second request gets null until WindowGone has cleared window_.
  if (refuseWindows_ || window_ || setup.client.width < 1 || setup.client.height < 1) return nullptr;
  auto window = std::make_unique<HeadlessWindow>(this);
  window_ = window.get();
  title_ = setup.title;
  maxWidth_ = clientWidth_ = setup.client.width;
  maxHeight_ = clientHeight_ = setup.client.height;
  presented_ = nullptr;
  scrollBars_ = ScrollBars{};
  caret_ = CaretState{};
  // Drops events meant for an earlier window, but nextEntry_ and now_ stay, so a new window
  // continues the script where the last one left it.
  ClearQueue();
  polls_ = waits_ = 0;
  if (quietShowing_) return window;
  // A window that is shown learns its size and gets the keyboard focus.
  PushResize();
  queue_.Push(Event::Type::FocusIn);
  return window;
}

// The presented image with its pixels up to date (its caller may let parts lag).
const Image* HeadlessPlatform::PresentedImage() const {
  if (window_ && presented_ && presented_ != &lastImage_) window_->SettleImage();
  return presented_;
}

void HeadlessPlatform::WindowGone() {
  if (onWindowGone_) onWindowGone_();
  SettlePendingCopy();
  // Must run while window_ is still set, because PresentedImage settles lagging pixels only then.
  // The copy keeps the last picture available after the caller's image is gone.
  if (PresentedImage() && presented_ != &lastImage_) {
    lastImage_ = *presented_;
    presented_ = &lastImage_;
  }
  window_ = nullptr;
  ClearQueue();
}

// A poll returns false when nothing is due yet. A wait returns false only when the script has run
// out or the window is gone.
bool HeadlessPlatform::NextEvent(Event& event, bool wait) {
  SettlePendingCopy();
  if (wait) {
    services_.Wait();
    ++waits_;
    if (onWait_) onWait_();
  } else {
    services_.Poll();
    ++polls_;
    if (onPoll_) onPoll_();
  }
  if (window_ && TakeInjected(event, wait)) return true;
  while (window_) {
    if (TakeQueued(event)) return true;
    if (nextEntry_ == script_.entries.size()) break;
    const InputEntry& entry = script_.entries[nextEntry_];
    // An entry with a service number goes by the service count, others by time. With now_ at 200
    // and an entry at 500, a poll stops here, while a wait sets now_ to 500 and expands the entry
    // at once.
    const bool due = entry.service > 0 ? entry.service <= services_.Count() : entry.timeMs <= now_;
    if (!due) {
      if (!wait) break;
      // Nothing can happen before the next entry: skip ahead to it.
      if (entry.service > 0) services_.SkipTo(entry.service);
      // The maximum keeps the clock from running backwards when the entry's time is already past.
      now_ = std::max(now_, entry.timeMs);
    }
    // A shot queues no event, so the loop simply goes on to the following entry.
    ++nextEntry_;
    Expand(entry);
  }
  if (!wait) services_.PollFoundNothing();
  return false;
}

// Every Command of the queue is a menu copy's, whose entry waits beside it.
bool HeadlessPlatform::TakeQueued(Event& event) {
  if (!queue_.Take(event)) return false;
  pendingCopy_ = nullptr;
  if (event.type == Event::Type::Command) {
    // Commands and copies_ are filled in the same order, so the front entry belongs to this event.
    pendingCopy_ = copies_.front();
    copies_.pop_front();
  }
  return true;
}

void HeadlessPlatform::ClearQueue() {
  queue_.Clear();
  // Cleared together with the queue; a leftover entry would be paired with the wrong Command
  // later.
  copies_.clear();
}

bool HeadlessPlatform::TakeInjected(Event& event, bool wait) {
  // Events held for later are released one at a time, and only to a wait that would otherwise find
  // both queues empty.
  if (injected_.Empty() && wait && queue_.Empty()) {
    Event later;
    if (injectedLater_.Take(later)) injected_.Push(later);
  }
  return injected_.Take(event);
}

// Scroll bars take no room here: the client area is the size asked for.
void HeadlessPlatform::PushResize() {
  const Size client{clientWidth_, clientHeight_};
  queue_.PushResize(WindowState::Restored, client, client);
}

void HeadlessPlatform::Expand(const InputEntry& entry) {
  using Type = Event::Type;
  switch (entry.kind) {
    case InputEntry::Kind::Key: {
      const KeyStroke& key = entry.key;
      if (key.shift) queue_.Push(Type::KeyDown, vk::Shift);
      if (key.ctrl) queue_.Push(Type::KeyDown, vk::Control);
      queue_.Push(Type::KeyDown, key.vk);
      // The cast keeps bytes above 127 positive: 0x82 is sent as 130, not as -126 where char is
      // signed.
      for (char c : key.chars) queue_.Push(Type::Char, static_cast<unsigned char>(c));
      queue_.Push(Type::KeyUp, key.vk);
      if (key.ctrl) queue_.Push(Type::KeyUp, vk::Control);
      if (key.shift) queue_.Push(Type::KeyUp, vk::Shift);
      break;
    }
    case InputEntry::Kind::Text:
      for (char c : entry.chars) queue_.Push(Type::Char, static_cast<unsigned char>(c));
      break;
    case InputEntry::Kind::DoubleClick:
      queue_.PushMouse(Type::ButtonPress, MouseButton::Left, clientWidth_ / 2, clientHeight_ / 2);
      queue_.PushMouse(Type::DoubleClick, MouseButton::Left, clientWidth_ / 2, clientHeight_ / 2);
      break;
    case InputEntry::Kind::Resize:
      // The window cannot be made larger than the size that shows it all.
      clientWidth_ = std::min(entry.width, maxWidth_);
      clientHeight_ = std::min(entry.height, maxHeight_);
      PushResize();
      break;
    case InputEntry::Kind::CopyText:
    case InputEntry::Kind::CopyImage:
      queue_.Push(Type::Command,
           entry.kind == InputEntry::Kind::CopyText ? kCommandCopyText
                                                    : kCommandCopyTextAndGraphics);
      // Points into script_.entries, which must not change while a copy is queued or pending.
      copies_.push_back(&entry);
      break;
    case InputEntry::Kind::Shot:
      Shoot(entry);
      break;
    case InputEntry::Kind::Close:
      queue_.Push(Type::Close);
      break;
    case InputEntry::Kind::KeyDown: queue_.Push(Type::KeyDown, entry.code); break;
    case InputEntry::Kind::KeyUp: queue_.Push(Type::KeyUp, entry.code); break;
    case InputEntry::Kind::Char: queue_.Push(Type::Char, entry.code); break;
    case InputEntry::Kind::Scroll:
      queue_.PushScroll(entry.axis, entry.action, entry.code);
      break;
  }
}

Image HeadlessPlatform::ClientAreaImage() const {
  Image shot(clientWidth_, clientHeight_);
  // Called also for its effect: it brings the pixels up to date before the rows are copied. Only
  // the area common to client and image is copied, from the top left corner.
  if (!PresentedImage()) return shot;
  int w = std::min(clientWidth_, presented_->width);
  int h = std::min(clientHeight_, presented_->height);
  for (int y = 0; y < h; ++y) std::copy_n(presented_->row(y), w, shot.row(y));
  return shot;
}

void HeadlessPlatform::Shoot(const InputEntry& entry) {
  if (!SavePng(ClientAreaImage(), entry.file.c_str())) Fail(entry.file, "the shot cannot be written");
}

void HeadlessPlatform::Fail(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "bomp: %s: %s\n", file.c_str(), why.c_str());
  // A failure is only printed and counted; the script runs on.
  ++failedOutputs_;
}

// The copy command was handed out and its handling is over (the caller came
// back to the platform) without the clipboard being set: the copy failed,
// and the file is not written rather than given stale data.
void HeadlessPlatform::SettlePendingCopy() {
  if (!pendingCopy_) return;
  const InputEntry* entry = pendingCopy_;
  pendingCopy_ = nullptr;
  Fail(entry->file, "the copy put nothing on the clipboard");
}

// Reads the stored clipboard contents, so the setters must store them before calling this.
void HeadlessPlatform::SaveCopy(const InputEntry& entry) {
  if (entry.kind == InputEntry::Kind::CopyImage) {
    if (!SavePng(*clipboardImage_, entry.file.c_str())) Fail(entry.file, "the copied image cannot be written");
    return;
  }
  std::FILE* file = OpenStdioFile(entry.file, "wb");
  bool ok = file != nullptr;
  if (file) {
    const std::string& text = *clipboardText_;
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the condition so that the file is closed even after a short write; its
    // result counts because buffered bytes may reach the disk only then.
    ok = std::fclose(file) == 0 && ok;
  }
  if (!ok) Fail(entry.file, "the copied text cannot be written");
}

void HeadlessPlatform::SaveCopyIfPending(InputEntry::Kind kind) {
  // A text set while an image copy is pending leaves that copy pending; a later image can still
  // complete it.
  if (!pendingCopy_ || pendingCopy_->kind != kind) return;
  const InputEntry* entry = pendingCopy_;
  pendingCopy_ = nullptr;
  SaveCopy(*entry);
}

bool HeadlessPlatform::SetClipboardText(const std::string& utf8) {
  // A refusal leaves the copy pending, so the next call that settles it reports the failure.
  if (refuseClipboard_) return false;
  clipboardText_ = utf8;
  SaveCopyIfPending(InputEntry::Kind::CopyText);
  return true;
}

bool HeadlessPlatform::SetClipboardImage(const Image& image) {
  if (refuseClipboard_) return false;
  clipboardImage_ = image;
  SaveCopyIfPending(InputEntry::Kind::CopyImage);
  return true;
}

namespace {
// One line for the log: control characters shown as escapes.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}
}  // namespace

void HeadlessPlatform::MessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                                  BoxButtons buttons) {
  SettlePendingCopy();
  boxes_.push_back(RecordedBox{title, text, icon, buttons});
  std::fprintf(stderr, "bomp: message box \"%s\": %s\n", OneLine(title).c_str(),
               OneLine(text).c_str());
}

void HeadlessPlatform::Beep() { ++beeps_; }

LocalTime HeadlessPlatform::Now() {
  using namespace std::chrono;
  const LocalTime& c = script_.clock;
  sys_days day = year_month_day{year{c.year}, month{static_cast<unsigned>(c.month)},
                                std::chrono::day{static_cast<unsigned>(c.day)}};
  // The script's clock plus the whole seconds since clockBaseMs_. From 23:59:30 on 31 December,
  // 45500 ms add 45 seconds and give 00:00:15 on 1 January.
  sys_seconds t = day + hours{c.hour} + minutes{c.minute} + seconds{c.second} +
                  duration_cast<seconds>(milliseconds{now_ - clockBaseMs_});
  sys_days newDay = floor<days>(t);
  year_month_day date{newDay};
  hh_mm_ss<seconds> time{t - newDay};
  return LocalTime{static_cast<int>(date.year()),
                   static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day())),
                   static_cast<int>(time.hours().count()),
                   static_cast<int>(time.minutes().count()),
                   static_cast<int>(time.seconds().count())};
}

std::int64_t HeadlessPlatform::MonotonicMs() { return now_; }

void HeadlessPlatform::Sleep(std::uint32_t ms) {
  SettlePendingCopy();
  if (watchingSleeps_) sleeps_.push_back(ms);
  // Returns at once. Entries that fall due during the sleep are delivered by later polls or waits.
  now_ += ms;
}

}  // namespace bomp::platform
