#include "platform/backends/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/changed_boxes.h"
#include "platform/kit/browser_keys.h"
#include "platform/kit/event_queue.h"
#include "platform/kit/key_events.h"
#include "platform/kit/paced_sleep.h"
#include "platform/kit/window_rules.h"
#include "platform/storage.h"
#include "platform/system_clock.h"
#include "platform/os/web/png_stored.h"

namespace bomp::platform {
namespace {

// The page's side of the backend (site/page.js, reached as Module.page).
// Event records are seven ints: kind, number (a button or a command), x, y,
// modifiers, and the lengths of the two texts: a key's DOM key value (or
// the text of a text event) and its DOM code.
EM_JS(int, page_take_event, (int* record, char* key, int keySize, char* code, int codeSize), {
  return Module.page.takeEvent(record, key, keySize, code, codeSize);
});
EM_ASYNC_JS(void, page_wait_event, (), { await Module.page.eventArrived(); });
// The page wakes the program from a sleep (at an animation frame, or by a
// timer) by calling `wake`; called at once, when the deadline has passed, it
// lets the program go on without being suspended. A yield lets the page
// handle what waits for it first. Both are Asyncify imports (cmake/web.cmake).
EM_JS(void, page_sleep_until, (double deadline), {
  return Asyncify.handleSleep((wake) => Module.page.sleepUntil(deadline, wake));
});
EM_JS(void, page_yield, (), { return Asyncify.handleSleep((wake) => Module.page.yield(wake)); });
EM_JS(void, page_window_rules, (int blinkMs, const char* menu), {
  Module.page.windowRules(blinkMs, UTF8ToString(menu));
});
EM_JS(void, page_create_window, (const char* title, int width, int height), {
  Module.page.createWindow(UTF8ToString(title), width, height);
});
// The picture: `pixels` holds width x height pixels in the canvas's byte
// order; `boxes` (count of them, four ints each: x, y, width, height) changed.
EM_JS(void, page_paint, (const void* pixels, int width, int height, const int* boxes, int count), {
  Module.page.paint(pixels, width, height, HEAP32.slice(boxes >> 2, (boxes >> 2) + 4 * count));
});
EM_JS(void, page_set_caret, (int shown, int x, int y, int w, int h), {
  Module.page.setCaret(shown, x, y, w, h);
});
EM_JS(void, page_destroy_window, (), { Module.page.destroyWindow(); });
EM_ASYNC_JS(void, page_message_box, (const char* title, const char* text, int icon, int help), {
  await Module.page.messageBox(UTF8ToString(title), UTF8ToString(text), icon, help);
});
EM_JS(void, page_beep, (), { Module.page.beep(); });
EM_ASYNC_JS(int, page_clipboard_text, (const char* text), {
  return await Module.page.clipboardText(UTF8ToString(text));
});
EM_ASYNC_JS(int, page_clipboard_png, (const void* data, int size), {
  return await Module.page.clipboardPng(HEAPU8.slice(data, data + size));
});
EM_JS(void, page_local_time, (int* out), {
  const now = new Date();
  const values = [now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
                  now.getMinutes(), now.getSeconds()];
  for (let i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = values[i];
});

// What the page's event records hold.
enum PageEvent {
  kKeyDown = 1, kKeyUp, kText, kButtonPress, kDoubleClick, kFocusIn, kFocusOut, kClose, kCommand,
};
// kKept: a key the page keeps for itself (fullscreen, the browser's keys).
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kKept = 8;

// The button of the page's number for it (1 left, 2 right, 3 middle).
MouseButton ButtonOf(int number) {
  return number == 2 ? MouseButton::Right : number == 3 ? MouseButton::Middle : MouseButton::Left;
}

// The pause between two looks at the page while the script computes without
// waiting: the page stays responsive even then.
constexpr double kLongestBusyMs = 50;

// How many pixels more than its parts a box joined from changed boxes may
// cover: one box more costs the page a call, a few thousand pixels about as much.
constexpr long long kJoinSlack = 4096;

// The copy menu for the page: {"label": ..., "items": [[command, label], ...]}.
std::string CopyMenuJson() {
  auto quoted = [](const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
      if (*c == '"' || *c == '\\') out += '\\';
      out += *c;
    }
    return out + '"';
  };
  std::string json = "{\"label\":" + quoted(kCopyMenuLabel) + ",\"items\":[";
  for (const MenuItem& item : kCopyMenuItems) {
    if (json.back() == ']') json += ',';
    json += "[" + std::to_string(item.command) + "," + quoted(item.label) + "]";
  }
  return json + "]}";
}

class WebPlatform;

// The window's picture goes to the page only where it changed, and only when
// the program is about to await the page (HandPicture): the page paints at
// its next animation frame from a copy in the canvas's byte order, which no
// drawing touches until the next hand-over.
class WebWindow : public Window {
 public:
  explicit WebWindow(WebPlatform* platform) : platform_(platform) {}
  ~WebWindow() override { Destroy(); }
  void Present(const Image& image) override {
    Note(image);
    compareAll_ = true;
  }
  void PresentPart(const Image& image, const ImagePart& part) override {
    if (Note(image)) changed_.Add(Within(part, image.width, image.height));
  }
  void HandPicture();
  bool PollEvent(Event& event) override;
  bool WaitEvent(Event& event) override;
  void SetScrollBars(const ScrollBars&) override {}  // the canvas is always the whole client area
  void SetCaret(bool shown, const ImagePart& bar) override {
    if (platform_) page_set_caret(shown, bar.x, bar.y, bar.width, bar.height);
  }
  void Destroy() override;

