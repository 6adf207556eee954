#include "platform/files.h"
#include "platform/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace bomp::platform {
namespace {

namespace code = system_code;

SystemCode LastError(IoKind kind) { return SystemCodeFromErrno(errno, kind); }

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void CloseQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void CloseQuietly(NativeFile& fd) {
  if (fd >= 0) ::close(static_cast<int>(fd));
  fd = kNoFile;
}

// The advisory lock that stands for `sharing` (see files.h).
SystemCode Lock(int fd, Sharing sharing, bool writing) {
  if (!writing && sharing == Sharing::ReadWrite) return code::kNone;
  int operation = (!writing && sharing == Sharing::Read ? LOCK_SH : LOCK_EX) | LOCK_NB;
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return code::kNone;
  return errno == EWOULDBLOCK ? code::kSharingViolation : LastError(IoKind::Open);
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name of its own beside the target (files.h).
std::string NewTemporaryName(const std::string& target, unsigned attempt) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return TemporaryName(target, "/", static_cast<unsigned long>(::getpid()),
                       static_cast<unsigned long>(now.tv_nsec) ^ attempt);
}

// Temporaries that writers of `target` left behind when they died before
// finishing (killed, or the machine went down) are removed when a new write
// of the same target begins. One whose writer still runs is left alone; a
// writer's number that a live process has taken since only keeps the file.
void RemoveLeftoverTemporaries(const std::string& target) {
  const std::string prefix = TemporaryPrefix(target, "/");
  DIR* directory = ::opendir(DirectoryOf(target).c_str());
  if (!directory) return;
  while (const dirent* entry = ::readdir(directory)) {
    const unsigned long writer = TemporaryWriter(entry->d_name, prefix);
    const pid_t pid = static_cast<pid_t>(writer);
    if (pid <= 0 || static_cast<unsigned long>(pid) != writer || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(directory), entry->d_name, 0);
  }
  ::closedir(directory);
}

// The file a write to `path` really replaces: a symbolic link is followed.
std::string ResolvedTarget(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      std::string resolved = real;
      std::free(real);
      return resolved;
    }
  }
  return path;
}

}  // namespace

std::uint32_t SystemCodeFromErrno(int error, IoKind kind) {
  switch (error) {
    case 0: return code::kNone;
    case ENOENT: return code::kFileNotFound;
    case ENOTDIR:
    case ELOOP: return code::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return code::kAccessDenied;
    case EMFILE:
    case ENFILE: return code::kTooManyOpenFiles;
    case ENOMEM: return code::kNotEnoughMemory;
    case EROFS: return code::kWriteProtect;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return code::kSharingViolation;
    case EEXIST: return code::kFileExists;
    case EINVAL: return code::kInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return code::kDiskFull;
    case ENAMETOOLONG: return code::kInvalidName;
    case EBADF: return code::kInvalidHandle;
    case EXDEV: return code::kNotSameDevice;
    case ENXIO:
    case ENODEV: return code::kNotReady;
    case ENOTEMPTY: return code::kDirectoryNotEmpty;
    case EIO:
      return kind == IoKind::Read    ? code::kReadFault
             : kind == IoKind::Write ? code::kWriteFault
                                     : code::kGeneralFailure;
    default: return code::kGeneralFailure;
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first{}, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string ExecutablePath(const std::string& fallback) {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof path)) return fallback;
  return std::string(path, static_cast<std::size_t>(n));
}

SystemCode FullPath(std::string_view name, std::string& path) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return code::kInvalidName;
  if (name.front() == '/') {
    path = name;
    return code::kNone;
  }
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) return LastError(IoKind::Open);
  path = cwd;
  std::free(cwd);
  if (path.back() != '/') path += '/';
  path += name;
  return code::kNone;
}

SystemCode OpenInput(const std::string& path, Sharing sharing, InputHandle& handle) {
  UseStoredFile(path);
  // Non-blocking, so that a FIFO named like the file cannot hang the open.
  int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LastError(IoKind::Open);
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    SystemCode failure = LastError(IoKind::Open);
    CloseQuietly(fd);
    return failure;
  }
  if (S_ISDIR(st.st_mode)) {
    CloseQuietly(fd);
    return code::kAccessDenied;
  }
  if (SystemCode locked = Lock(fd, sharing, false)) {
    CloseQuietly(fd);
    return locked;
  }
  handle.fd = fd;
  handle.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  return code::kNone;
}

