/*
 * Shows the program's picture in a Win32 window and turns the window's messages into events.
 * Messages go from the thread's queue through the static window procedure into a deque, from which
 * polls and waits take one event at a time. Pictures go the other way: presenting notes an image,
 * a later poll or wait invalidates the window, and the paint message stretches the image onto it.
 * The program works in unzoomed pixels, so sizes and positions are multiplied by the zoom on the
 * way out and divided by it on the way in. The platform object registers the window class before
 * it makes a window, and also serves the clipboard, message boxes and paced pauses.
 */
#include "platform/win32/win32_platform.h"

#include <windows.h>
// The platform's own CreateWindow and MessageBox, not the system's macros.
#undef CreateWindow
#undef MessageBox

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/cp932.h"
#include "platform/system_clock.h"
#include "platform/win32/resources.h"
#include "platform/win32/wide.h"

namespace bomp::platform {
namespace {

constexpr wchar_t kWindowClass[] = L"BOMPMainWindow";
// Both scroll bars are in the style from the start; Create hides them, and SetBar shows each one
// when it has a range.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL;
constexpr UINT kPrivateCopyFormat = 0x501;
// The system menu's additions: a separator and the copy pop-up.
constexpr UINT kMenuSeparator = 100;
constexpr UINT kMenuCopy = 102;

class Win32Window;

// The whole window for a client area of `width` x `height` with the given
// scroll bars shown.
SIZE OuterSize(int width, int height, bool horizontal, bool vertical) {
  // AdjustWindowRectEx leaves room for the frame and title but not for scroll bars, so the bars
  // are added first. With a 17-pixel vertical bar, a 640-pixel client area counts as 657 before
  // the frame is added.
  RECT r{0, 0, width, height};
  if (vertical) r.right += GetSystemMetrics(SM_CXVSCROLL);
  if (horizontal) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
  AdjustWindowRectEx(&r, kStyle & ~(WS_HSCROLL | WS_VSCROLL), FALSE, 0);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

class Win32Window final : public Window {
 public:
  // The zoom divides mouse positions and sizes, so it must not be 0; Win32Platform keeps it within
  // 1 to 4.
  Win32Window(const WindowSetup& setup, int zoom) : setup_(setup), zoom_(zoom) {}
  ~Win32Window() override { Destroy(); }

  bool Create() {
    const SIZE outer = OuterSize(setup_.clientWidth * zoom_, setup_.clientHeight * zoom_, false, false);
    // Passing this lets Procedure find the object. While the call runs, hwnd_ is still null, so
    // Handle declines the messages of creation and they get the default treatment.
    hwnd_ = CreateWindowExW(0, kWindowClass, win32::Widen(setup_.title).c_str(), kStyle, 0, 0,
                            outer.cx, outer.cy, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return false;
    // Brings the window in line with horizontalShown_ and verticalShown_, which start false, and
    // gives the client area the full size asked for.
    ShowScrollBar(hwnd_, SB_BOTH, FALSE);
    AddCopyMenu();
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    // Sends the paint message at once. If no picture has been presented yet, Paint answers with an
    // Expose event, which tells the program to draw.
    UpdateWindow(hwnd_);
    return true;
  }

  // Notes the picture; the window is repainted from the polls, at most once
  // in kPaintIntervalMs (the script presents after every drawing statement,
  // many times a tick), and at once before a blocking wait.
  void Present(const Image& image) override {
    // The address is kept, not the pixels: the image must stay alive while the window may paint
    // it, and a paint shows what it holds at that moment.
    image_ = &image;
    changed_ = true;
  }

  // The message queue is read at most once a millisecond: the frame polls
  // after every statement, and each look into the queue is a call into the
  // system.
  bool PollEvent(Event& event) override {
    // Events already queued are handed out without looking at the clock or the system. Once they
    // are gone, further polls in the same millisecond return false even if messages are waiting.
    if (events_.empty() && hwnd_) {
      const std::int64_t now = MonotonicNowMs();
      if (now != lastPeekMs_) {
        lastPeekMs_ = now;
        // A picture painted at 1000 ms and changed at 1005 is invalidated by the first poll at
        // 1015 or later. This comes before the peeks because Windows hands out a paint message
        // when nothing else is waiting, so the loop below can still reach it.
        if (changed_ && now - lastPaintMs_ >= kPaintIntervalMs) Invalidate(now);
        MSG msg;
        while (events_.empty() && hwnd_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
      }
    }
    return Take(event);
  }

  bool WaitEvent(Event& event) override {
    // GetMessageW may block for long, so a noted picture is invalidated now, whatever the paint
    // interval says.
    if (changed_ && hwnd_) Invalidate(MonotonicNowMs());
    MSG msg;
    // Many messages, such as paints, make no event, so the loop goes on until one does. A quit
    // message or an error ends it, and the call then returns false.
    while (events_.empty() && hwnd_) {
      if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
      Dispatch(msg);
    }
    return Take(event);
  }

  void SetScrollBars(const ScrollBars& bars) override {
    if (!hwnd_) return;
    SetBar(SB_HORZ, bars.horizontalMax, bars.horizontalPosition, bars.horizontalPage);
    SetBar(SB_VERT, bars.verticalMax, bars.verticalPosition, bars.verticalPage);
  }

  void SetCaret(bool shown, int x, int y, int w, int h) override {
    // Kept even without the focus, since the system caret belongs to the focused window;
    // WM_SETFOCUS puts it up from these values.
    caret_ = {shown, x, y, w, h};
    if (focused_) PlaceCaret();
  }

  void Destroy() override {
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    // Cleared before DestroyWindow, together with the user data, so that the messages sent during
    // destruction no longer reach this object or queue events. A second call finds null and does
    // nothing, which lets the destructor follow an explicit Destroy.
    hwnd_ = nullptr;
    events_.clear();
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }

  HWND Handle() const { return hwnd_; }

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before this one find no user data and go to DefWindowProcW. This one goes
    // there too after the pointer is stored, because Handle declines it, and the default answer
    // lets creation continue.
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window) {
      LRESULT result = 0;
      if (window->Handle(hwnd, message, wParam, lParam, result)) return result;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

 private:
  static constexpr std::int64_t kPaintIntervalMs = 15;

  void Invalidate(std::int64_t now) {
    changed_ = false;
    lastPaintMs_ = now;
    // Only marks the window; the pixels are drawn when WM_PAINT is dispatched. FALSE keeps the
    // background from being erased first, which would flicker.
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  struct Caret {
    bool shown = false;
    int x = 0, y = 0, w = 0, h = 0;
  };

  void Dispatch(const MSG& msg) {
    // Posts the WM_CHAR messages for key presses; without it Typed would receive no text. A key's
    // KeyDown event therefore comes before its Char events.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  bool Take(Event& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
  }

  void Push(Event::Type type, int code = 0, int x = 0, int y = 0) {
    Event e;
    e.type = type;
    e.code = code;
    e.x = x;
    e.y = y;
    events_.push_back(e);
  }

  void AddCopyMenu() {
    // FALSE gives this window its own copy of the system menu, so the additions do not show in
    // other windows.
    HMENU system = GetSystemMenu(hwnd_, FALSE);
    HMENU copy = CreatePopupMenu();
    AppendMenuW(copy, MF_STRING, kCommandCopyText, L"テキスト(&T)");
    AppendMenuW(copy, MF_STRING, kCommandCopyTextAndGraphics, L"テキスト/グラフィック(&M)");
    AppendMenuW(system, MF_SEPARATOR, kMenuSeparator, nullptr);
    // AppendMenuW has no room for an identifier beside a submenu handle, so the pop-up goes in
    // through MENUITEMINFOW, which carries both. Inserting at the position equal to the item count
    // puts it last.
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    item.wID = kMenuCopy;
    item.hSubMenu = copy;
    wchar_t text[] = L"コピー(&Y)";
    item.dwTypeData = text;
    InsertMenuItemW(system, GetMenuItemCount(system), TRUE, &item);
  }

  void SetBar(int bar, int max, int position, int page) {
    bool& shown = bar == SB_HORZ ? horizontalShown_ : verticalShown_;
    if (max <= 0) {
      if (shown) ShowScrollBar(hwnd_, bar, FALSE);
      shown = false;
      return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_DISABLENOSCROLL greys the bar when the page covers the range instead of hiding it, so
    // visibility depends on max alone. With a page above 0 the thumb stops at max - page + 1: for
    // max 99 and page 10, at 90.
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = max;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    SetScrollInfo(hwnd_, bar, &info, TRUE);
    if (!shown) ShowScrollBar(hwnd_, bar, TRUE);
    shown = true;
  }

  void PlaceCaret() {
    // A caret's size is fixed when it is made, so each change removes the old one and makes
    // another. A new caret is hidden until ShowCaret.
    DestroyCaret();
    if (!caret_.shown) return;
    CreateCaret(hwnd_, nullptr, caret_.w * zoom_, caret_.h * zoom_);
    SetCaretPos(caret_.x * zoom_, caret_.y * zoom_);
    ShowCaret(hwnd_);
  }

  void Paint() {
    SettleImage();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (image_ && image_->width > 0 && image_->height > 0) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = image_->width;
      info.bmiHeader.biHeight = -image_->height;  // top-down
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      StretchDIBits(dc, 0, 0, image_->width * zoom_, image_->height * zoom_, 0, 0, image_->width,
                    image_->height, image_->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    } else {
      // With no picture to show, the program is asked to draw. BeginPaint and EndPaint still run,
      // because they validate the window; otherwise Windows would keep sending paint messages.
      Push(Event::Type::Expose);
    }
    EndPaint(hwnd_, &ps);
  }

  // Typed text: UTF-16 units (a surrogate pair in two messages) to Shift_JIS bytes.
  void Typed(wchar_t unit) {
    // The first half of a pair is held until the second arrives. A second half with none held is
    // dropped, and a held half is forgotten when an ordinary unit follows.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
      return;
    }
    std::wstring text;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (!highSurrogate_) return;
      text = {highSurrogate_, unit};
    } else {
      text = {unit};
    }
    highSurrogate_ = 0;
    if (unit < 0x80) {
      Push(Event::Type::Char, unit);
      return;
    }
    // One event per byte, so a double-byte character arrives as two: U+3042 becomes 0x82 and then
    // 0xA0.
    for (unsigned char byte : Utf8ToCp932Lenient(win32::Narrow(text))) Push(Event::Type::Char, byte);
  }

  void Resized(WPARAM kind, int width, int height) {
    Event e;
    e.type = Event::Type::Resize;
    e.code = kind == SIZE_MINIMIZED ? 1 : kind == SIZE_MAXIMIZED ? 2 : 0;
    // A minimized window reports no size. Otherwise the outer figures are the client area plus the
    // visible scroll bars, without the frame. At zoom 2, a 1280-pixel client with a 17-pixel bar
    // gives x = 640 and outerWidth = 640 + 8 = 648.
    if (e.code != 1) {
      e.x = width / zoom_;
      e.y = height / zoom_;
      e.outerWidth = e.x + (verticalShown_ ? GetSystemMetrics(SM_CXVSCROLL) / zoom_ : 0);
      e.outerHeight = e.y + (horizontalShown_ ? GetSystemMetrics(SM_CYHSCROLL) / zoom_ : 0);
    }
    events_.push_back(e);
  }

  void Scrolled(int bar, WPARAM wParam) {
    Event e;
    e.type = Event::Type::Scroll;
    e.code = bar == SB_HORZ ? 0 : 1;
    // The left and right codes of a horizontal bar have the same values as the up and down codes,
    // so these cases serve both bars. Windows does not move the thumb by itself; it stays put
    // until SetScrollBars sets the new position.
    switch (LOWORD(wParam)) {
      case SB_LINEUP: e.action = ScrollAction::LineBack; break;
      case SB_LINEDOWN: e.action = ScrollAction::LineForward; break;
      case SB_PAGEUP: e.action = ScrollAction::PageBack; break;
      case SB_PAGEDOWN: e.action = ScrollAction::PageForward; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // The message carries just 16 bits of the thumb position; GetScrollInfo gives all 32.
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, bar, &info);
        e.action = ScrollAction::Thumb;
        e.x = info.nTrackPos;
        break;
      }
      default: return;
    }
    events_.push_back(e);
  }

  bool Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // True means handled, with result as the answer; false passes the message to DefWindowProcW.
    // Until Create has stored the handle, everything is passed on.
    if (!hwnd_ || hwnd != hwnd_) return false;
    switch (message) {
      case WM_PAINT: Paint(); return true;
      // Once there is a picture, erasing is reported as done, so no black flashes before the
      // paint. Before that, the default handling fills the window with the class's black brush.
      case WM_ERASEBKGND: result = image_ ? 1 : 0; return image_ != nullptr;
      case WM_KEYDOWN: Push(Event::Type::KeyDown, static_cast<int>(wParam)); return true;
      case WM_KEYUP: Push(Event::Type::KeyUp, static_cast<int>(wParam)); return true;
      case WM_CHAR: Typed(static_cast<wchar_t>(wParam)); return true;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        // The short casts keep the sign of the coordinates. Buttons are numbered 1 left, 2 right,
        // 3 middle.
        Push(Event::Type::ButtonPress, message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 3,
             static_cast<short>(LOWORD(lParam)) / zoom_, static_cast<short>(HIWORD(lParam)) / zoom_);
        return true;
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK:
        // Takes the place of the second press: a double click gives ButtonPress, then DoubleClick,
        // whose position stays 0, 0.
        Push(Event::Type::DoubleClick,
             message == WM_LBUTTONDBLCLK ? 1 : message == WM_RBUTTONDBLCLK ? 2 : 3);
        return true;
      case WM_SIZE: Resized(wParam, LOWORD(lParam), HIWORD(lParam)); return true;
      case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // Neither dragging nor maximizing can make the window larger than the picture area without
        // scroll bars.
        const SIZE outer = OuterSize(setup_.clientWidth * zoom_, setup_.clientHeight * zoom_, false, false);
        limits->ptMaxTrackSize = POINT{outer.cx, outer.cy};
        limits->ptMaxSize = POINT{outer.cx, outer.cy};
        return true;
      }
      case WM_HSCROLL: Scrolled(SB_HORZ, wParam); return true;
      case WM_VSCROLL: Scrolled(SB_VERT, wParam); return true;
      case WM_SETFOCUS:
        focused_ = true;
        PlaceCaret();
        Push(Event::Type::FocusIn);
        return true;
      case WM_KILLFOCUS:
        focused_ = false;
        DestroyCaret();
        Push(Event::Type::FocusOut);
        return true;
      case WM_SYSCOMMAND:
        if (wParam == kCommandCopyText || wParam == kCommandCopyTextAndGraphics) {
          Push(Event::Type::Command, static_cast<int>(wParam));
          return true;
        }
        return false;
      // Only reports the request. The default handling would destroy the window at once; here it
      // stays until Destroy is called.
      case WM_CLOSE: Push(Event::Type::Close); return true;
      case WM_QUERYENDSESSION: result = TRUE; return true;
      case WM_COPY: Push(Event::Type::CopyRequest); return true;
      case kPrivateCopyFormat: Push(Event::Type::CopyFormat, static_cast<int>(wParam)); return true;
      default: return false;
    }
  }

