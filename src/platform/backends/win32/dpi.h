// The display's scale as a window that declares per-monitor DPI awareness
// meets it: the DPI of the monitor a window is on, and the frame and bar
// sizes at a DPI. Where the system has no per-monitor calls (before
// Windows 10), the system's DPI and its own metrics serve.
#pragma once

#include <windows.h>

namespace bomp::platform::win32 {

constexpr UINT kBaseDpi = 96;

// Asks for per-monitor DPI awareness (version 2) where the system has it.
void BecomeDpiAware();

UINT DpiOfWindow(HWND window);
int MetricAtDpi(int index, UINT dpi);  // GetSystemMetrics at `dpi`
// The whole window for a client area of `width` x `height` of `style`
// without its bars, at `dpi`.
SIZE OuterSizeAtDpi(DWORD style, int width, int height, UINT dpi);

}  // namespace bomp::platform::win32
