// The run-time's sequential files on Windows. The sharing modes are real
// share modes of CreateFileW, and every failure is GetLastError() as it is:
// the run-time's table of system codes is the table of Windows codes.
#include "platform/files.h"

#include <windows.h>

#include <string_view>

#include "platform/os/win32/wide.h"

namespace bomp::platform {
namespace {

namespace code = system_code;

HANDLE AsHandle(NativeFile file) { return reinterpret_cast<HANDLE>(file); }
NativeFile AsFile(HANDLE handle) { return reinterpret_cast<NativeFile>(handle); }

SystemCode LastError() {
  DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? code::kGeneralFailure : error;
}

DWORD ShareMode(Sharing sharing) {
  switch (sharing) {
    case Sharing::ReadWrite: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    case Sharing::Read: return FILE_SHARE_READ;
    case Sharing::Nothing: return 0;
  }
  return 0;
}

void CloseQuietly(NativeFile& file) {
  if (file != kNoFile) CloseHandle(AsHandle(file));
  file = kNoFile;
}

constexpr std::string_view kSeparators = "\\/";

// A name of its own beside the target (files.h).
std::wstring NewTemporaryName(const std::string& target, unsigned attempt) {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return win32::Widen(TemporaryName(target, kSeparators, GetCurrentProcessId(),
                                    static_cast<unsigned long>(now.LowPart) ^ attempt));
}

bool ProcessRuns(DWORD id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

// Temporaries that writers of `target` left behind when they died before
// finishing are removed when a new write of the same target begins; one
// whose writer still runs is left alone.
void RemoveLeftoverTemporaries(const std::string& target) {
  const std::wstring directory = win32::Widen(TemporaryDirectory(target, kSeparators));
  const std::string prefix = TemporaryPrefix(target, kSeparators);
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((directory + win32::Widen(prefix) + L"*.tmp").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD id = TemporaryWriter(win32::Narrow(entry.cFileName), prefix);
    if (id == 0 || id == GetCurrentProcessId() || ProcessRuns(id)) continue;
    DeleteFileW((directory + entry.cFileName).c_str());
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

}  // namespace

std::string ExecutablePath(const std::string& fallback) {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return fallback;
  path.resize(n);
  return win32::Narrow(path);
}

// One file when both names open to the same volume and file index.
bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::string* names[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    HANDLE file = CreateFileW(win32::Widen(*names[i]).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(file, &info[i]);
    CloseHandle(file);
    if (!ok) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

SystemCode FullPath(std::string_view name, std::string& path) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return code::kInvalidName;
  const std::wstring wide = win32::Widen(name);
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return LastError();
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (n == 0) return LastError();
  full.resize(n);
  path = win32::Narrow(full);
  return code::kNone;
}

SystemCode OpenInput(const std::string& path, Sharing sharing, InputHandle& handle) {
  HANDLE file = CreateFileW(win32::Widen(path).c_str(), GENERIC_READ, ShareMode(sharing), nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return code::kAccessDenied;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    SystemCode failure = LastError();
    CloseHandle(file);
    return failure;
  }
  handle.fd = AsFile(file);
  handle.size = static_cast<std::uint64_t>(size.QuadPart);
  return code::kNone;
}

SystemCode ReadAt(const InputHandle& handle, std::uint64_t offset, char* buffer,
                  std::size_t length, std::size_t& got) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD n = 0;
  got = 0;
  if (!ReadFile(AsHandle(handle.fd), buffer, static_cast<DWORD>(length), &n, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return code::kNone;
    return LastError();
  }
  got = n;
  return code::kNone;
}

void CloseInput(InputHandle& handle) {
  CloseQuietly(handle.fd);
  handle.size = 0;
}

SystemCode BeginWrite(const std::string& path, Sharing sharing, bool createOnly, Replacement& replacement) {
  const std::wstring target = win32::Widen(path);

  // An existing target must be a file this process may write; it stays open
  // with the writer's share mode until the commit.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_WRITE, ShareMode(sharing), nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return error;
  } else if (GetFileType(held) != FILE_TYPE_DISK) {
    CloseHandle(held);
    return code::kAccessDenied;
  }
  NativeFile lockFd = held == INVALID_HANDLE_VALUE ? kNoFile : AsFile(held);
  if (createOnly && lockFd != kNoFile) {
    CloseQuietly(lockFd);
    return code::kFileExists;
  }
  RemoveLeftoverTemporaries(path);

  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  bool replaceable = true;
  for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE && replaceable; ++attempt) {
    temporary = NewTemporaryName(path, attempt);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file != INVALID_HANDLE_VALUE) break;
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS && attempt <= 100) continue;
    SystemCode failure = error == ERROR_FILE_NOT_FOUND ? code::kPathNotFound : error;
    // A folder where no new file can be made: an existing file is written in place.
    if (lockFd == kNoFile || failure == code::kPathNotFound) return failure;
    replaceable = false;
  }
  replacement.target = path;
  replacement.createOnly = createOnly;
  replacement.sharing = sharing;
  replacement.holdAlways = true;  // for a target held open at the commit
  if (replaceable) {
    replacement.temporary = win32::Narrow(temporary);
    replacement.fd = AsFile(file);
    replacement.lockFd = lockFd;
  } else {
    replacement.inPlace = true;
    replacement.fd = lockFd;
  }
  return code::kNone;
}

SystemCode WriteAll(NativeFile file, const char* data, std::size_t length) {
  while (length > 0) {
    DWORD n = 0;
    if (!WriteFile(AsHandle(file), data, static_cast<DWORD>(length), &n, nullptr)) return LastError();
    if (n == 0) return code::kDiskFull;
    data += n;
    length -= n;
  }
  return code::kNone;
}

namespace {

// Writes `bytes` over the start of the file, cuts it there and flushes it to
// disk.
SystemCode WriteInPlace(HANDLE file, const std::string& bytes) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return LastError();
  if (SystemCode failure = WriteAll(AsFile(file), bytes.data(), bytes.size())) return failure;
  if (!SetEndOfFile(file)) return LastError();
  if (!FlushFileBuffers(file)) return LastError();
  return code::kNone;
}

// Whether another program holds `target` open without letting it be deleted
// or renamed over (a reader that lets others read and write): a rename over
// it is then refused, and ReplaceFileW fails too (Wine's leaves a temporary
// of its own behind).
bool HeldWithoutDeleteSharing(const std::wstring& target) {
  HANDLE probe = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The table written over the target, opened as the replacement's writer
// opened it at the start (another writer keeps it out as it would then).
SystemCode WriteOverTarget(const std::wstring& target, const Replacement& replacement) {
  HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, ShareMode(replacement.sharing), nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  SystemCode failure = GetFileType(file) == FILE_TYPE_DISK ? WriteInPlace(file, replacement.held)
                                                           : code::kAccessDenied;
  CloseHandle(file);
  return failure;
}

// The written temporary takes the target's place in one rename (MoveFileExW,
// write-through), so that a kill at any moment leaves the old file or the
// new one. ReplaceFileW serves only where that rename is refused: it may move
// the old file away before the new one takes its name.
SystemCode PutInTargetsPlace(const std::wstring& temporary, const std::wstring& target) {
  // The target's visible attributes go over to the temporary first.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept)) {
    SetFileAttributesW(temporary.c_str(), attributes & kKept);
  }
  if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return code::kNone;
  }
  const SystemCode failure = LastError();
  if (attributes == INVALID_FILE_ATTRIBUTES) return failure;
  if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr)) {
    return code::kNone;
  }
  return failure;
}

}  // namespace

