#include "platform/backends/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/kit/key_events.h"
#include "platform/kit/picture_scale.h"
#include "platform/kit/shots.h"
#include "platform/system_clock.h"
#include "platform/kit/timing_notes.h"
#include "platform/kit/window_rules.h"
#include "platform/backends/win32/dpi.h"
#include "platform/os/win32/wide.h"

namespace bomp::platform::win32 {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL;
constexpr DWORD kFrameStyle = kStyle & ~(WS_HSCROLL | WS_VSCROLL);
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_SYSMENU | WS_VISIBLE;
constexpr UINT kPrivateCopyFormat = 0x501;
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED (Windows 8.1 on)
// The system menu's additions: a separator and the copy pop-up.
constexpr UINT kMenuSeparator = 100;
constexpr UINT kMenuCopy = 102;
// Pixels more that are painted rather than a box more (each box is a call
// into the system).
constexpr long long kPartSlack = 4096;

// The copy items.
HMENU MakeCopyMenu() {
  HMENU copy = CreatePopupMenu();
  for (const MenuItem& item : kCopyMenuItems) {
    AppendMenuW(copy, MF_STRING, item.command, Widen(item.label).c_str());
  }
  return copy;
}

void AddCopyMenu(HWND window) {
  HMENU system = GetSystemMenu(window, FALSE);
  AppendMenuW(system, MF_SEPARATOR, kMenuSeparator, nullptr);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
  item.wID = kMenuCopy;
  item.hSubMenu = MakeCopyMenu();
  std::wstring text = Widen(kCopyMenuLabel);
  item.dwTypeData = text.data();
  InsertMenuItemW(system, GetMenuItemCount(system), TRUE, &item);
}

RECT MonitorArea(HWND window, bool work) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
  return work ? info.rcWork : info.rcMonitor;
}

MouseButton ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

bool Repeated(LPARAM lParam) { return (lParam & (1 << 30)) != 0; }
bool AltHeld(LPARAM lParam) { return (lParam & (1 << 29)) != 0; }

}  // namespace

Win32Window::Win32Window(const WindowSetup& setup, Win32WindowOptions options)
    : setup_(setup), options_(std::move(options)), askedZoom_(std::clamp(options_.zoom, 0, 4)), parts_(kPartSlack) {}

Win32Window::~Win32Window() { Destroy(); }

bool Win32Window::Create() {
  hwnd_ = CreateWindowExW(0, kClassName, Widen(setup_.title).c_str(), kStyle, 0, 0, setup_.client.width,
                          setup_.client.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) return false;
  dpi_ = DpiOfWindow(hwnd_);
  scale_ = FittingScale();
  if (askedZoom_ > 0 && scale_ != askedZoom_) {
    const RECT room = MonitorArea(hwnd_, true);
    std::fprintf(stderr, "bomp: --zoom %d does not fit the screen (%ld x %ld available); showing --zoom %d\n",
                 askedZoom_, room.right - room.left, room.bottom - room.top, scale_);
  }
  ShowScrollBar(hwnd_, SB_BOTH, FALSE);
  FitWindow();
  AddCopyMenu(hwnd_);
  copyMenu_ = MakeCopyMenu();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  return true;
}

// Notes the picture; what changed is painted from the polls, at most once a
// frame (the script presents after every drawing statement, many times a
// tick), and at once before a blocking wait.
void Win32Window::Present(const Image& image) {
  image_ = &image;
  repaintAll_ = true;
}

void Win32Window::PresentPart(const Image& image, const ImagePart& part) {
  if (image_ != &image) return Present(image);
  parts_.Add(Within(part, image.width, image.height));
}

// The window is painted and its messages read once a frame: under Wine
// each look into the queue and each paint is a round trip to the server,
// and the player sees the window change at most once a frame anyway.
bool Win32Window::PollEvent(Event& event) {
  if (events_.Empty() && hwnd_) {
    const std::int64_t now = MonotonicNowMs();
    if (now - lastPeekMs_ >= kFrameMs) {
      lastPeekMs_ = now;
      PaintChanged();
      MSG msg;
      while (events_.Empty() && hwnd_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
    }
  }
  return events_.Take(event);
}

bool Win32Window::WaitEvent(Event& event) {
  if (options_.beforeWait) options_.beforeWait();
  NoteWait();
  if (hwnd_) PaintChanged();
  MSG msg;
  while (events_.Empty() && hwnd_) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    Dispatch(msg);
  }
  return events_.Take(event);
}

