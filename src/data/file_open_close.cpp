// Opening and closing sequential files, and the file-number table.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "data/file_table.h"
#include "data/files.h"
#include "data/strings.h"
#include "errors/raise.h"
#include "errors/system_error.h"

namespace bomp::data {
namespace detail {

FileTable& Files() {
  static FileTable table;
  return table;
}

void RaiseSystemError(platform::SystemCode systemCode, std::uint32_t detail) {
  errors::RaiseRuntimeError(errors::MapSystemError(systemCode), detail);
}

}  // namespace detail

namespace {

using detail::BoundFile;
using detail::Files;
using detail::OpenFileRecord;

struct ModeRule {
  std::int32_t mode;
  std::int32_t defaultSharing;
  std::uint32_t refusedSharingDetail;
  bool refuses[5];  // by sharing 0..4
};

constexpr ModeRule kModeRules[] = {
    {kSequentialInput, 3, errors::Detail(0x20, 5), {false, false, true, false, false}},
    {kSequentialOutput, 1, errors::Detail(0x20, 6), {false, false, true, true, false}},
};

// Devices of the original system. Nothing stands behind them here.
constexpr std::string_view kDeviceNames[] = {"KYBD:", "SCRN:", "LPT0:", "LPT1:", "LPT2:", "LPT3:",
                                             "COM0:", "COM1:", "COM2:", "COM3:", "COM4:"};

bool IsDeviceName(std::string_view name) {
  return std::any_of(std::begin(kDeviceNames), std::end(kDeviceNames), [&](std::string_view d) {
    return d.size() == name.size() &&
           std::equal(d.begin(), d.end(), name.begin(), [](char a, char b) {
             return a == std::toupper(static_cast<unsigned char>(b));
           });
  });
}

// What other programs may do while the file is open: sharing 1 lets them
// read, 4 nothing, 3 (and 2, which the modes refuse) read and write.
platform::Sharing SharingOf(std::int32_t sharing) {
  switch (sharing) {
    case 1: return platform::Sharing::Read;
    case 4: return platform::Sharing::Nothing;
    default: return platform::Sharing::ReadWrite;
  }
}

// Closes one bound file; output is finished and put in its target's place.
// Returns the system code of a failure (the number is freed in any case).
platform::SystemCode Close(std::int32_t n) {
  std::unique_ptr<OpenFileRecord> file = std::move(Files().files[static_cast<std::size_t>(n)]);
  if (file->mode == kSequentialOutput) {
    const char endOfFile = 26;
    platform::SystemCode failure = platform::WriteOnce(file->output, &endOfFile, 1);
    if (failure) {
      platform::AbandonReplacement(file->output);
      return failure;
    }
    return platform::CommitReplacement(file->output);
  }
  platform::CloseInput(file->input);
  return platform::system_code::kNone;
}

}  // namespace

void OpenFile(std::int32_t mode, std::int32_t sharing, std::int32_t fileNumber,
              bool recordLengthGiven, std::int32_t recordLength) {
  (void)recordLength;
  StringValue name = TakeString();
  if (name.size() > kMaxFileNameLength) return errors::RaiseRuntimeError(errors::kBadFileName, errors::Detail(0x20, 1));
  if (!detail::ValidFileNumber(fileNumber)) return errors::RaiseRuntimeError(errors::kBadFileNumber, errors::Detail(0x20, 2));
  if (BoundFile(fileNumber)) return errors::RaiseRuntimeError(errors::kFileNumberInUse, errors::Detail(0x20, 3));

  const ModeRule* rule = nullptr;
  for (const ModeRule& r : kModeRules) {
    if (r.mode == mode) rule = &r;
  }
  // Other modes belong to facilities this run-time does not have.
  if (!rule) return errors::RaiseRuntimeError(errors::kWrongFileMode, errors::Detail(0x20, 4));
  if (sharing < 0 || sharing > 4 || rule->refuses[sharing]) {
    return errors::RaiseRuntimeError(errors::kWrongFileMode, rule->refusedSharingDetail);
  }
  if (sharing == 0) sharing = rule->defaultSharing;
  if (recordLengthGiven) return errors::RaiseRuntimeError(errors::kWrongFileMode, errors::Detail(0x20, 0));

  // A device name has no device behind it: refused as a name that is no file.
  if (name.empty() || name.find_first_of("?*") != StringValue::npos || IsDeviceName(name)) {
    return errors::RaiseRuntimeError(errors::kBadFileName, errors::Detail(0x20, 8));
  }
  auto file = std::make_unique<OpenFileRecord>();
  if (platform::SystemCode failure = platform::FullPath(name, file->fullPath)) {
    return detail::RaiseSystemError(failure, errors::Detail(0x20, 8));
  }
  const platform::Sharing others = SharingOf(sharing);
  platform::SystemCode failure =
      mode == kSequentialInput ? platform::OpenInput(file->fullPath, others, file->input)
                               : platform::BeginReplacement(file->fullPath, others, file->output);
  if (failure) return detail::RaiseSystemError(failure, errors::Detail(0x20, 8));

  file->mode = mode;
  file->size = mode == kSequentialInput ? file->input.size : 0;
  Files().files[static_cast<std::size_t>(fileNumber)] = std::move(file);
}

void CloseFile(std::span<const std::int32_t> fileNumbers) {
  auto closeOne = [](std::int32_t n) {
    if (!detail::ValidFileNumber(n)) return errors::RaiseRuntimeError(errors::kBadFileNumber, errors::Detail(0x1E, 1));
    if (!BoundFile(n)) return;  // not open: passed over
    if (platform::SystemCode failure = Close(n)) detail::RaiseSystemError(failure, errors::Detail(0x1E, 2));
  };
  if (fileNumbers.empty()) {
    for (std::int32_t n = detail::kFirstFileNumber; n <= detail::kLastFileNumber; ++n) closeOne(n);
  } else {
    for (std::int32_t n : fileNumbers) closeOne(n);
  }
}

void CloseAllFiles() {
  for (auto& slot : Files().files) {
    if (!slot) continue;
    std::unique_ptr<OpenFileRecord> file = std::move(slot);
    if (file->mode == kSequentialOutput) {
      platform::AbandonReplacement(file->output);
    } else {
      platform::CloseInput(file->input);
    }
  }
  Files().selectedInput = 0;
  Files().selectedOutput = 0;
  Files().outputLineOpen = false;
}

}  // namespace bomp::data
