// The game's window on Windows: an overlapped window of its own class whose
// client area shows the presented image, with the system menu's copy
// pop-up (also opened by the right mouse button), the system's scroll bars
// and caret, and keys from a Unicode window (the IME's text included)
// converted to Shift_JIS.
//
// The image is shown enlarged by a whole factor (nearest neighbour): the one
// given (--zoom), or else the monitor's DPI over 96, rounded down, and in
// both cases the largest factor up to it whose window fits the monitor's
// work area; it follows the window to a monitor of another DPI. Mouse
// positions and sizes are told in image pixels. Alt+Enter toggles
// fullscreen: the image scaled by the largest whole factor that fits the
// monitor, centred on black; while it lasts the client area counts as the
// whole image. F12 saves what the client area shows, in image pixels, as the
// next free bomp-NNNN.png in the working directory. Neither key is
// delivered as an event.
#pragma once

// Before the system's header, whose macros would rename its CreateWindow
// and MessageBox.
#include "platform/kit/changed_boxes.h"
#include "platform/kit/event_queue.h"
#include "platform/kit/picture_scale.h"
#include "platform/kit/window_rules.h"
#include "platform/platform.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace bomp::platform::win32 {

struct Win32WindowOptions {
  int zoom = 0;  // 1 to 4, or 0 for the monitor's own factor
  // Told the file name of every shot F12 saved.
  std::function<void(const std::string&)> onShot;
  // Called before every wait for an event: ends a run of pauses.
  std::function<void()> beforeWait;
};

class Win32Window final : public Window {
 public:
  Win32Window(const WindowSetup& setup, Win32WindowOptions options);
  ~Win32Window() override;

  // The window class's name and procedure.
  static constexpr wchar_t kClassName[] = L"BOMPMainWindow";
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  bool Create();
  HWND Handle() const { return hwnd_; }

  void Present(const Image& image) override;
  void PresentPart(const Image& image, const ImagePart& part) override;
  bool PollEvent(Event& event) override;
  bool WaitEvent(Event& event) override;
  void SetScrollBars(const ScrollBars& bars) override;
  void SetCaret(bool shown, const ImagePart& bar) override;
  void Destroy() override;

 private:
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool HandleKey(UINT message, WPARAM wParam, LPARAM lParam);
  bool ShowCopyMenu(LPARAM lParam);  // false: not over the client area

  // Paints what changed since the last time straight onto the window.
  void PaintChanged();
  // Copies `part` of the image (image pixels) to the client area.
  void PaintPart(HDC dc, const ImagePart& part, const PictureScale& scale) const;
  void Dispatch(const MSG& msg);

  // The factor for the monitor the window is on (or the one asked for),
  // the largest that fits its work area.
  int FittingScale() const;
  // Sizes the window so that its client area shows the whole image at the
  // current factor, keeping its top-left corner.
  void FitWindow();
  SIZE WholeWindow() const;
  void ToggleFullScreen();
  // Device pixels per image pixel, and where the image's pixel (0, 0) is
  // in the client area.
  PictureScale Scaling() const;
  POINT ToImage(LPARAM lParam) const;
  void SaveShot();

  void SetBar(int bar, int max, int position);
  void PlaceCaret();
  void Paint();
  void Typed(wchar_t unit);
  void Resized(WPARAM kind, int width, int height);
  void Scrolled(int bar, WPARAM wParam);

  struct Caret {
    bool shown = false;
    int x = 0, y = 0, w = 0, h = 0;
  };

  WindowSetup setup_;
  Win32WindowOptions options_;
  int askedZoom_;   // 0: the monitor's factor
  int scale_ = 1;   // the factor in the window
  UINT dpi_ = 96;
  HWND hwnd_ = nullptr;
  HMENU copyMenu_ = nullptr;  // the right button's pop-up
  const Image* image_ = nullptr;
  EventQueue events_;
  Caret caret_;
  bool focused_ = false;
  bool horizontalShown_ = false;
  bool verticalShown_ = false;
  bool fullScreen_ = false;
  WINDOWPLACEMENT normalPlace_{};
  wchar_t highSurrogate_ = 0;
  std::int64_t lastPeekMs_ = -1000;
  bool repaintAll_ = false;  // a new image: all of it
  ChangedBoxes parts_;       // what PresentPart said changed, in image pixels
  int lastShotNumber_ = 0;
};

}  // namespace bomp::platform::win32
