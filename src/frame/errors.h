// Run-time errors: every operation that finds a bad argument or a failed
// system call raises one here, with its number and detail code (the
// operation number times 256 plus the number of the failed check).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bomp::frame {

// Raises a run-time error: records it, reports it and ends the run through
// EndRun (which does not return). Returns only when it has no effect: for
// number 0, and while a report is under way or the run is ending. Callers
// therefore return right after it.
void RaiseRuntimeError(std::int16_t number, std::uint32_t detail);

struct RaisedError {
  std::int16_t number = 0;
  std::uint32_t detail = 0;
  std::uint16_t statement = 0;
};

// The error of this run, once one was raised (tests and the report read it).
std::optional<RaisedError> LastRaisedError();

// Forgets the raised error and leaves the ending state, so that one test
// program can raise many errors in turn. Tests only.
void ResetErrorStateForTests();

// Shows and records the report of an error (name in Shift_JIS); returns when
// the player has dismissed it.
void ReportRuntimeError(const std::string& name, std::int16_t number, std::uint16_t statement,
                        std::uint32_t detail);

// The end-of-run prompt, after an error or (interrupted) after the break.
// Returns when a key was typed or the window double-clicked; ends the run
// itself when the window goes away while it waits.
void AwaitKeyAtEnd(bool interrupted);

}  // namespace bomp::frame