SystemCode ReadAt(const InputHandle& handle, std::uint64_t offset, char* buffer,
                  std::size_t length, std::size_t& got) {
  ssize_t n;
  do {
    n = ::pread(handle.fd, buffer, length, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    got = 0;
    return LastError(IoKind::Read);
  }
  got = static_cast<std::size_t>(n);
  return code::kNone;
}

void CloseInput(InputHandle& handle) {
  CloseQuietly(handle.fd);
  handle.size = 0;
}

namespace {

// Gives the new file the old one's owner, group and mode; false when that
// cannot be done (the old file would change hands).
bool KeepOwnership(int fd, const struct stat& old) {
  struct stat now{};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Whether a rename over `target`, a file of `old`'s owner, is refused by a
// sticky directory (only the file's or the directory's owner may do it).
bool StickyDirectoryRefuses(const std::string& target, const struct stat& old) {
  struct stat directory{};
  if (::stat(DirectoryOf(target).c_str(), &directory) != 0) return false;
  if (!(directory.st_mode & S_ISVTX)) return false;
  uid_t self = ::geteuid();
  return self != 0 && self != old.st_uid && self != directory.st_uid;
}

}  // namespace

SystemCode BeginWrite(const std::string& path, Sharing sharing, bool createOnly,
                      Replacement& replacement) {
  std::string target = ResolvedTarget(path);
  UseStoredFile(target);

  // An existing target must be a file this process may write (as it would
  // be to empty it in place); it stays open to carry the lock.
  int lockFd = OpenRetrying(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat old{};
  if (lockFd >= 0) {
    if (::fstat(lockFd, &old) != 0 || !S_ISREG(old.st_mode)) {
      CloseQuietly(lockFd);
      return code::kAccessDenied;
    }
    if (SystemCode locked = Lock(lockFd, sharing, true)) {
      CloseQuietly(lockFd);
      return locked;
    }
  } else if (errno != ENOENT) {
    return LastError(IoKind::Open);
  }
  if (createOnly && lockFd >= 0) {
    CloseQuietly(lockFd);
    return code::kFileExists;
  }
  RemoveLeftoverTemporaries(target);

  int fd = -1;
  std::string temporary;
  bool replaceable = lockFd < 0 || !StickyDirectoryRefuses(target, old);
  for (unsigned attempt = 0; fd < 0 && replaceable; ++attempt) {
    temporary = NewTemporaryName(target, attempt);
    fd = OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno == EEXIST && attempt <= 100)) continue;
    // A missing directory is a missing path, not a missing file.
    SystemCode failure = errno == ENOENT ? code::kPathNotFound : LastError(IoKind::Open);
    if (lockFd < 0 || failure == code::kPathNotFound) return failure;
    replaceable = false;  // the directory makes no new file: written in place
  }
  if (fd >= 0 && lockFd >= 0 && !KeepOwnership(fd, old)) {
    CloseQuietly(fd);
    ::unlink(temporary.c_str());
    replaceable = false;
  }

  replacement.target = std::move(target);
  replacement.createOnly = createOnly;
  if (replaceable) {
    replacement.temporary = std::move(temporary);
    replacement.fd = fd;
    replacement.lockFd = lockFd;
  } else {
    replacement.inPlace = true;
    replacement.fd = lockFd;
  }
  return code::kNone;
}

namespace {

// Puts the written temporary in the target's place: renamed over it, or for
// a creation linked to it (a file that appeared meanwhile wins; a file system
// without links takes the rename while the target is still missing).
SystemCode PutInPlace(Replacement& replacement) {
  const char* from = replacement.temporary.c_str();
  const char* to = replacement.target.c_str();
  if (replacement.createOnly) {
    if (::link(from, to) == 0 || errno == EEXIST) {
      ::unlink(from);
      return code::kNone;
    }
    struct stat st{};
    if (::lstat(to, &st) == 0) {
      ::unlink(from);
      return code::kNone;
    }
  }
  return ::rename(from, to) == 0 ? code::kNone : LastError(IoKind::Write);
}

// Writes `held` over the start of the file, cuts it there and flushes it.
// Room for a longer file is taken first, so a full disk leaves it unchanged.
SystemCode WriteInPlace(Replacement& replacement) {
  const int fd = replacement.fd;
  const std::string& bytes = replacement.held;
  struct stat st{};
  if (::fstat(fd, &st) != 0) return LastError(IoKind::Write);
  if (static_cast<std::uint64_t>(st.st_size) < bytes.size()) {
    int result = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    if (result != 0 && result != EOPNOTSUPP && result != EINVAL) {
      return SystemCodeFromErrno(result, IoKind::Write);
    }
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError(IoKind::Write);
    }
    if (n == 0) return code::kDiskFull;
    done += static_cast<std::size_t>(n);
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return LastError(IoKind::Write);
  if (::fsync(fd) != 0) return LastError(IoKind::Write);
  return code::kNone;
}

}  // namespace

SystemCode WriteAll(NativeFile file, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(static_cast<int>(file), data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError(IoKind::Write);
    }
    if (n == 0) return code::kDiskFull;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return code::kNone;
}

SystemCode CommitReplacement(Replacement& replacement) {
  if (replacement.inPlace) {
    SystemCode failure = WriteInPlace(replacement);
    CloseQuietly(replacement.fd);
    if (!failure) StoreFile(replacement.target);
    replacement = Replacement();
    return failure;
  }
  SystemCode failure = code::kNone;
  if (::fsync(replacement.fd) != 0) failure = LastError(IoKind::Write);
  if (::close(replacement.fd) != 0 && !failure && errno != EINTR) failure = LastError(IoKind::Write);
  replacement.fd = -1;
  if (!failure) failure = PutInPlace(replacement);
  if (failure) {
    AbandonReplacement(replacement);
    return failure;
  }
  // The rename itself reaches the disk with the directory.
  int directory = OpenRetrying(DirectoryOf(replacement.target).c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    CloseQuietly(directory);
  }
  CloseQuietly(replacement.lockFd);
  StoreFile(replacement.target);
  replacement = Replacement();
  return code::kNone;
}

void AbandonReplacement(Replacement& replacement) {
  CloseQuietly(replacement.fd);
  if (!replacement.temporary.empty()) ::unlink(replacement.temporary.c_str());
  CloseQuietly(replacement.lockFd);
  replacement = Replacement();
}

std::FILE* OpenStdioFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool EntryExists(const std::string& name) {
  struct stat st{};
  return ::lstat(name.c_str(), &st) == 0;
}

}  // namespace bomp::platform
