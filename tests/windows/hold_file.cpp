// Holds a file open, as another program would, while a program runs:
//   hold_file FILE read|write SHARE PROGRAM [ARGUMENTS...]
// SHARE is what others may do meanwhile: letters of "rwd" (read, write,
// delete), or "-" for nothing. The exit code is the program's; 100 when the
// file cannot be opened, 101 when the program cannot be started.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// One argument quoted for the command line as the C runtime splits it.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) return 2;
  const std::wstring access = argv[2], share = argv[3];
  DWORD shareMode = 0;
  if (share.find(L'r') != std::wstring::npos) shareMode |= FILE_SHARE_READ;
  if (share.find(L'w') != std::wstring::npos) shareMode |= FILE_SHARE_WRITE;
  if (share.find(L'd') != std::wstring::npos) shareMode |= FILE_SHARE_DELETE;
  HANDLE file = CreateFileW(argv[1], access == L"write" ? GENERIC_WRITE : GENERIC_READ, shareMode,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open the file: error %lu\n", GetLastError());
    return 100;
  }
  std::wstring commandLine;
  for (int i = 4; i < argc; ++i) commandLine += (i > 4 ? L" " : L"") + Quoted(argv[i]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "hold_file: cannot start the program: error %lu\n", GetLastError());
    return 101;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(file);
  return static_cast<int>(code);
}