void Win32Window::SetScrollBars(const ScrollBars& bars) {
  if (!hwnd_) return;
  SetBar(SB_HORZ, bars.horizontalMax, bars.horizontalPosition);
  SetBar(SB_VERT, bars.verticalMax, bars.verticalPosition);
}

void Win32Window::SetCaret(bool shown, const ImagePart& bar) {
  caret_ = {shown, bar.x, bar.y, bar.width, bar.height};
  if (focused_) PlaceCaret();
}

void Win32Window::Destroy() {
  if (!hwnd_) return;
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  events_.Clear();
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  DestroyWindow(hwnd);
  if (copyMenu_) DestroyMenu(copyMenu_);
  copyMenu_ = nullptr;
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window && window->hwnd_ == hwnd) {
    LRESULT result = 0;
    if (window->Handle(message, wParam, lParam, result)) return result;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32Window::PaintChanged() {
  if (!image_ || (!repaintAll_ && parts_.Empty())) return;
  if (IsIconic(hwnd_)) return;  // shown whole when restored
  std::vector<ImagePart> parts = parts_.Take();
  if (repaintAll_) parts = {ImagePart{0, 0, image_->width, image_->height}};
  repaintAll_ = false;
  SettleImage();
  const PictureScale scale = Scaling();
  const bool caret = focused_ && caret_.shown;
  if (caret) HideCaret(hwnd_);
  HDC dc = GetDC(hwnd_);
  for (const ImagePart& part : parts) PaintPart(dc, part, scale);
  ReleaseDC(hwnd_, dc);
  if (caret) ShowCaret(hwnd_);
  NoteFirstFrame();
}

void Win32Window::PaintPart(HDC dc, const ImagePart& part, const PictureScale& scale) const {
  // The rows of the part as a top-down bitmap of their own: a source
  // rectangle as high as the bitmap means the same rows whether the system
  // counts them from the top or from the bottom.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image_->width;
  info.bmiHeader.biHeight = -part.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const ImagePart to = ClientBox(part, scale);
  StretchDIBits(dc, to.x, to.y, to.width, to.height, part.x, 0, part.width, part.height, image_->row(part.y), &info,
                DIB_RGB_COLORS, SRCCOPY);
}

void Win32Window::Dispatch(const MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int Win32Window::FittingScale() const {
  const int most = askedZoom_ > 0 ? askedZoom_ : std::max(1, static_cast<int>(dpi_ / kBaseDpi));
  const RECT room = MonitorArea(hwnd_, true);
  return LargestFittingFactor(most, [&](int factor) {
    const SIZE outer = OuterSizeAtDpi(kFrameStyle, setup_.client.width * factor, setup_.client.height * factor, dpi_);
    return outer.cx <= room.right - room.left && outer.cy <= room.bottom - room.top;
  });
}

SIZE Win32Window::WholeWindow() const {
  return OuterSizeAtDpi(kFrameStyle, setup_.client.width * scale_, setup_.client.height * scale_, dpi_);
}

void Win32Window::FitWindow() {
  const SIZE outer = WholeWindow();
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::ToggleFullScreen() {
  if (!fullScreen_) {
    normalPlace_.length = sizeof normalPlace_;
    GetWindowPlacement(hwnd_, &normalPlace_);
    const RECT screen = MonitorArea(hwnd_, false);
    fullScreen_ = true;
    ShowScrollBar(hwnd_, SB_BOTH, FALSE);
    horizontalShown_ = verticalShown_ = false;
    SetWindowLongW(hwnd_, GWL_STYLE, kFullScreenStyle);
    SetWindowPos(hwnd_, HWND_TOP, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  } else {
    fullScreen_ = false;
    // The bars come back as the size change that follows sets them.
    SetWindowLongW(hwnd_, GWL_STYLE, kFrameStyle | WS_VISIBLE);
    SetWindowPlacement(hwnd_, &normalPlace_);
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
  if (focused_) PlaceCaret();
}

PictureScale Win32Window::Scaling() const {
  if (!fullScreen_) return {scale_, 0, 0};
  RECT client{};
  GetClientRect(hwnd_, &client);
  return CentredIn(setup_.client.width, setup_.client.height, client.right, client.bottom);
}

POINT Win32Window::ToImage(LPARAM lParam) const {
  const PictureScale scale = Scaling();
  return POINT{ImagePixel(GET_X_LPARAM(lParam), scale.originX, scale.factor),
               ImagePixel(GET_Y_LPARAM(lParam), scale.originY, scale.factor)};
}

// What the client area shows, in image pixels: the image, as much of it as
// the client area holds.
void Win32Window::SaveShot() {
  SettleImage();
  if (!image_ || image_->width <= 0 || image_->height <= 0) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  const ImagePart whole{0, 0, image_->width, image_->height};
  const ImagePart shown =
      fullScreen_ ? whole
                  : Within(PixelsUnder({0, 0, static_cast<int>(client.right), static_cast<int>(client.bottom)}, Scaling()),
                           image_->width, image_->height);
  const int width = shown.width, height = shown.height;
  if (shown.empty()) return;
  Image shot(width, height);
  for (int y = 0; y < height; ++y) std::memcpy(shot.row(y), image_->row(y), static_cast<std::size_t>(width) * sizeof(Pixel));
  const std::string name = SaveNumberedShot(shot, lastShotNumber_);
  if (!name.empty() && options_.onShot) options_.onShot(name);
}

bool Win32Window::ShowCopyMenu(LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (at.x == -1 && at.y == -1) {  // from the keyboard: at the client area's corner
    at = POINT{0, 0};
    ClientToScreen(hwnd_, &at);
  } else {
    POINT inside = at;
    ScreenToClient(hwnd_, &inside);
    if (!PtInRect(&client, inside)) return false;
  }
  // The chosen item comes as a command, as it does from the system menu.
  TrackPopupMenu(copyMenu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
  return true;
}

// The bar's range is 0 .. max, set before the position, with no page:
// every position of the range is one the view can scroll to, so the thumb
// and both arrows always work. A range of 0 .. 0 hides the bar.
void Win32Window::SetBar(int bar, int max, int position) {
  bool& shown = bar == SB_HORZ ? horizontalShown_ : verticalShown_;
  if (fullScreen_) return;
  if (max <= 0) {
    if (shown) ShowScrollBar(hwnd_, bar, FALSE);
    shown = false;
    return;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE;
  info.nMin = 0;
  info.nMax = max;
  SetScrollInfo(hwnd_, bar, &info, FALSE);
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(hwnd_, bar, &info, TRUE);
  if (!shown) ShowScrollBar(hwnd_, bar, TRUE);
  shown = true;
}

void Win32Window::PlaceCaret() {
  DestroyCaret();
  if (!caret_.shown) return;
  const ImagePart at = ClientBox({caret_.x, caret_.y, caret_.w, caret_.h}, Scaling());
  CreateCaret(hwnd_, nullptr, at.width, at.height);
  SetCaretPos(at.x, at.y);
  ShowCaret(hwnd_);
}

// What the system asks to be painted: all of it from the image.
void Win32Window::Paint() {
  SettleImage();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  if (image_ && image_->width > 0 && image_->height > 0) {
    const ImagePart whole{0, 0, image_->width, image_->height};
    const PictureScale scale = Scaling();
    PaintPart(dc, whole, scale);
    // Black around the image (fullscreen).
    const ImagePart shown = ClientBox(whole, scale);
    ExcludeClipRect(dc, shown.x, shown.y, shown.x + shown.width, shown.y + shown.height);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectClipRgn(dc, nullptr);  // the context is the window's own: it keeps its clip
    NoteFirstFrame();
  } else {
    events_.Push(Event::Type::Expose);
  }
  EndPaint(hwnd_, &ps);
}

// Typed text: UTF-16 units (a surrogate pair in two messages) to Shift_JIS bytes.
void Win32Window::Typed(wchar_t unit) {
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
    events_.Push(Event::Type::Char, unit);
    return;
  }
  for (unsigned char byte : Utf8ToCp932Lenient(Narrow(text))) events_.Push(Event::Type::Char, byte);
}

void Win32Window::Resized(WPARAM kind, int width, int height) {
  if (kind == SIZE_MINIMIZED) {
    events_.PushResize(WindowState::Minimised, {}, {});  // nothing is shown
  } else if (fullScreen_) {
    events_.PushResize(WindowState::Maximised, setup_.client, setup_.client);
  } else {
    const Size client{width / scale_, height / scale_};
    const Size outer{(width + (verticalShown_ ? MetricAtDpi(SM_CXVSCROLL, dpi_) : 0)) / scale_,
                     (height + (horizontalShown_ ? MetricAtDpi(SM_CYHSCROLL, dpi_) : 0)) / scale_};
    events_.PushResize(kind == SIZE_MAXIMIZED ? WindowState::Maximised : WindowState::Restored, client, outer);
  }
}

void Win32Window::Scrolled(int bar, WPARAM wParam) {
  const ScrollAxis axis = bar == SB_HORZ ? ScrollAxis::Horizontal : ScrollAxis::Vertical;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: return events_.PushScroll(axis, ScrollAction::LineBack);
    case SB_LINEDOWN: return events_.PushScroll(axis, ScrollAction::LineForward);
    case SB_PAGEUP: return events_.PushScroll(axis, ScrollAction::PageBack);
    case SB_PAGEDOWN: return events_.PushScroll(axis, ScrollAction::PageForward);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd_, bar, &info);
      return events_.PushScroll(axis, ScrollAction::Thumb, info.nTrackPos);
    }
    default: return;
  }
}

// Keys: F12 (the shot) and Alt+Enter (fullscreen) are the window's own;
// F10 is a key of the game like the other function keys, kept from the
// default handling, which would open the menu with it; every other system
// key (Alt+F4, Alt+Space, ...) is the system's.
bool Win32Window::HandleKey(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_F12) {
        if (!Repeated(lParam)) SaveShot();
      } else {
        events_.Push(Event::Type::KeyDown, static_cast<int>(wParam));
      }
      return true;
    case WM_KEYUP:
      if (wParam != VK_F12) events_.Push(Event::Type::KeyUp, static_cast<int>(wParam));
      return true;
    case WM_SYSKEYDOWN:
      if (SystemKeyDelivered(static_cast<int>(wParam))) {
        events_.Push(Event::Type::KeyDown, static_cast<int>(wParam));
        return true;
      }
      // The default handling sees Alt+Enter as well: it then knows that Alt
      // was not pressed alone, and its release opens no menu.
      if (wParam == VK_RETURN && AltHeld(lParam) && !Repeated(lParam)) ToggleFullScreen();
      return false;
    case WM_SYSKEYUP:
      if (!SystemKeyDelivered(static_cast<int>(wParam))) return false;
      events_.Push(Event::Type::KeyUp, static_cast<int>(wParam));
      return true;
    case WM_SYSCHAR: return wParam == '\r';  // Alt+Enter: no menu key, no beep
    default: return false;
  }
}

bool Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_PAINT: Paint(); return true;
    case WM_ERASEBKGND: result = image_ ? 1 : 0; return image_ != nullptr;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return HandleKey(message, wParam, lParam);
    case WM_CHAR: Typed(static_cast<wchar_t>(wParam)); return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      const POINT at = ToImage(lParam);
      const bool twice = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
      events_.PushMouse(twice ? Event::Type::DoubleClick : Event::Type::ButtonPress, ButtonOf(message), at.x, at.y);
      return true;
    }
    case WM_CONTEXTMENU: return ShowCopyMenu(lParam);
    case WM_SIZE: Resized(wParam, LOWORD(lParam), HIWORD(lParam)); return true;
    case WM_GETMINMAXINFO: {
      if (fullScreen_) return false;
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      const SIZE outer = WholeWindow();
      limits->ptMaxTrackSize = POINT{outer.cx, outer.cy};
      limits->ptMaxSize = POINT{outer.cx, outer.cy};
      return true;
    }
    case kDpiChanged: {
      // The monitor's factor now; the window keeps its place (the one the
      // system suggests) and shows the whole image again.
      dpi_ = LOWORD(wParam);
      scale_ = FittingScale();
      if (!fullScreen_) {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        const SIZE outer = WholeWindow();
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, outer.cx, outer.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      InvalidateRect(hwnd_, nullptr, TRUE);
      if (focused_) PlaceCaret();
      return true;
    }
    case WM_HSCROLL: Scrolled(SB_HORZ, wParam); return true;
    case WM_VSCROLL: Scrolled(SB_VERT, wParam); return true;
    case WM_SETFOCUS:
      focused_ = true;
      PlaceCaret();
      events_.Push(Event::Type::FocusIn);
      return true;
    case WM_KILLFOCUS:
      focused_ = false;
      DestroyCaret();
      events_.Push(Event::Type::FocusOut);
      return true;
    // The copy items: chosen in the system menu's pop-up they may arrive as
    // a command as well as a system command, and from the right button's
    // pop-up they come as a command.
    case WM_COMMAND:
    case WM_SYSCOMMAND:
      for (const MenuItem& item : kCopyMenuItems) {
        if (wParam != static_cast<WPARAM>(item.command)) continue;
        events_.Push(Event::Type::Command, item.command);
        return true;
      }
      return false;
    case WM_CLOSE: events_.Push(Event::Type::Close); return true;
    case WM_QUERYENDSESSION: result = TRUE; return true;
    case WM_COPY: events_.Push(Event::Type::CopyRequest); return true;
    case kPrivateCopyFormat: events_.Push(Event::Type::CopyFormat, static_cast<int>(wParam)); return true;
    default: return false;
  }
}

}  // namespace bomp::platform::win32
