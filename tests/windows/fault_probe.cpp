// Causes and inspects a processor fault in another process, from outside it:
//   fault_probe fault CLASS    starts a thread at address 0 in the process of
//                              the top-level window of CLASS (an access
//                              violation there at once)
//   fault_probe box CLASS      the message box (dialog class #32770) of that
//                              process: prints its title, its texts and
//                              whether it stays on top, in UTF-8, one a line
//   fault_probe pid CLASS      prints the process id of that window
//   fault_probe watch CLASS    prints "watching", then waits for that process
//                              to end (two minutes at most) and prints
//                              "exit code 0x..." (the whole 32-bit code)
// Exit code 1 when the window or the box is not there, 2 on a bad call.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[1024];
  const int n = GetWindowTextW(window, buffer, 1024);
  return std::wstring(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

struct BoxSearch {
  DWORD process;
  HWND box;
};

BOOL CALLBACK FindBox(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<BoxSearch*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[64];
  if (process == search->process && IsWindowVisible(window) &&
      GetClassNameW(window, className, 64) && std::wcscmp(className, L"#32770") == 0) {
    search->box = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK PrintChildText(HWND child, LPARAM) {
  const std::wstring text = TextOf(child);
  if (!text.empty()) PrintLine("text: " + Utf8(text));
  return TRUE;
}

int Fault(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                   PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ,
                               FALSE, processId);
  if (!process) return 1;
  HANDLE thread = CreateRemoteThread(process, nullptr, 0, nullptr, nullptr, 0, nullptr);
  CloseHandle(process);
  if (!thread) return 1;
  CloseHandle(thread);
  return 0;
}

int Box(DWORD processId) {
  BoxSearch search{processId, nullptr};
  EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
  if (!search.box) return 1;
  PrintLine("title: " + Utf8(TextOf(search.box)));
  const LONG_PTR style = GetWindowLongPtrW(search.box, GWL_EXSTYLE);
  PrintLine(std::string("topmost: ") + ((style & WS_EX_TOPMOST) ? "yes" : "no"));
  EnumChildWindows(search.box, PrintChildText, 0);
  return 0;
}

int Watch(DWORD processId) {
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return 1;
  std::printf("watching\n");
  std::fflush(stdout);
  DWORD code = 0;
  const bool ended = WaitForSingleObject(process, 120000) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process, &code);
  CloseHandle(process);
  if (!ended) return 1;
  std::printf("exit code 0x%08lX\n", static_cast<unsigned long>(code));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HWND window = FindWindowW(argv[2], nullptr);
  if (!window) return 1;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  const std::wstring command = argv[1];
  int result = 2;
  if (command == L"fault") {
    result = Fault(processId);
  } else if (command == L"box") {
    result = Box(processId);
  } else if (command == L"watch") {
    result = Watch(processId);
  } else if (command == L"pid") {
    std::printf("%lu\n", static_cast<unsigned long>(processId));
    result = 0;
  }
  std::fflush(stdout);
  return result;
}
