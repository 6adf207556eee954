/*
 * Asks user32 for per-monitor DPI calls that older Windows versions do not export. They are looked
 * up by name on first use and kept in one table, so the program still starts where they are
 * absent. Each use tests its entry for null and then does nothing or takes an older system-wide
 * call.
 */
#include "platform/backends/win32/dpi.h"

namespace bomp::platform::win32 {
namespace {

template <typename Function>
Function User32(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

struct Calls {
  BOOL(WINAPI* setContext)(HANDLE) = User32<BOOL(WINAPI*)(HANDLE)>("SetProcessDpiAwarenessContext");
  UINT(WINAPI* forWindow)(HWND) = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  int(WINAPI* metric)(int, UINT) = User32<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  BOOL(WINAPI* adjust)(RECT*, DWORD, BOOL, DWORD, UINT) =
      User32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
};

const Calls& Have() {
  static const Calls calls;
  return calls;
}

UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

}  // namespace

void BecomeDpiAware() {
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (Have().setContext) Have().setContext(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));
}

UINT DpiOfWindow(HWND window) {
  const UINT dpi = Have().forWindow ? Have().forWindow(window) : 0;
  // Zero means the call is absent or refused the window; the system's DPI then stands in.
  return dpi > 0 ? dpi : SystemDpi();
}

int MetricAtDpi(int index, UINT dpi) {
  return Have().metric ? Have().metric(index, dpi) : GetSystemMetrics(index);
}

SIZE OuterSizeAtDpi(DWORD style, int width, int height, UINT dpi) {
  RECT r{0, 0, width, height};
  if (!Have().adjust || !Have().adjust(&r, style, FALSE, 0, dpi)) AdjustWindowRectEx(&r, style, FALSE, 0);
  // The rectangle grows outward from 0,0: a frame of 8 on each side turns width 640 into -8 to
  // 648, so 656.
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace bomp::platform::win32
