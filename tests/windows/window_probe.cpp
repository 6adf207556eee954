// Looks at and sizes the top-level window of a class from another process,
// as a player's tools would see it (in the desktop NAME, a Wine virtual
// desktop, when the call starts with --desktop NAME):
//   window_probe client CLASS        prints the client area: "W H"
//   window_probe size CLASS W H      sizes the window so that its client area
//                                    with the bars shown is W x H
//   window_probe place CLASS         prints where the client area is on the
//                                    screen and the scroll bars beside it:
//                                    "LEFT TOP RIGHT BOTTOM HORIZONTAL VERTICAL
//                                    BAR-WIDTH BAR-HEIGHT", whether each bar
//                                    is shown (1 or 0), the vertical bar's
//                                    width and the horizontal bar's height
//                                    (each arrow is as long as the bar is wide)
//   window_probe dpi CLASS           prints the window's DPI
// Exit code 1 when no such window is there, 2 on a bad call.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc >= 3 && std::wstring(argv[1]) == L"--desktop") {
    HDESK desktop = OpenDesktopW(argv[2], 0, FALSE, GENERIC_ALL);
    if (!desktop || !SetThreadDesktop(desktop)) return 1;
    argc -= 2;
    argv += 2;
  }
  if (argc < 3) return 2;
  HWND window = FindWindowW(argv[2], nullptr);
  if (!window) return 1;
  const std::wstring command = argv[1];
  RECT client{};
  GetClientRect(window, &client);
  if (command == L"client" && argc == 3) {
    std::printf("%ld %ld\n", client.right, client.bottom);
  } else if (command == L"size" && argc == 5) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // What the frame and the bars shown take beyond the client area.
    const int barsX = (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int barsY = (style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const int frameX = (outer.right - outer.left) - client.right - barsX;
    const int frameY = (outer.bottom - outer.top) - client.bottom - barsY;
    const int width = std::wcstol(argv[3], nullptr, 10), height = std::wcstol(argv[4], nullptr, 10);
    SetWindowPos(window, nullptr, 0, 0, width + frameX, height + frameY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (command == L"place" && argc == 3) {
    POINT topLeft{0, 0};
    ClientToScreen(window, &topLeft);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    std::printf("%ld %ld %ld %ld %d %d %d %d\n", topLeft.x, topLeft.y, topLeft.x + client.right,
                topLeft.y + client.bottom, (style & WS_HSCROLL) ? 1 : 0, (style & WS_VSCROLL) ? 1 : 0,
                GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
  } else if (command == L"dpi" && argc == 3) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    auto dpi = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    std::printf("%u\n", dpi ? dpi(window) : 0u);
  } else {
    return 2;
  }
  return 0;
}