  WindowSetup setup_;
  int zoom_;
  HWND hwnd_ = nullptr;
  const Image* image_ = nullptr;
  std::deque<Event> events_;
  Caret caret_;
  bool focused_ = false;
  bool horizontalShown_ = false;
  bool verticalShown_ = false;
  wchar_t highSurrogate_ = 0;
  // No clock reading equals -1, so the first poll looks into the queue. In the same way, -1000
  // below makes the first picture due at once.
  std::int64_t lastPeekMs_ = -1;
  std::int64_t lastPaintMs_ = -1000;
  bool changed_ = false;
};

// Puts `bytes` on the clipboard as `format`; the clipboard owns the memory then.
bool PutClipboard(UINT format, const void* bytes, std::size_t size) {
  // The caller must have opened and emptied the clipboard. Memory for it has to be movable, and it
  // is freed here only when SetClipboardData refuses it.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  void* target = GlobalLock(memory);
  std::memcpy(target, bytes, size);
  GlobalUnlock(memory);
  if (SetClipboardData(format, memory)) return true;
  GlobalFree(memory);
  return false;
}

class Win32Platform final : public Platform {
 public:
  explicit Win32Platform(Win32Options options) : options_(options) {
    if (options_.zoom < 1 || options_.zoom > 4) options_.zoom = 1;
  }

