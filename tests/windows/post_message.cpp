// Posts a window message to the top-level window of a class, as the system
// does for a menu command: post_message CLASS MESSAGE WPARAM (numbers in
// decimal or 0x hexadecimal). Exit code 1 when no such window is there.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  HWND window = FindWindowW(argv[1], nullptr);
  if (!window) return 1;
  const UINT message = static_cast<UINT>(std::wcstoul(argv[2], nullptr, 0));
  const WPARAM wParam = static_cast<WPARAM>(std::wcstoul(argv[3], nullptr, 0));
  return PostMessageW(window, message, wParam, 0) ? 0 : 1;
}
