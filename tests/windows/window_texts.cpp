// Prints the texts of the visible top-level windows and of their controls,
// one a line in UTF-8, for the tests that read what another program shows
// (the installer's pages and boxes): window_texts
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void Print(HWND window, const char* indent) {
  wchar_t text[4096] = L"";
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, sizeof text / sizeof text[0], reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, &ignored);
  if (!text[0]) return;
  for (wchar_t* c = text; *c; ++c) {
    if (*c == L'\r' || *c == L'\n') *c = L' ';
  }
  char utf8[4 * sizeof text / sizeof text[0]];
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  std::printf("%s%s\n", indent, utf8);
}

BOOL CALLBACK Child(HWND window, LPARAM) {
  if (IsWindowVisible(window)) Print(window, "  ");
  return TRUE;
}

BOOL CALLBACK TopLevel(HWND window, LPARAM) {
  if (!IsWindowVisible(window)) return TRUE;
  Print(window, "");
  EnumChildWindows(window, Child, 0);
  return TRUE;
}

}  // namespace

int wmain() {
  EnumWindows(TopLevel, 0);
  return 0;
}
