// The boundary between BOMP and the machine it runs on.
//
// Everything the system needs from the outside world that is not plain
// memory goes through the two interfaces below: a Window that shows a pixel
// image and delivers events, and a Platform that creates the window and offers
// the clipboard, message boxes, the beep, the clock, sleeping and the
// per-user settings. Files, libraries and glyphs (fonts found and rasterised)
// are in files.h, library.h and glyphs.h beside this header.
//
// Four backends implement these interfaces, each in its folder under
// src/platform/backends/: the Linux desktop (qt/, Qt 6 Widgets), native
// Windows (win32/), the web page (web/, Emscripten) and the headless backend
// with a virtual clock (headless/). Nothing outside src/platform/ calls the operating
// system, a toolkit or a font library, or reads the environment; the build
// and scripts/check_layers.sh hold the layers to this:
//   platform < errors < data < screen < frame < game < the executable
//
// The contract, for every backend:
// - One thread. Every function is called from the script's thread only, the
//   thread that called CreateWindow; no function calls back into the system
//   except by returning events from PollEvent and WaitEvent.
// - A backend knows nothing of what an event means. It does not close its
//   window on a close request, does not scroll its image on a scroll bar
//   event and queues no keys: it reports, and the screen and frame decide.
// - A backend never blocks except in WaitEvent, Sleep and MessageBox.
// - A backend never throws; failures are reported by return values.
//
// Who calls what:
// - the executable (src/main.cpp) makes the platform (MakeDesktopPlatform,
//   MakeWin32Platform, MakeWebPlatform or MakeHeadlessPlatform), start-up
//   (src/frame/) installs it with SetHost and has the screen
//   create the one window;
// - the screen (src/screen/) owns the Window: it presents the window image,
//   sets the scroll bars and the caret, and destroys the window;
// - the frame takes the events (ServiceWindow polls, the key waits and the
//   end-of-run prompt wait share one wait) and gives each its meaning
//   (frame/window_events.h): keys go into its key queue, a close ends the
//   run, and size changes, scrolling, focus, repaints and copies are the
//   screen's operations;
// - everybody may use Host() for the clipboard, boxes, beep and clock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/image.h"

namespace bomp::platform {

// Windows-style virtual-key codes for the keys the system distinguishes, the
// one home of the key codes.
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D;
constexpr int Shift = 0x10, Control = 0x11, Menu = 0x12, Escape = 0x1B, Space = 0x20;
constexpr int Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr int Execute = 0x2B, Insert = 0x2D, Delete = 0x2E;
constexpr int F1 = 0x70, F10 = 0x79, F12 = 0x7B;
// Letters and digits use their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
// The punctuation keys (US layout):
constexpr int OemSemicolon = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD;
constexpr int OemPeriod = 0xBE, OemSlash = 0xBF, OemBackquote = 0xC0;
constexpr int OemOpenBracket = 0xDB, OemBackslash = 0xDC, OemCloseBracket = 0xDD;
constexpr int OemQuote = 0xDE;
}  // namespace vk

// A width and a height in image pixels (device-independent).
struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

enum class MouseButton { Left = 1, Right = 2, Middle = 3 };
enum class ScrollAxis { Horizontal, Vertical };
enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, Thumb };
// How the window stands after a size change; the numbers are the original
// platform's kinds of size change.
enum class WindowState { Restored = 0, Minimised = 1, Maximised = 2 };

// Commands of the window's context menu (the stand-in for the system menu).
constexpr int kCommandCopyText = 103;
constexpr int kCommandCopyTextAndGraphics = 104;

