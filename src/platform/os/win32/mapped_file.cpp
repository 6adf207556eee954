// A read-only view of a whole file, opened by its wide-character name.
#include "platform/mapped_file.h"

#include <windows.h>

#include "platform/os/win32/wide.h"

namespace bomp::platform {

MappedFile::~MappedFile() {
  if (data_) UnmapViewOfFile(data_);
}

SystemCode MappedFile::Open(const std::string& path) {
  HANDLE file = CreateFileW(win32::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  SystemCode failure = system_code::kNone;
  LARGE_INTEGER size{};
  HANDLE mapping = nullptr;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    failure = system_code::kAccessDenied;
  } else if (!GetFileSizeEx(file, &size)) {
    failure = GetLastError();
  } else if (size.QuadPart <= 0 || static_cast<std::uint64_t>(size.QuadPart) > SIZE_MAX) {
    failure = system_code::kAccessDenied;
  } else if (!(mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr))) {
    failure = GetLastError();
  }
  // The view keeps the file open; the handles are not needed beside it.
  const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
  if (mapping && !view) failure = GetLastError();
  if (mapping) CloseHandle(mapping);
  CloseHandle(file);
  if (failure) return failure;
  data_ = static_cast<const unsigned char*>(view);
  size_ = static_cast<std::size_t>(size.QuadPart);
  return system_code::kNone;
}

}  // namespace bomp::platform