  std::unique_ptr<Window> CreateWindow(const WindowSetup& setup) override {
    if (!RegisterClass()) return nullptr;
    auto window = std::make_unique<Win32Window>(setup, options_.zoom);
    if (!window->Create()) return nullptr;
    main_ = window.get();
    return window;
  }

  bool SetClipboardText(const std::string& utf8) override {
    if (!OpenClipboard(Owner())) return false;
    EmptyClipboard();
    const std::wstring wide = win32::Widen(utf8);
    const std::string sjis = Utf8ToCp932Lenient(utf8);
    bool ok = PutClipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    // The call stands before the && so that the second format is offered even if the first failed;
    // the result is true only when both went in. The + 1 in each size takes in the closing null.
    ok = PutClipboard(CF_TEXT, sjis.c_str(), sjis.size() + 1) && ok;
    CloseClipboard();
    return ok;
  }

  bool SetClipboardImage(const Image& image) override {
    if (image.width <= 0 || image.height <= 0) return false;
    // A bottom-up 24-bit DIB, rows padded to four bytes.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
    // Filling with zeros also clears the row padding: at width 5 a row has 15 bytes of colour and
    // a stride of 16.
    std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + stride * image.height, 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = image.width;
    header.biHeight = image.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride * image.height);
    std::memcpy(dib.data(), &header, sizeof header);
    for (int y = 0; y < image.height; ++y) {
      // The top row of the image goes last: at height 3, row 0 lands in slot 2. Each pixel is
      // stored blue, green, red, so 0x112233 becomes 33 22 11.
      unsigned char* row = dib.data() + sizeof header + stride * (image.height - 1 - y);
      for (int x = 0; x < image.width; ++x) {
        const Pixel p = image.at(x, y);
        row[x * 3 + 0] = static_cast<unsigned char>(p);
        row[x * 3 + 1] = static_cast<unsigned char>(p >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(p >> 16);
      }
    }
    if (!OpenClipboard(Owner())) return false;
    EmptyClipboard();
    bool ok = PutClipboard(CF_DIB, dib.data(), dib.size());
    CloseClipboard();
    return ok;
  }

