/*
 * Makes the Win32 desktop platform: one window class, the window built on it, the clipboard,
 * message boxes and the beep. The platform remembers the window it made last, without owning it,
 * and names it as owner of the clipboard and of message boxes; before a window exists the owner is
 * null. DPI awareness is asked for before the platform is made, so it precedes the platform's
 * windows. A separate function ties missing output streams to the parent's console.
 */
#include "platform/backends/win32/win32_platform.h"

#include <windows.h>
// The platform's own CreateWindow and MessageBox, not the system's macros.
#undef CreateWindow
#undef MessageBox

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/kit/paced_sleep.h"
#include "platform/backends/win32/dpi.h"
#include "platform/backends/win32/resources.h"
#include "platform/os/win32/wide.h"
#include "platform/backends/win32/win32_window.h"

namespace bomp::platform {
namespace {

// Puts `bytes` on the clipboard as `format`; the clipboard owns the memory then.
bool PutClipboard(UINT format, const void* bytes, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  void* target = GlobalLock(memory);
  std::memcpy(target, bytes, size);
  GlobalUnlock(memory);
  // Only a successful call hands the memory to the system; after a failure it is still ours and
  // must be freed.
  if (SetClipboardData(format, memory)) return true;
  GlobalFree(memory);
  return false;
}

class Win32Platform final : public PacedPlatform {
 public:
  explicit Win32Platform(Win32Options options) : PacedPlatform(kWin32Pauses), options_(options) {
    // A zoom outside 0 to 4 counts as 0, so 5 becomes 0.
    if (options_.zoom < 0 || options_.zoom > 4) options_.zoom = 0;
  }

  std::unique_ptr<Window> CreateWindow(const WindowSetup& setup) override {
    if (!RegisterClass()) return nullptr;
    auto window = std::make_unique<win32::Win32Window>(
        setup, win32::Win32WindowOptions{options_.zoom, options_.onShot, [this] { BeforeWait(); }});
    if (!window->Create()) return nullptr;
    // Set only after Create succeeded; the caller owns the window.
    main_ = window.get();
    return window;
  }

  bool SetClipboardText(const std::string& utf8) override {
    if (!OpenClipboard(Owner())) return false;
    // Emptying drops the old formats and makes the window that opened the clipboard its owner, so
    // it comes before the new data.
    EmptyClipboard();
    const std::wstring wide = win32::Widen(utf8);
    const std::string sjis = Utf8ToCp932Lenient(utf8);
    // The sizes include the terminating zero, which both text formats require.
    bool ok = PutClipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    // The call stands before the && so that the second format is offered even when the first
    // failed.
    ok = PutClipboard(CF_TEXT, sjis.c_str(), sjis.size() + 1) && ok;
    CloseClipboard();
    return ok;
  }

  bool SetClipboardImage(const Image& image) override {
    if (image.width <= 0 || image.height <= 0) return false;
    // A bottom-up 24-bit DIB, rows padded to four bytes.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
    // For a width of 5, the 15 bytes of a row round up to a stride of 16; the zero fill supplies
    // the padding.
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
      // Row 0 of the image goes last: with a height of 10 it lands in row 9 of the DIB.
      unsigned char* row = dib.data() + sizeof header + stride * (image.height - 1 - y);
      for (int x = 0; x < image.width; ++x) {
        const Pixel p = image.at(x, y);
        // A 24-bit DIB stores blue, green, red, and the pixel holds blue in its lowest byte.
        row[x * 3 + 0] = static_cast<unsigned char>(p);
        row[x * 3 + 1] = static_cast<unsigned char>(p >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(p >> 16);
      }
    }
    // Opened only once the DIB is complete, since other programs cannot open the clipboard
    // meanwhile.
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
    BeforeWait();
    MessageBoxW(Owner(), win32::Widen(text).c_str(), win32::Widen(title).c_str(), MB_OK | style);
  }

  void Beep() override { MessageBeep(MB_OK); }

 private:
  HWND Owner() const { return main_ ? main_->Handle() : nullptr; }

  static bool RegisterClass() {
    // Registered on the first call only; a failure is remembered as well, and each later window is
    // then refused.
    static const bool kRegistered = [] {
      WNDCLASSEXW c{};
      c.cbSize = sizeof c;
      // A device context of its own: the painting of each frame then sets
      // up no context afresh.
      c.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
      c.lpfnWndProc = win32::Win32Window::Procedure;
      c.hInstance = GetModuleHandleW(nullptr);
      c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      // The program icon of the executable's resources, or the system's.
      c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(BOMP_PROGRAM_ICON));
      if (!c.hIcon) c.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
      c.hIconSm = static_cast<HICON>(LoadImageW(c.hInstance, MAKEINTRESOURCEW(BOMP_PROGRAM_ICON), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
      c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      c.lpszClassName = win32::Win32Window::kClassName;
      return RegisterClassExW(&c) != 0;
    }();
    return kRegistered;
  }

  Win32Options options_;
  win32::Win32Window* main_ = nullptr;
};

}  // namespace

std::unique_ptr<Platform> MakeWin32Platform(Win32Options options) {
  win32::BecomeDpiAware();
  return std::make_unique<Win32Platform>(options);
}

void UseParentConsole() {
  // A stream already sent to a file or pipe has a known type and is left alone, so redirected
  // output still arrives there.
  const bool haveOut = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
  const bool haveErr = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
  if (haveOut && haveErr) return;
  // Fails when the parent has no console; the streams then stay as they are.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!haveOut) std::freopen("CONOUT$", "w", stdout);
  if (!haveErr) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace bomp::platform
