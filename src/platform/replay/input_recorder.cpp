/*
 * Passes calls on to a wrapped backend and its window, and turns the events the program takes into
 * lines of an input script. The window counts its polls and waits and hands each event with that
 * count to the platform, which chooses the entry's kind, stamps the time and writes the line.
 * Entries wait in memory until the clock line is out, which the first clock reading after Open, or
 * else Finish, brings about. Window and platform point at each other, so whichever goes first must
 * cut the link. Open has to succeed before anything is recorded; until then lines are dropped.
 */
#include "platform/replay/input_recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/replay/service_count.h"

namespace bomp::platform {

class RecordingWindow : public Window {
 public:
  RecordingWindow(RecordingPlatform* recorder, std::unique_ptr<Window> window)
      : recorder_(recorder), window_(std::move(window)) {}
  ~RecordingWindow() override {
    // The pointer is null once the platform has been destroyed or a newer window has taken this
    // one's place; then there is nobody left to tell.
    if (recorder_) recorder_->WindowGone(this);
  }

  void Present(const Image& image) override { window_->Present(image); }
  void SetImageSettler(std::function<void()> settle) override { window_->SetImageSettler(std::move(settle)); }
  void SetPartReader(PartReader read) override { window_->SetPartReader(std::move(read)); }
  void PresentPart(const Image& image, const ImagePart& part) override {
    window_->PresentPart(image, part);
  }

  bool PollEvent(Event& event) override {
    // The counter hears of the poll before the backend runs, so a shot taken inside the backend's
    // PollEvent gets this servicing's number through Service().
    services_.Poll();
    if (!window_->PollEvent(event)) {
      services_.PollFoundNothing();
      return false;
    }
    Took(event);
    return true;
  }

  bool WaitEvent(Event& event) override {
    services_.Wait();
    // A wait that ends without an event has still been counted, but it writes no entry.
    if (!window_->WaitEvent(event)) return false;
    Took(event);
    return true;
  }

  void SetScrollBars(const ScrollBars& bars) override { window_->SetScrollBars(bars); }
  void SetCaret(bool shown, const ImagePart& bar) override {
    window_->SetCaret(shown, bar);
  }
  void Destroy() override { window_->Destroy(); }

  std::int64_t Service() const { return services_.Count(); }
  void Detach() { recorder_ = nullptr; }

 private:
  void Took(const Event& event) {
    if (recorder_) recorder_->Took(event, services_.Count());
  }

