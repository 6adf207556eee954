// Raising a run-time error: every operation that finds a bad argument or a
// failed system call raises one here, with its error number and a detail that
// names the operation and the check that failed. What a raised error does (the
// record, the report, the end of the run) belongs to the reporter that the
// frame installs at start-up; this unit only hands the error on, so that every
// layer can raise without knowing about the ones above it.
#pragma once

#include <cstdint>

#include "errors/error_numbers.h"

namespace bomp::errors {

// The detail of an error: the raising operation's number times 256 plus the
// number of the failed check, counted in the order the operation checks.
constexpr std::uint32_t Detail(std::uint32_t operation, std::uint32_t check) {
  return operation * 256 + check;
}

// The operation and the check a detail names.
constexpr std::uint32_t OperationOf(std::uint32_t detail) { return detail >> 8; }
constexpr std::uint32_t CheckOf(std::uint32_t detail) { return detail & 0xFF; }

struct Reporter {
  // Records, reports and ends the run; returns only when the error has no
  // effect (while a report is under way or the run is ending).
  void (*raise)(std::int16_t number, std::uint32_t detail) = nullptr;
  // Takes the system error code of a failed call (kept for the record).
  void (*systemCode)(std::uint32_t code) = nullptr;
};

// Installs the reporter (the frame does at start-up); a reporter with no
// functions removes it.
void InstallReporter(const Reporter& reporter);
const Reporter& InstalledReporter();

// Raises a run-time error through the installed reporter (number 0 has no
// effect, as the reporter knows). Without a reporter the error is told on standard error and the
// program aborts: raising before start-up is a fault of the program. Callers
// return right after it.
void RaiseRuntimeError(std::int16_t number, std::uint32_t detail);

}  // namespace bomp::errors