// What the window tells, taken by PollEvent and WaitEvent in the order it
// happened.
//
// How soon a poll sees input, once the system has delivered it:
// - desktop and Windows: PollEvent reads the system's queue at most once a
//   frame (16 ms): input is taken at the first poll 16 ms or more after the
//   last reading (for the game, within two ticks of the key); WaitEvent
//   reads the system's queue at once;
// - the page: the browser hands the page its input only while the program
//   awaits the page (a pause, a wait for an event, a message box, and a look
//   after every 50 ms of polls without one); the next poll takes it;
// - headless: an entry of the script is delivered at the first poll or wait
//   at or after its time (or its servicing).
//
// Keys each backend keeps for itself (no KeyDown, no Char):
// - desktop: Alt+Enter (fullscreen) and F12 (its shot; nor its KeyUp), and
//   every key while the context menu is open;
// - Windows: the same two, and the system's keys (with Alt, and every key
//   while a menu is open);
// - the page: Alt+Enter (fullscreen); the browser's F5, F11, F12, Ctrl+R and
//   Ctrl+Shift+I (nor their KeyUp); every key while the copy menu or a
//   message box is open; the keys of an input method while it composes (its
//   text arrives as Char events when committed);
// - headless: none; its script's keys are delivered as written.
// Keys pressed or let go while Alt is held are the system's on every backend
// but the headless one (see Char below).
struct Event {
  enum class Type {
    KeyDown,      // code = virtual key (a key that has none gives no
                  // KeyDown, only its Char events)
    KeyUp,        // code = virtual key
    Char,         // code = one byte of typed text (Shift_JIS; a double-byte
                  // character arrives as two Char events, lead byte first),
                  // or a control character: Ctrl+letter gives 1..26 (Ctrl+C
                  // is 3), Enter 13, Escape 27, Backspace 8, Tab 9. As on a
                  // Windows keyboard, Delete gives no Char (only its KeyDown),
                  // nor do the cursor keys, Insert, Home, End, Page Up/Down
                  // and the function keys.
                  // A key press arrives as KeyDown, then its Char events, then
                  // (when released) KeyUp; a held key repeats KeyDown + Char.
                  // Keys pressed or released with Alt held (and Ctrl not)
                  // are the system's: they give no event except F10 (its
                  // KeyDown and KeyUp, no Char); Alt's own KeyUp comes only
                  // after such a key. Keys pressed with Ctrl and Alt give
                  // their KeyDown and KeyUp, no Char (kit/key_events.h has
                  // the rules).
    DoubleClick,  // button; x, y where, in image pixels, on every backend. It
                  // is the second press of a double click and follows the
                  // first's ButtonPress (on the page the second press's
                  // ButtonPress too)
    ButtonPress,  // button; a single press, x, y in image pixels
    Resize,       // state; client = the new client size in image pixels
                  // (0 x 0 when minimised); outer = the client area plus
                  // the scroll bars shown (what the window's size limit
                  // bounds: at most the WindowSetup's client size). No two
                  // Resize events in a row are equal.
    Scroll,       // axis, action; x = thumb position in cells (Thumb only).
                  // The bar itself does not move: the caller answers with
                  // SetScrollBars.
    FocusIn,
    FocusOut,
    Expose,       // the window system lost what the window showed (the
                  // desktop backend sends it on an X expose, a Windows
                  // backend on the paint of an uncovered region): the screen
                  // recomposes the graphics with the text layer on top and
                  // presents the result
    Close,        // the user asked to close the window; the window stays until Destroy
    Command,      // code = context-menu command (kCommandCopyText, ...)
    CopyRequest,  // the system's copy message: a copy in the chosen format
                  // without boxes (a Windows backend sends it; the desktop
                  // and headless backends have no such message)
    CopyFormat,   // the private message 0x501; code = the requested format
                  // (a Windows backend sends it, as CopyRequest)
  };
  Type type = Type::Expose;
  int code = 0;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;  // ButtonPress, DoubleClick
  ScrollAxis axis = ScrollAxis::Horizontal;  // Scroll
  ScrollAction action = ScrollAction::LineBack;
  WindowState state = WindowState::Restored;  // Resize
  Size client = {};  // Resize
  Size outer = {};
};

