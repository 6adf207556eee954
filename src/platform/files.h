// File system calls for the run-time's sequential files.
//
// Every call reports failure as a Windows-style system error code (the
// numbers of the run-time's error table: 2 file not found, 5 access denied,
// 32 sharing violation, 112 disk full, ...), translated here from errno;
// errors::MapSystemError turns it into a run-time error number.
//
// Output replaces a file whole: a Replacement writes a temporary file beside
// the target, gives it the target's owner, group and mode, and Commit puts it
// in the target's place in one rename, after flushing it to disk. A
// replacement that is abandoned, or whose process dies, leaves the previous
// file exactly as it was.
//
// Where no such file can be made (a directory the writer may not write, a
// sticky directory, a file of another user that must keep its owner), an
// existing file that may be written is written in place instead: what is
// written is held in memory until Commit, which writes it over the file's
// start, cuts the file to its new length and flushes it to disk. On Windows
// the same is done at Commit when the rename is refused because another
// program holds the file open without letting it be replaced (a reader that
// lets others read and write it, but not delete it). A file that cannot be
// opened for writing is never changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace bomp::platform {

namespace system_code {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kFileNotFound = 2;
inline constexpr std::uint32_t kPathNotFound = 3;
inline constexpr std::uint32_t kTooManyOpenFiles = 4;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kInvalidHandle = 6;
inline constexpr std::uint32_t kNotEnoughMemory = 8;
inline constexpr std::uint32_t kNotSameDevice = 17;
inline constexpr std::uint32_t kWriteProtect = 19;
inline constexpr std::uint32_t kNotReady = 21;
inline constexpr std::uint32_t kWriteFault = 29;
inline constexpr std::uint32_t kReadFault = 30;
inline constexpr std::uint32_t kGeneralFailure = 31;
inline constexpr std::uint32_t kSharingViolation = 32;
inline constexpr std::uint32_t kFileExists = 80;
inline constexpr std::uint32_t kInvalidParameter = 87;
inline constexpr std::uint32_t kDiskFull = 112;
inline constexpr std::uint32_t kInvalidName = 123;
inline constexpr std::uint32_t kDirectoryNotEmpty = 145;
}  // namespace system_code

// What a failed call was doing; an I/O error is a read or a write fault.
enum class IoKind { Open, Read, Write };

// The system code that stands for a POSIX errno value.
std::uint32_t SystemCodeFromErrno(int error, IoKind kind);

// kNone on success, otherwise the system code of the failure.
using SystemCode = std::uint32_t;

// What other programs may do with a file while this process holds it open.
// On Windows it is the open's share mode. POSIX has advisory locks only,
// which stand for it as far as they go: a reader that lets others only read
// takes a shared lock; a reader that lets nobody in, and every writer, takes
// an exclusive one; a reader that lets others read and write takes none.
// Locks of other processes that conflict make the open fail with a sharing
// violation (32); programs that take no lock are not kept out.
enum class Sharing { ReadWrite, Read, Nothing };

// The path of the running executable as the system records it (whatever
// name it was started under), or `fallback` when that cannot be read.
std::string ExecutablePath(const std::string& fallback);

// Whether both names lead to one existing file (links followed, hard
// links and other spellings alike).
bool SameFile(const std::string& a, const std::string& b);

// `name` made into a full path against the current directory.
SystemCode FullPath(std::string_view name, std::string& path);

// A file of the system: a descriptor, or on Windows a handle; kNoFile when none.
using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

// An existing file opened for reading from its start.
struct InputHandle {
  NativeFile fd = kNoFile;
  std::uint64_t size = 0;
};
SystemCode OpenInput(const std::string& path, Sharing sharing, InputHandle& handle);
// Reads up to `length` bytes at `offset`; `got` 0 at the end of the file.
SystemCode ReadAt(const InputHandle& handle, std::uint64_t offset, char* buffer,
                  std::size_t length, std::size_t& got);
void CloseInput(InputHandle& handle);

// A file being written in place of `target`.
struct Replacement {
  std::string target;     // the path that Commit replaces
  std::string temporary;  // the file being written, beside the target
  NativeFile fd = kNoFile;      // the temporary, open for writing
  NativeFile lockFd = kNoFile;  // the previous target, held open for its lock
  bool inPlace = false;   // no temporary: `held` is written over the target (fd)
  bool holdAlways = false;  // `held` kept beside the temporary too, for a Commit
                            // that finds it must write in place after all
  std::string held;       // what was written, where Commit may write it in place
  bool createOnly = false;  // Commit makes the target only if it still is missing
  Sharing sharing = Sharing::Read;  // what others may do while it is written
};
SystemCode BeginReplacement(const std::string& path, Sharing sharing, Replacement& replacement);
// A replacement that creates a missing file (kFileExists when it is there):
// Commit links the temporary to the target, leaving a file that appeared
// meanwhile as it is.
SystemCode BeginCreation(const std::string& path, Replacement& replacement);
// One system write of all `length` bytes at the end of what was written
// (held for Commit instead where the target is written in place).
SystemCode WriteOnce(Replacement& replacement, const char* data, std::size_t length);
// Flushes the temporary to disk, renames it over the target and flushes the
// directory. On failure the temporary is removed and the target is unchanged.
// Either way the replacement is finished afterwards.
SystemCode CommitReplacement(Replacement& replacement);
// Removes the temporary; the target stays as it was.
void AbandonReplacement(Replacement& replacement);

// What each system's files.cpp provides for the replacements above, which
// replacements.cpp builds on:
// - the start of a replacement, or of a creation when `createOnly`;
SystemCode BeginWrite(const std::string& path, Sharing sharing, bool createOnly, Replacement& replacement);
// - all of `length` bytes written at the file's position.
SystemCode WriteAll(NativeFile file, const char* data, std::size_t length);

// The temporary that the process numbered `writer` writes beside `target`
// until it takes the target's place: ".NAME.writing-WRITER-STAMP.tmp" in the
// target's directory, hidden and never the target's own name. `separators`
// end a directory in a path; `stamp` tells the writer's attempts apart.
std::string TemporaryName(std::string_view target, std::string_view separators, unsigned long writer,
                          unsigned long stamp);
// The directory part of `target` (with its separator), and the start of the
// names of all of its temporaries (".NAME.writing-").
std::string_view TemporaryDirectory(std::string_view target, std::string_view separators);
std::string TemporaryPrefix(std::string_view target, std::string_view separators);
// The writer's number in `name`, the name of a temporary that starts with
// `prefix`; 0 when it is no such name.
unsigned long TemporaryWriter(std::string_view name, std::string_view prefix);

// std::fopen of a UTF-8 path: the wide-character open on Windows, where the
// C library's narrow one reads a name in the ANSI code page.
std::FILE* OpenStdioFile(const std::string& path, const char* mode);

// Whether the directory holds an entry called `name` (of any kind: a link
// whose file is missing counts too).
bool EntryExists(const std::string& name);

}  // namespace bomp::platform
