// Writing numbers to a sequential file, one system write per item.
#include <string>

#include "data/file_table.h"
#include "data/files.h"
#include "data/number_text.h"
#include "errors/raise.h"

namespace bomp::data {
namespace {

using detail::OpenFileRecord;

// Writes `bytes` to the selected output file; raises 51 (not open for
// output) with `notOpenDetail` or the system's error with `failedDetail`.
void WriteSelected(const std::string& bytes, bool endsLine, std::uint32_t notOpenDetail,
                   std::uint32_t failedDetail) {
  OpenFileRecord* file = detail::BoundFile(detail::Files().selectedOutput);
  // SelectOutputFile accepts a number bound in either mode, so a file open for input is turned
  // away here, as is a number closed since its selection or the initial 0, which BoundFile answers
  // with nullptr.
  if (!file || file->mode != kSequentialOutput) return errors::RaiseRuntimeError(errors::kWrongFileMode, notOpenDetail);
  if (platform::SystemCode failure = platform::WriteOnce(file->output, bytes.data(), bytes.size())) {
    return detail::RaiseSystemError(failure, failedDetail);
  }
  file->position += bytes.size();
  file->size = file->position;
  // From column 0, the item "1488," leaves the column at 5; an item that ends its line puts it
  // back to 0.
  file->column = endsLine ? 0 : file->column + static_cast<std::uint32_t>(bytes.size());
}

}  // namespace

void SelectOutputFile(std::int32_t fileNumber) {
  if (!detail::ValidFileNumber(fileNumber)) return errors::RaiseRuntimeError(errors::kBadFileNumber, errors::Detail(0x67, 1));
  if (!detail::BoundFile(fileNumber)) return errors::RaiseRuntimeError(errors::kFileNotOpen, errors::Detail(0x67, 2));
  detail::Files().selectedOutput = fileNumber;
  // The open-line state belongs to the table, not to the file: without this reset, EndFileLine
  // could end a line in the new file that was begun in the previous one.
  detail::Files().outputLineOpen = false;
}

void WriteFileItem(Single value, bool separator) {
  std::string item = FormatNumber(value.Get(), NumberClass::Single, SignStyle::MinusOnly);
  item += separator ? "," : "\r\n";
  WriteSelected(item, !separator, errors::Detail(0x6A, 2), errors::Detail(0x6A, 2));
  // A separator leaves the line for EndFileLine to finish, so "7," gets its CR LF there; a last
  // item has already written its own.
  detail::Files().outputLineOpen = separator;
}

void EndFileLine() {
  if (!detail::Files().outputLineOpen) return;
  WriteSelected("\r\n", true, errors::Detail(0x68, 1), errors::Detail(0x68, 2));
  detail::Files().outputLineOpen = false;
}

}  // namespace bomp::data
