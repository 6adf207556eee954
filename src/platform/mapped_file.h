// A file's bytes in memory, read-only, for as long as the object lives: the
// font files, which FreeType reads from there, so that their paths go to the
// system only through the platform's own calls (the wide-character ones on
// Windows, where a library's narrow path would be read in the ANSI code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace bomp::platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the regular file at `path` (UTF-8); kNone, or the system code of the
  // failure (an empty file or one of another kind is refused with 5).
  SystemCode Open(const std::string& path);

  const unsigned char* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace bomp::platform
