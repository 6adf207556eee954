/*
 * Maps a whole regular file read-only into memory and unmaps it when the object is destroyed. Open
 * sets the pointer and size only after every step has succeeded, so a failed call leaves the
 * object as it was.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bomp::platform {

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
}

SystemCode MappedFile::Open(const std::string& path) {
  // Non-blocking, so that a FIFO of that name cannot hang the open.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return SystemCodeFromErrno(errno, IoKind::Open);
  struct stat st{};
  SystemCode failure = system_code::kNone;
  void* mapped = MAP_FAILED;
  if (::fstat(fd, &st) != 0) {
    failure = SystemCodeFromErrno(errno, IoKind::Open);
  } else if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
    // mmap refuses a zero length, so an empty file is turned away here together with directories,
    // FIFOs and devices.
    failure = system_code::kAccessDenied;
  } else {
    mapped = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) failure = SystemCodeFromErrno(errno, IoKind::Read);
  }
  ::close(fd);
  if (failure) return failure;
  // The mapping stays valid after its descriptor is closed.
  data_ = static_cast<const unsigned char*>(mapped);
  size_ = static_cast<std::size_t>(st.st_size);
  return system_code::kNone;
}

}  // namespace bomp::platform