 private:
  // Notes the image presented; false when all of it is to be painted anew.
  bool Note(const Image& image) {
    if (image_ == &image && shown_.size() == image.pixels.size()) return true;
    image_ = &image;
    paintAll_ = true;
    return false;
  }
  void CompareAll(const Image& image);

  WebPlatform* platform_;
  const Image* image_ = nullptr;
  std::vector<Pixel> shown_;  // what the page was last handed, in its byte order
  ChangedBoxes changed_{kJoinSlack};
  bool compareAll_ = false;
  bool paintAll_ = false;
};

// A pixel in the canvas's byte order (R, G, B, A in memory).
constexpr Pixel CanvasPixel(Pixel p) { return 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu); }

class WebPlatform : public Platform {
 public:
  std::unique_ptr<Window> CreateWindow(const WindowSetup& setup) override {
    if (window_) return nullptr;
    auto window = std::make_unique<WebWindow>(this);
    window_ = window.get();
    page_window_rules(kCaretBlinkMs, CopyMenuJson().c_str());
    page_create_window(setup.title.c_str(), setup.client.width, setup.client.height);
    queue_.Clear();
    queue_.PushResize(WindowState::Restored, setup.client, setup.client);
    return window;
  }
  bool SetClipboardText(const std::string& utf8) override {
    SettleWindowImage();
    return page_clipboard_text(utf8.c_str()) != 0;
  }
  bool SetClipboardImage(const Image& image) override {
    const std::string png = EncodePng(image);
    SettleWindowImage();
    return page_clipboard_png(png.data(), static_cast<int>(png.size())) != 0;
  }
  void MessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                  BoxButtons buttons) override {
    pauses_.EndRun();
    BeforeWait();
    page_message_box(title.c_str(), text.c_str(), static_cast<int>(icon), buttons == BoxButtons::OkHelp);
    lastLook_ = emscripten_get_now();
  }
  void Beep() override { page_beep(); }
  LocalTime Now() override {
    pauses_.PayOwed();
    int v[6];
    page_local_time(v);
    return LocalTime{v[0], v[1], v[2], v[3], v[4], v[5]};
  }
  std::int64_t MonotonicMs() override {
    pauses_.PayOwed();
    return static_cast<std::int64_t>(emscripten_get_now());
  }

  // The pauses' policy of every window backend with the page's pace
  // (kWebPauses, paced_sleep.h): a pause shorter than a frame is joined to
  // the next, so the page is awaited once for two ticks, and a pause that
  // ended late is made up by the next ones. The page ends a short sleep at
  // the first animation frame after its deadline and a long one by a timer,
  // so the pauses that make one up may find their deadline passed: they go
  // on at once.
  void Sleep(std::uint32_t ms) override { pauses_.Sleep(ms); }

  bool NextEvent(Event& event, bool wait) {
    for (;;) {
      Pump();
      if (queue_.Take(event)) return true;
      if (!window_) return false;
      if (!wait) {
        if (emscripten_get_now() - lastLook_ > kLongestBusyMs) {
          SettleWindowImage();
          page_yield();
          lastLook_ = emscripten_get_now();
          continue;
        }
        return false;
      }
      pauses_.EndRun();
      BeforeWait();
      page_wait_event();
      lastLook_ = emscripten_get_now();
    }
  }

  void WindowGone() {
    SettleWindowImage();  // the page keeps the last picture
    window_ = nullptr;
    queue_.Clear();
    page_destroy_window();
  }

