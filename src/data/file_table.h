// The file-number table shared by the file operations (not for other
// subsystems: they use data/files.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

namespace bomp::data::detail {

constexpr std::int32_t kFirstFileNumber = 1;
constexpr std::int32_t kLastFileNumber = 255;

struct OpenFileRecord {
  std::string fullPath;
  std::int32_t mode = 0;
  platform::InputHandle input;        // mode 1
  platform::Replacement output;       // mode 11
  std::uint64_t position = 0;
  std::uint64_t size = 0;
  std::uint32_t column = 0;
  std::uint32_t lineWidth = 0;        // 0: no wrapping
};

struct FileTable {
  std::array<std::unique_ptr<OpenFileRecord>, kLastFileNumber + 1> files;
  std::int32_t selectedInput = 0;
  std::int32_t selectedOutput = 0;
  bool outputLineOpen = false;
};

FileTable& Files();

inline bool ValidFileNumber(std::int32_t n) { return n >= kFirstFileNumber && n <= kLastFileNumber; }

// The record bound to `n`, or nullptr.
inline OpenFileRecord* BoundFile(std::int32_t n) {
  return ValidFileNumber(n) ? Files().files[static_cast<std::size_t>(n)].get() : nullptr;
}

// Raises the error number MapSystemError gives for `systemCode`.
void RaiseSystemError(platform::SystemCode systemCode, std::uint32_t detail);

}  // namespace bomp::data::detail
