// Reading numbers from a sequential file, one field per variable.
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string_view>

#include "data/extended.h"
#include "data/file_table.h"
#include "data/files.h"
#include "data/number_text.h"
#include "errors/raise.h"
#include "platform/printable_text.h"

namespace bomp::data {
namespace {

using detail::OpenFileRecord;

constexpr std::size_t kReadPiece = 256;
constexpr char kEndOfFileMark = 26;

struct FieldError {
  std::int16_t number = 0;  // 0: the field was read
  std::uint32_t detail = 0;
  platform::SystemCode systemCode = 0;  // set: number comes from MapSystemError
};

// Bytes of the file from a position on, read in pieces of 256 bytes.
class ByteSource {
 public:
  explicit ByteSource(const OpenFileRecord& file) : file_(file) {}

  // The byte at `position`; false at the end of the file or on a failed read
  // (then `failure` holds the system code).
  bool At(std::uint64_t position, char& byte, platform::SystemCode& failure) {
    failure = 0;
    if (position >= file_.size) return false;
    if (position < start_ || position >= start_ + length_) {
      start_ = position;
      failure = platform::ReadAt(file_.input, position, piece_, kReadPiece, length_);
      if (failure || length_ == 0) {
        length_ = 0;
        return false;
      }
    }
    byte = piece_[position - start_];
    return true;
  }

 private:
  const OpenFileRecord& file_;
  char piece_[kReadPiece];
  std::uint64_t start_ = 0;
  std::size_t length_ = 0;
};

// Reads the next field for a numeric variable into `field`, moving the file
// position just past the bytes consumed.
FieldError ReadNumericField(OpenFileRecord& file, char* field, std::size_t& length) {
  ByteSource source(file);
  std::uint64_t& pos = file.position;
  length = 0;
  bool quoted = false;
  bool numberEnded = false;  // a blank followed the first bytes
  char b;
  platform::SystemCode failure;
  auto consumeLineFeed = [&] {
    char next;
    if (source.At(pos, next, failure) && next == '\n') ++pos;
  };

  while (source.At(pos, b, failure)) {
    if (b == '\0') {
      ++pos;
      continue;
    }
    if (b == kEndOfFileMark && pos + 1 == file.size) {
      ++pos;
      if (length == 0) return {errors::kReadPastEnd, errors::Detail(0x4E, 3)};
      break;
    }
    if (b == '\r') {
      ++pos;
      consumeLineFeed();
      break;
    }
    if (numberEnded) {
      if (b == ' ') {
        ++pos;
        continue;
      }
      if (b == ',' || b == ':') ++pos;
      break;  // any other byte starts the next field
    }
    if (!quoted) {
      if (b == ' ') {
        ++pos;
        numberEnded = length > 0;
        continue;
      }
      if (b == ',' || b == ':') {
        ++pos;
        if (length == 0) return {errors::kBadField, errors::Detail(0x4E, 3)};
        break;
      }
      if (b == '"' && length == 0) quoted = true;
    } else if (b == '"') {
      quoted = false;
    }
    if (length == kFieldBufferSize) return {errors::kBadField, errors::Detail(0x4E, 4)};
    field[length++] = b;
    ++pos;
  }
  if (failure) return {errors::kNoError, errors::Detail(0x4E, 3), failure};
  return {};
}

// The number of a field; false when the field is no number that fits a single.
bool FieldNumber(std::string_view field, float& number) {
  if (field.empty() || field.front() == '"') return false;
  ext::Extended value;
  if (int radix = RadixPrefix(field)) {
    value = ext::FromDouble(UnsignedRadixValue(field.substr(2), radix));
  } else {
    auto parsed = ParseNumber(field);
    if (!parsed) return false;
    value = ext::FromLongDouble(parsed->value);
  }
  number = ext::ToFloat(value);
  return std::isfinite(number);
}

// A file whose content the program cannot read as numbers: besides the run's
// own report, standard error names the file and what is wrong where.
void RaiseUnreadable(const OpenFileRecord& file, std::int16_t number, std::uint32_t detail,
                     std::uint64_t at) {
  const char* what = number == errors::kReadPastEnd ? "the file ends where a number is to be read"
                                  : "there is no number where one is to be read";
  std::fprintf(stderr, "bomp: %s: %s (byte %llu, error %d); remove or mend the file to go on\n",
               platform::PrintableText(file.fullPath).c_str(), what, static_cast<unsigned long long>(at),
               number);
  errors::RaiseRuntimeError(number, detail);
}

}  // namespace

void SelectInputFile(std::int32_t fileNumber) {
  if (!detail::ValidFileNumber(fileNumber)) return errors::RaiseRuntimeError(errors::kBadFileNumber, errors::Detail(0x4D, 1));
  if (!detail::BoundFile(fileNumber)) return errors::RaiseRuntimeError(errors::kFileNotOpen, errors::Detail(0x4D, 2));
  detail::Files().selectedInput = fileNumber;
}

void InputFromFile(std::span<Single* const> variables) {
  std::unique_ptr<char[]> field(new (std::nothrow) char[kFieldBufferSize]);
  if (!field) return errors::RaiseRuntimeError(errors::kOutOfMemory, errors::Detail(0x4E, 1));

  for (Single* variable : variables) {
    OpenFileRecord* file = detail::BoundFile(detail::Files().selectedInput);
    if (!file || file->mode != kSequentialInput) return errors::RaiseRuntimeError(errors::kWrongFileMode, errors::Detail(0x4E, 3));
    if (file->position >= file->size) return RaiseUnreadable(*file, errors::kReadPastEnd, errors::Detail(0x4E, 3), file->position);

    const std::uint64_t fieldStart = file->position;
    std::size_t length = 0;
    FieldError error = ReadNumericField(*file, field.get(), length);
    if (error.systemCode) return detail::RaiseSystemError(error.systemCode, error.detail);
    if (error.number) return RaiseUnreadable(*file, error.number, error.detail, fieldStart);

    ext::HeldFlags saved = ext::HoldFlags();
    float number = 0.0f;
    bool ok = FieldNumber(std::string_view(field.get(), length), number);
    ext::RestoreFlags(saved);
    if (!ok) return RaiseUnreadable(*file, errors::kBadField, errors::Detail(0x4E, 4), fieldStart);
    *variable = Single(number);
  }
}

}  // namespace bomp::data
