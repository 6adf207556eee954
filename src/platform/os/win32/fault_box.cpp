// The fault box on Windows, from the unhandled-exception filter: the text goes
// to standard error and into a system-modal box with the error icon, titled
// with the main window's title; then the fault takes its course (the filter
// passes it on).
#include "platform/fault_box.h"

#include <windows.h>

#include <atomic>
#include <cstring>

#include "platform/os/win32/wide.h"

namespace bomp::platform {
namespace {

constexpr wchar_t kTextHead[] = L"続行不可能なエラーが発生しました ";
constexpr char kTextHeadUtf8[] = "続行不可能なエラーが発生しました ";

// The text up to the statement number, in two buffers so that a new name is
// written into the one the filter does not read.
struct Prefix {
  wchar_t text[1024];
  char utf8[2048];
};
Prefix g_prefixes[2];
std::atomic<int> g_currentPrefix{0};
bool g_prefixSet = false;

wchar_t g_title[256];
const volatile std::uint16_t* g_statement = nullptr;
bool g_showBox = false;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;
bool g_installed = false;

template <typename Char, std::size_t N>
void CopyTruncated(Char (&to)[N], const Char* from, std::size_t n) {
  if (n > N - 1) n = N - 1;
  std::memcpy(to, from, n * sizeof(Char));
  to[n] = 0;
}

LONG WINAPI OnFault(EXCEPTION_POINTERS*) {
  const Prefix& prefix = g_prefixes[g_currentPrefix.load(std::memory_order_relaxed)];
  const std::string number = std::to_string(g_statement ? *g_statement : 0u);
  const std::string utf8 = std::string(prefix.utf8) + number + "行]\r\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written,
            nullptr);
  if (g_showBox) {
    const std::wstring text = std::wstring(prefix.text) + win32::Widen(number) + L"行]";
    MessageBoxW(nullptr, text.c_str(), g_title, MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void SetFaultBoxProgramName(const std::string& utf8) {
  int next = 1 - g_currentPrefix.load(std::memory_order_relaxed);
  Prefix& prefix = g_prefixes[next];
  const std::wstring text = std::wstring(kTextHead) + win32::Widen(utf8) + L" [";
  CopyTruncated(prefix.text, text.c_str(), text.size());
  const std::string bytes = std::string(kTextHeadUtf8) + utf8 + " [";
  CopyTruncated(prefix.utf8, bytes.c_str(), bytes.size());
  g_prefixSet = true;
  g_currentPrefix.store(next, std::memory_order_release);
}

void InstallFaultBox(const FaultBoxSetup& setup) {
  if (!g_prefixSet) SetFaultBoxProgramName("");
  const std::wstring title = win32::Widen(setup.title);
  CopyTruncated(g_title, title.c_str(), title.size());
  g_statement = setup.statement;
  g_showBox = setup.showBox;
  LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(OnFault);
  if (!g_installed) g_previous = previous;
  g_installed = true;
}

void RemoveFaultBox() {
  if (!g_installed) return;
  SetUnhandledExceptionFilter(g_previous);
  g_installed = false;
}

// A Windows session always has a desktop to show a box on.
bool DisplayForBoxes() { return true; }

}  // namespace bomp::platform
