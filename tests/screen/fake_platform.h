// A tiny platform for the screen tests: a window that records what it is
// told (the presented image, scroll bars, caret, destruction) and a platform
// that records the clipboard and message boxes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace bomp::test {

// Stands in for the real platform and writes down what it is told, so tests can look at it
// afterwards. FakePlatform owns the log and hands its address to the FakeWindow it creates, whose
// methods fill it in. The log therefore outlives a window that has been destroyed, but the
// platform must outlive its windows. Creating another window empties the log, and an older window
// would then write into the same one.
struct FakeWindowLog {
  platform::WindowSetup setup;
  // Not owned: the address of the image last presented, for comparing identity, and readable only
  // while that image lives.
  const platform::Image* presented = nullptr;
  int presents = 0;        // Present and PresentPart calls
  int wholePresents = 0;   // Present calls
  std::vector<platform::ImagePart> parts;  // what PresentPart was told, in order
  platform::ScrollBars bars;
  int scrollBarCalls = 0;
  bool caretShown = false;
  int caretX = 0, caretY = 0, caretWidth = 0, caretHeight = 0;
  bool destroyed = false;
};

class FakeWindow : public platform::Window {
 public:
  explicit FakeWindow(FakeWindowLog* log) : log_(log) {}
  void Present(const platform::Image& image) override {
    log_->presented = &image;
    ++log_->presents;
    ++log_->wholePresents;
  }
  void PresentPart(const platform::Image& image, const platform::ImagePart& part) override {
    log_->presented = &image;
    ++log_->presents;
    log_->parts.push_back(part);
  }
  // There are never events, and WaitEvent returns at once instead of blocking.
  bool PollEvent(platform::Event&) override { return false; }
  bool WaitEvent(platform::Event&) override { return false; }
  void SetScrollBars(const platform::ScrollBars& bars) override {
    log_->bars = bars;
    ++log_->scrollBarCalls;
  }
  void SetCaret(bool shown, int x, int y, int w, int h) override {
    log_->caretShown = shown;
    log_->caretX = x;
    log_->caretY = y;
    log_->caretWidth = w;
    log_->caretHeight = h;
  }
  // Only sets a flag; the object itself goes when its unique_ptr does.
  void Destroy() override { log_->destroyed = true; }

 private:
  FakeWindowLog* log_;
};

struct ShownBox {
  std::string title, text;
  platform::BoxIcon icon;
  platform::BoxButtons buttons;
};

class FakePlatform : public platform::Platform {
 public:
  FakeWindowLog window;
  // Set by a test to make creation fail; the log of an earlier window is then left as it was.
  bool refuseWindow = false;
  bool refuseClipboard = false;
  // Empty until a text is accepted, which tells no text from an empty one; a refused call keeps
  // the previous value.
  std::optional<std::string> clipboardText;
  std::optional<platform::Image> clipboardImage;
  std::vector<ShownBox> boxes;

  std::unique_ptr<platform::Window> CreateWindow(const platform::WindowSetup& setup) override {
    if (refuseWindow) return nullptr;
    window = FakeWindowLog{};
    window.setup = setup;
    return std::make_unique<FakeWindow>(&window);
  }
  bool SetClipboardText(const std::string& utf8) override {
    if (refuseClipboard) return false;
    clipboardText = utf8;
    return true;
  }
  bool SetClipboardImage(const platform::Image& image) override {
    if (refuseClipboard) return false;
    clipboardImage = image;
    return true;
  }
  void MessageBox(const std::string& title, const std::string& text, platform::BoxIcon icon,
                  platform::BoxButtons buttons) override {
    boxes.push_back({title, text, icon, buttons});
  }
  void Beep() override {}
  platform::LocalTime Now() override { return {}; }
  // Time stands still, and Sleep does not advance it, so a loop waiting for this clock to move
  // would not end.
  std::int64_t MonotonicMs() override { return 0; }
  void Sleep(std::uint32_t) override {}
};

}  // namespace bomp::test