// What the scroll bars of the window show, in cells: the range 0..max, the
// position and the page (the cells visible). A bar whose max is 0 is hidden.
// A shown bar takes room from the client area (which a Resize then reports),
// as on the original platform.
struct ScrollBars {
  int horizontalMax = 0, horizontalPosition = 0, horizontalPage = 0;
  int verticalMax = 0, verticalPosition = 0, verticalPage = 0;
};

// Columns x .. x + width - 1 and rows y .. y + height - 1 of an image.
struct ImagePart {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const ImagePart&, const ImagePart&) = default;
};

struct WindowSetup {
  std::string title;          // UTF-8
  Size client = {640, 432};   // the client area shows exactly this many image
                              // pixels; also the largest client size
};

class Window {
 public:
  virtual ~Window() = default;

  // Shows `image` in the client area, its pixel (0, 0) at the client area's
  // top-left. The image is owned by the caller and stays alive and at the
  // same address until the next Present or Destroy; the backend may read it
  // whenever it repaints, so Present itself only notes that the picture
  // changed. It never waits for the display.
  //
  // How soon the change is on the screen: not within Present, but the next
  // time the backend has the script's thread and its frame (kFrameMs,
  // kit/window_rules.h) has passed since its last paint:
  // - the desktop (qt) paints in PollEvent, at most once a frame, and in
  //   WaitEvent as soon as the frame is over (a pause paints nothing: the
  //   frame services the window between pauses);
  // - Windows (win32) paints in PollEvent, at most once a frame, and before
  //   it waits for an event;
  // - the page (web) hands the changed boxes to the page whenever the module
  //   hands control back (a pause, a wait, a box), and the page puts them on
  //   its canvas at its next animation frame;
  // - headless paints nothing: a shot or copy reads the image as it stands.
  // So on the desktop and on Windows a picture is on the screen by the first
  // polling or wait a frame after it was presented; on the page by the
  // animation frame after the next hand-back.
  virtual void Present(const Image& image) = 0;

  // As Present, when the caller knows that only `part` of the image (in
  // client pixels, clipped to the image) changed since the image was last
  // presented; an empty part changed nothing. A backend may then look at
  // that part alone. The default presents the whole image.
  virtual void PresentPart(const Image& image, const ImagePart& part) {
    (void)part;
    Present(image);
  }

  // The caller that presents may let parts of the presented image lag behind
  // its drawing; `settle` brings them up to date. Set once, after the window
  // is made; the call stays valid until Destroy. A window that wraps
  // another hands it on.
  virtual void SetImageSettler(std::function<void()> settle) { settle_ = std::move(settle); }
  // Brings the presented image up to date: a backend calls it each time
  // before it reads the image's pixels (a repaint, a shot, a copy of them).
  // Cheap when nothing lags. Called on the thread that presents, never from
  // within Present itself.
  void SettleImage() const {
    if (settle_) settle_();
  }

  // Writes the up-to-date pixels of `part` of the presented image (client
  // pixels, inside it) to `into`, rows `stride` pixels apart, leaving the
  // image itself as it is: what a backend that copies parts of the image
  // away may call instead of SettleImage. Same callers and thread.
  using PartReader = std::function<void(const ImagePart& part, Pixel* into, std::size_t stride)>;
  virtual void SetPartReader(PartReader read) { readPart_ = std::move(read); }
  void ReadPart(const Image& image, const ImagePart& part, Pixel* into, std::size_t stride) const {
    if (readPart_) return readPart_(part, into, stride);
    SettleImage();
    for (int y = 0; y < part.height; ++y) {
      const Pixel* from = image.row(part.y + y) + part.x;
      std::copy(from, from + part.width, into + static_cast<std::size_t>(y) * stride);
    }
  }

  // Takes the next waiting event without blocking; false when none is waiting
  // (how soon input is seen: above Event). Called by the frame's window
  // servicing until it gives false. The desktop
  // backend repaints, serves the clipboard and reads the display here.
  virtual bool PollEvent(Event& event) = 0;