// The temporary reaches the disk first, then takes the target's place; a
// target held open so that it cannot be replaced is written in place.
SystemCode CommitReplacement(Replacement& replacement) {
  if (replacement.inPlace) {
    SystemCode failure = WriteInPlace(AsHandle(replacement.fd), replacement.held);
    CloseQuietly(replacement.fd);
    replacement = Replacement();
    return failure;
  }
  SystemCode failure = code::kNone;
  if (!FlushFileBuffers(AsHandle(replacement.fd))) failure = LastError();
  if (!CloseHandle(AsHandle(replacement.fd)) && !failure) failure = LastError();
  replacement.fd = kNoFile;
  const bool hadTarget = replacement.lockFd != kNoFile;
  CloseQuietly(replacement.lockFd);
  if (!failure) {
    const std::wstring target = win32::Widen(replacement.target);
    const std::wstring temporary = win32::Widen(replacement.temporary);
    if (replacement.createOnly) {
      // A creation leaves a file that appeared meanwhile as it is.
      if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
          DeleteFileW(temporary.c_str());
        } else {
          failure = error;
        }
      }
    } else if (hadTarget && HeldWithoutDeleteSharing(target)) {
      failure = WriteOverTarget(target, replacement);
      if (!failure) DeleteFileW(temporary.c_str());
    } else {
      failure = PutInTargetsPlace(temporary, target);
    }
  }
  if (failure) {
    AbandonReplacement(replacement);
    return failure;
  }
  replacement = Replacement();
  return code::kNone;
}

void AbandonReplacement(Replacement& replacement) {
  CloseQuietly(replacement.fd);
  if (!replacement.temporary.empty()) DeleteFileW(win32::Widen(replacement.temporary).c_str());
  CloseQuietly(replacement.lockFd);
  replacement = Replacement();
}

std::FILE* OpenStdioFile(const std::string& path, const char* mode) {
  return _wfopen(win32::Widen(path).c_str(), win32::Widen(mode).c_str());
}

bool EntryExists(const std::string& name) {
  return GetFileAttributesW(win32::Widen(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace bomp::platform
