// Sequential files under file numbers 1 to 255, as the score file uses them:
//
//   PlaceStringConstant("score");
//   OpenFile(kSequentialInput, 3, 1, false, 0);
//   SelectInputFile(1);  InputFromFile({&best1, &best2, &best3});
//   CloseFile({1});
//   PlaceStringConstant("score");
//   OpenFile(kSequentialOutput, 1, 1, false, 0);
//   SelectOutputFile(1); WriteFileItem(best1, true); WriteFileItem(best2, true);
//   WriteFileItem(best3, false); EndFileLine();            // "1488,744,0" CR LF
//   CloseFile({1});                                        // byte 26, then in place
//
// A file opened for output is written beside its target and only takes the
// target's place, whole, when CloseFile closes it: a run that ends or dies
// before that leaves the previous file exactly as it was.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "data/value.h"

namespace bomp::data {

constexpr std::int32_t kSequentialInput = 1;
constexpr std::int32_t kSequentialOutput = 11;
constexpr std::size_t kMaxFileNameLength = 260;
constexpr std::size_t kFieldBufferSize = 32768;

// Takes the file name from the string operand stack and binds `fileNumber`
// to the opened file. Sharing: 1 others may read, 2 write, 3 both, 4 nothing,
// 0 the mode's default (3 for input, 1 for output).
void OpenFile(std::int32_t mode, std::int32_t sharing, std::int32_t fileNumber,
              bool recordLengthGiven, std::int32_t recordLength);

void SelectInputFile(std::int32_t fileNumber);
// Reads one number per variable from the selected input file, storing each
// before reading the next.
void InputFromFile(std::span<Single* const> variables);
inline void InputFromFile(std::initializer_list<Single*> variables) {
  InputFromFile(std::span<Single* const>(variables.begin(), variables.size()));
}

void SelectOutputFile(std::int32_t fileNumber);
// Writes the number (no leading blank), then "," (separator) or CR LF.
void WriteFileItem(Single value, bool separator);
// Ends the output statement: CR LF if its last item left the line open.
void EndFileLine();

// Closes the listed numbers, or every open file for an empty list; a file
// opened for output gets its end-of-file byte 26 and takes its target's place.
void CloseFile(std::span<const std::int32_t> fileNumbers);
inline void CloseFile(std::initializer_list<std::int32_t> fileNumbers = {}) {
  CloseFile(std::span<const std::int32_t>(fileNumbers.begin(), fileNumbers.size()));
}

// The end sequence's close: input files are closed; output files still open
// are abandoned, so that their targets keep their previous contents. Raises
// nothing. Also puts the file table back to its start (tests).
void CloseAllFiles();

}  // namespace bomp::data