  RecordingPlatform* recorder_;
  std::unique_ptr<Window> window_;
  ServiceCounter services_;
};

RecordingPlatform::RecordingPlatform(Platform& backend)
    : backend_(backend), startMs_(backend.MonotonicMs()), startClock_(backend.Now()) {}

RecordingPlatform::~RecordingPlatform() {
  // The held lines go out while the backend is still there. The window may live on after this:
  // once detached it still passes calls on, but records nothing.
  Finish();
  if (window_) window_->Detach();
}

bool RecordingPlatform::Open(const std::string& path, std::string& error) {
  path_ = path;
  file_ = OpenStdioFile(path, "wb");
  if (!file_) {
    error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  // This line starts with '#', not "at ", so WriteLine lets it through although the clock line is
  // not yet known.
  WriteLine("# The input of a bomp session; replay it with: bomp --headless --input " + path);
  return true;
}

bool RecordingPlatform::Finish() {
  // A second call, such as the destructor's after an explicit one, only repeats the first result.
  // Without an opened file the answer is true.
  if (!file_) return !failed_;
  if (!clockWritten_) {
    // The program never read the clock: the time the recording began.
    std::vector<std::string> lines = std::move(heldBack_);
    heldBack_.clear();
    // Must be set before the held lines are written, or WriteLine would put them straight back
    // into heldBack_.
    clockWritten_ = true;
    WriteLine(ClockLine(startClock_));
    for (const std::string& line : lines) WriteLine(line);
  }
  // Closing can be the moment a write error shows, so its result counts as well.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) std::fprintf(stderr, "bomp: %s: the recording could not be written whole\n", path_.c_str());
  return !failed_;
}

void RecordingPlatform::WriteLine(const std::string& line) {
  if (!file_) return;
  // Tests for the prefix "at ", which marks an entry. Entries must wait because ParseInputScript
  // refuses a clock line that follows one.
  if (!clockWritten_ && line.rfind("at ", 0) == 0) {
    heldBack_.push_back(line);
    return;
  }
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 || std::fflush(file_) != 0) {
    // The failure sticks until Finish reports it; later lines are still attempted.
    failed_ = true;
  }
}

void RecordingPlatform::Write(InputEntry entry) {
  // Time counts from the construction of this platform, not from Open.
  entry.timeMs = backend_.MonotonicMs() - startMs_;
  WriteLine(EntryLine(entry));
}

void RecordingPlatform::Took(const Event& event, std::int64_t service) {
  using Type = Event::Type;
  using Kind = InputEntry::Kind;
  lastService_ = service;
  InputEntry entry;
  entry.service = service;
  switch (event.type) {
    case Type::KeyDown: entry.kind = Kind::KeyDown; entry.code = event.code; break;
    case Type::KeyUp: entry.kind = Kind::KeyUp; entry.code = event.code; break;
    // Keeps the low byte, since a `char` entry takes only 0 to 255.
    case Type::Char: entry.kind = Kind::Char; entry.code = event.code & 0xFF; break;
    case Type::DoubleClick:
      if (event.button != MouseButton::Left) return;  // the replay's double-click is the left button's
      entry.kind = Kind::DoubleClick;
      break;
    case Type::Close: entry.kind = Kind::Close; break;
    case Type::Scroll:
      entry.kind = Kind::Scroll;
      entry.axis = event.axis;
      entry.action = event.action;
      // The position is stored for every scroll action, but EntryLine writes it for the thumb
      // only.
      entry.code = event.x;
      break;
    case Type::Command: {
      char name[40];
      if (event.code == kCommandCopyText) {
        entry.kind = Kind::CopyText;
        // Text and image copies share one counter, so a text copy followed by an image copy gives
        // bomp-copy-0001.txt and bomp-copy-0002.png.
        std::snprintf(name, sizeof name, "bomp-copy-%04d.txt", ++copies_);
      } else if (event.code == kCommandCopyTextAndGraphics) {
        entry.kind = Kind::CopyImage;
        std::snprintf(name, sizeof name, "bomp-copy-%04d.png", ++copies_);
      } else {
        return;
      }
      entry.file = name;
      break;
    }
    case Type::Resize: {
      // The window's own first size, and the answers to the program's
      // scroll bars (the client area changes, the outer size does not),
      // are no doing of the player's.
      const bool first = !sizeSeen_;
      sizeSeen_ = true;
      // Returns before outer_ is changed, so a window restored to the size it had before is seen
      // as unchanged and not written.
      if (event.state == WindowState::Minimised) return;  // nothing a replay shows
      const bool changed = event.outer != outer_;
      outer_ = event.outer;
      // outer_ has been updated even for the first size, which gives the next Resize something to
      // be compared with.
      if (first || !changed) return;
      entry.kind = Kind::Resize;
      entry.width = event.outer.width;
      entry.height = event.outer.height;
      break;
    }
    default:
      return;
  }
  Write(std::move(entry));
}

void RecordingPlatform::NoteShot(const std::string& file) {
  InputEntry entry;
  entry.kind = InputEntry::Kind::Shot;
  entry.file = file;
  // Taken while the backend was inside the servicing under way (or, before
  // the first one, at the first).
  entry.service = window_ ? std::max<std::int64_t>(window_->Service(), 1) : 1;
  Write(std::move(entry));
}

void RecordingPlatform::WindowGone(RecordingWindow* window) {
  if (window_ == window) window_ = nullptr;
}

std::unique_ptr<Window> RecordingPlatform::CreateWindow(const WindowSetup& setup) {
  std::unique_ptr<Window> inner = backend_.CreateWindow(setup);
  // When the backend makes no window, the current one stays attached and goes on recording.
  if (!inner) return nullptr;
  // Only one window records at a time. Detaching the old one stops its events from being mixed in
  // with those of the new one.
  if (window_) window_->Detach();
  auto window = std::make_unique<RecordingWindow>(this, std::move(inner));
  window_ = window.get();
  sizeSeen_ = false;
  return window;
}

bool RecordingPlatform::SetClipboardText(const std::string& utf8) {
  return backend_.SetClipboardText(utf8);
}
bool RecordingPlatform::SetClipboardImage(const Image& image) {
  return backend_.SetClipboardImage(image);
}
void RecordingPlatform::MessageBox(const std::string& title, const std::string& text,
                                   BoxIcon icon, BoxButtons buttons) {
  backend_.MessageBox(title, text, icon, buttons);
}
void RecordingPlatform::Beep() { backend_.Beep(); }

LocalTime RecordingPlatform::Now() {
  // The clock is read once and the same value is both written and returned, so the script holds
  // exactly what the program saw. Later readings pass through unrecorded.
  LocalTime now = backend_.Now();
  if (!clockWritten_ && file_) {
    // Set first, so that the held lines below are written and not held again; they follow the
    // clock line in the order they were taken.
    clockWritten_ = true;
    WriteLine(ClockLine(now));
    std::vector<std::string> lines = std::move(heldBack_);
    heldBack_.clear();
    for (const std::string& line : lines) WriteLine(line);
  }
  return now;
}

std::int64_t RecordingPlatform::MonotonicMs() { return backend_.MonotonicMs(); }
void RecordingPlatform::Sleep(std::uint32_t ms) { backend_.Sleep(ms); }
bool RecordingPlatform::Interactive() const { return backend_.Interactive(); }

}  // namespace bomp::platform
