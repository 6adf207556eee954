// The frame's reporter of run-time errors (raised through errors/raise.h):
// the record, the report in the window or a message box, the end of the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bomp::frame {

// Installs the frame as the reporter of raised errors (start-up does): a
// raised error is recorded, reported and ends the run through EndRun (which
// does not return). A raise returns only when it has no effect: for number
// 0, and while a report is under way or the run is ending.
void InstallErrorReporter();

struct RaisedError {
  std::int16_t number = 0;
  std::uint32_t detail = 0;
  std::uint16_t statement = 0;
};

// The error of this run, once one was raised (tests and the report read it).
std::optional<RaisedError> LastRaisedError();

// Forgets the raised error and leaves the ending state, so that one test
// program can raise many errors in turn; installs the reporter. Tests only.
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