  void MessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                  BoxButtons buttons) override {
    UINT style = icon == BoxIcon::Error     ? MB_ICONERROR
                 : icon == BoxIcon::Warning ? MB_ICONWARNING
                                            : MB_ICONINFORMATION;
    if (buttons == BoxButtons::OkHelp) style |= MB_HELP;
    // The box runs its own message loop, so the main window still repaints, and events that arrive
    // meanwhile wait for the next poll. The Help button sends WM_HELP to the owner and leaves the
    // box open.
    MessageBoxW(Owner(), win32::Widen(text).c_str(), win32::Widen(title).c_str(), MB_OK | style);
  }

  void Beep() override { MessageBeep(MB_OK); }
  LocalTime Now() override { return LocalNow(); }
  std::int64_t MonotonicMs() override { return MonotonicNowMs(); }

  // A run of pauses keeps its pace: a pause asked within one pause of the
  // last deadline ends one pause after that deadline.
  void Sleep(std::uint32_t ms) override {
    const std::int64_t now = MonotonicNowMs();
    std::int64_t deadline = now + ms;
    // For 50 ms pauses with the last deadline at 1050: asked at 1060, the next ends at 1100, after
    // 40 ms; asked at 1130, it is too late to catch up and ends at 1180. The minimum keeps a pause
    // from exceeding what was asked. No messages are handled meanwhile.
    if (lastDeadline_ != 0 && now - lastDeadline_ < static_cast<std::int64_t>(ms)) {
      deadline = std::min(deadline, lastDeadline_ + ms);
    }
    if (deadline > now) SleepMonotonic(static_cast<std::uint32_t>(deadline - now));
    lastDeadline_ = deadline;
  }