 private:
  // The page paints while the program awaits it: every await is preceded
  // by this.
  void SettleWindowImage() const {
    if (window_) window_->HandPicture();
  }

  // Before a wait (a pause, a wait for an event, a box) the stored files this
  // tab holds are let go too: no other tab waits for them while this one
  // waits (platform/storage.h).
  void BeforeWait() const {
    SettleWindowImage();
    ReleaseStoredFiles();
  }

  // A pause's sleep: the page wakes the program once the deadline has
  // passed (on the monotonic clock of paced_sleep.h; the page's clock counts
  // from its own origin).
  void SleepUntil(std::int64_t deadlineNs) {
    BeforeWait();
    page_sleep_until(emscripten_get_now() + static_cast<double>(deadlineNs - MonotonicNowNs()) / 1e6);
    lastLook_ = emscripten_get_now();
  }

  // Takes the page's waiting events into the queue, as the system's messages.
  void Pump() {
    int record[7];
    char key[256], code[64];
    while (page_take_event(record, key, sizeof key, code, sizeof code)) {
      const int kind = record[0], number = record[1], x = record[2], y = record[3];
      const std::string_view keyText(key, record[5]), codeText(code, record[6]);
      switch (kind) {
        case kKeyDown:
        case kKeyUp: Key(kind == kKeyUp, record[4], keyText, codeText); break;
        case kText: PushTypedText(keyText, queue_); break;
        case kButtonPress: queue_.PushMouse(Event::Type::ButtonPress, ButtonOf(number), x, y); break;
        case kDoubleClick: queue_.PushMouse(Event::Type::DoubleClick, ButtonOf(number), x, y); break;
        case kFocusIn: queue_.Push(Event::Type::FocusIn); break;
        case kFocusOut: queue_.Push(Event::Type::FocusOut); break;
        case kClose: queue_.Push(Event::Type::Close); break;
        case kCommand: queue_.Push(Event::Type::Command, number); break;
        default: break;
      }
    }
  }

  // A key pressed or let go in the page, as the Windows keyboard gives it.
  void Key(bool released, int modifiers, std::string_view key, std::string_view code) {
    KeyInput input = BrowserKeyInput(key, code, released);
    input.shift = modifiers & kShift;
    input.ctrl = modifiers & kCtrl;
    input.alt = modifiers & kAlt;
    if (modifiers & kKept) {
      keys_.Keep(input);
    } else {
      keys_.Translate(input, queue_);
    }
  }

  WebWindow* window_ = nullptr;
  EventQueue queue_;
  KeyEvents keys_;
  PacedSleep pauses_{kWebPauses, {MonotonicNowNs, [this](std::int64_t deadlineNs) { SleepUntil(deadlineNs); }}};
  double lastLook_ = 0;
};

void WebWindow::HandPicture() {
  if (!image_ || (!paintAll_ && !compareAll_ && changed_.Empty())) return;
  SettleImage();  // read below
  const Image& image = *image_;
  if (shown_.size() != image.pixels.size()) shown_.assign(image.pixels.size(), 0);
  if (paintAll_) {
    changed_.Take();
    changed_.Add({0, 0, image.width, image.height});
  } else if (compareAll_) {
    CompareAll(image);
  }
  paintAll_ = compareAll_ = false;
  std::vector<int> boxes;
  for (const ImagePart& box : changed_.Take()) {
    for (int y = box.y; y < box.y + box.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * image.width;
      std::transform(image.pixels.begin() + row + box.x, image.pixels.begin() + row + box.x + box.width,
                     shown_.begin() + row + box.x, CanvasPixel);
    }
    boxes.insert(boxes.end(), {box.x, box.y, box.width, box.height});
  }
  if (boxes.empty()) return;
  page_paint(shown_.data(), image.width, image.height, boxes.data(), static_cast<int>(boxes.size() / 4));
}

// The caller did not say what changed: each band of rows that differs from
// what the page was handed, as wide as its changes.
void WebWindow::CompareAll(const Image& image) {
  for (const ImagePart& band : ChangedBands(image, shown_.data(), [](Pixel p) { return CanvasPixel(p); })) {
    changed_.Add(band);
  }
}

bool WebWindow::PollEvent(Event& event) { return platform_ && platform_->NextEvent(event, false); }
bool WebWindow::WaitEvent(Event& event) { return platform_ && platform_->NextEvent(event, true); }

void WebWindow::Destroy() {
  if (!platform_) return;
  platform_->WindowGone();
  platform_ = nullptr;
}

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform() { return std::make_unique<WebPlatform>(); }

}  // namespace bomp::platform