  // Blocks until an event arrives and takes it (the desktop backend sleeps in
  // the toolkit's event wait, never in a polling loop). Returns false only
  // when no event can ever arrive again (the headless input script is used
  // up, or the window was destroyed): the caller then treats the window as
  // closed. Called by the key waits and the end-of-run prompt.
  virtual bool WaitEvent(Event& event) = 0;

  // Called by the screen after every size change and scroll.
  virtual void SetScrollBars(const ScrollBars& bars) = 0;

  // The text caret: a bar covering `bar` (client pixels), or hidden. The
  // backend draws and blinks it over the presented image; it never becomes
  // part of the image (nor of headless shots). Each call shown shows it at
  // once and starts its blink anew (kCaretBlinkMs, as the system caret's
  // placing does); hidden, nothing blinks.
  virtual void SetCaret(bool shown, const ImagePart& bar) = 0;

  // Removes the window from the screen. No event arrives afterwards; only
  // the destructor may follow. Called by the screen when it grants a close
  // and by the end sequence.
  virtual void Destroy() = 0;

 private:
  std::function<void()> settle_;
  PartReader readPart_;
};

enum class BoxIcon { Error, Warning, Information };
enum class BoxButtons { Ok, OkHelp };

struct LocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Creates the one window, shown at the top-left of the screen with a
  // client area of exactly setup.client. Its first
  // events are a Resize with that size and FocusIn once it has the keyboard
  // focus. nullptr when the window cannot be made (no display, or a window
  // already exists on the headless backend).
  virtual std::unique_ptr<Window> CreateWindow(const WindowSetup& setup) = 0;

  // The clipboard, set by the screen copy. False when the clipboard cannot
  // be opened; it is then left unchanged. The backend takes its own copy of
  // the data and offers it to other programs while the process lives.
  virtual bool SetClipboardText(const std::string& utf8) = 0;
  virtual bool SetClipboardImage(const Image& image) = 0;

  // A modal message box; returns when the user has closed it with OK (Help
  // leaves it open). Texts UTF-8. Events that arrive meanwhile wait.
  virtual void MessageBox(const std::string& title, const std::string& text, BoxIcon icon,
                          BoxButtons buttons) = 0;

  virtual void Beep() = 0;

  // The local date and time (headless: the clock line plus the virtual time).
  virtual LocalTime Now() = 0;

  // Milliseconds on a monotonic clock (headless: the virtual time).
  virtual std::int64_t MonotonicMs() = 0;

  // Suspends the thread for `ms` milliseconds and no longer; events wait
  // meanwhile and nothing is repainted. Called by Pause.
  //
  // The window backends keep one policy (kit/paced_sleep.h): a run of
  // pauses keeps its pace, the work between two pauses taken out of the
  // second; within a run a pause shorter than a frame may be joined to the
  // next one, returning at once, owed; telling the time (Now, MonotonicMs)
  // first sleeps what is owed, and every wait for the player (WaitEvent,
  // MessageBox) also ends the run. Their parameters (PausePace):
  //   qt/, win32/  frame 16 ms, joined under a frame, no catch-up (the
  //                system's timers wake on time);
  //   web/         frame 16 ms, joined under a frame, a run catches up a
  //                pause that ended up to 250 ms late (a pause ends at
  //                the page's animation frames, or its timers while no
  //                frames come, which wake late now and then).
  // The headless backend moves its virtual clock by exactly `ms`.
  virtual void Sleep(std::uint32_t ms) = 0;

  // Whether a person sits at this platform to answer a message box that a
  // separate process shows (the fault box). False for headless runs, whose
  // boxes are only recorded. Asked once by start-up.
  virtual bool Interactive() const { return true; }
};

// The platform of this process, set once by start-up before anything else
// runs (and by test fixtures). Callers outside src/platform/ reach the
// backend only through this.
Platform& Host();
void SetHost(Platform* platform);
// Whether a platform is installed (an error report without one, in a test of
// a single operation, goes to standard error).
bool HaveHost();

}  // namespace bomp::platform