 private:
  HWND Owner() const { return main_ ? main_->Handle() : nullptr; }

  static bool RegisterClass() {
    // The class is registered once per process. A failure is remembered too, so later CreateWindow
    // calls return null without another try.
    static const bool kRegistered = [] {
      WNDCLASSEXW c{};
      c.cbSize = sizeof c;
      // Without CS_DBLCLKS, Windows would send a second button press and no double-click messages.
      c.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
      c.lpfnWndProc = Win32Window::Procedure;
      c.hInstance = GetModuleHandleW(nullptr);
      c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      // The program icon of the executable's resources, or the system's.
      c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(BOMP_PROGRAM_ICON));
      if (!c.hIcon) c.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
      c.hIconSm = static_cast<HICON>(LoadImageW(c.hInstance, MAKEINTRESOURCEW(BOMP_PROGRAM_ICON), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
      c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      c.lpszClassName = kWindowClass;
      return RegisterClassExW(&c) != 0;
    }();
    return kRegistered;
  }

  Win32Options options_;
  Win32Window* main_ = nullptr;
  std::int64_t lastDeadline_ = 0;
};

// Per-monitor DPI awareness where the system has it (Windows 10 1703 on).
void BecomeDpiAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  // Looked up at run time, since a direct import would keep the program from starting on systems
  // that lack the function.
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto set = user32 ? reinterpret_cast<SetContext>(
                          reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                    : nullptr;
  if (set) set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));  // per monitor, version 2
}

}  // namespace

std::unique_ptr<Platform> MakeWin32Platform(Win32Options options) {
  // Awareness has to be set before the first window is made.
  BecomeDpiAware();
  return std::make_unique<Win32Platform>(options);
}

void UseParentConsole() {
  // A stream already sent to a file or pipe has a known type and is left alone. With just the
  // output redirected, errors still go to the console of the parent process. If there is none to
  // attach to, nothing changes.
  const bool haveOut = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
  const bool haveErr = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
  if (haveOut && haveErr) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!haveOut) std::freopen("CONOUT$", "w", stdout);
  if (!haveErr) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace bomp::platform
