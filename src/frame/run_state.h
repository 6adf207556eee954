// The state of the run, one per process, reached only from the script's thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "frame/errors.h"
#include "frame/key_queue.h"

namespace bomp::frame {

constexpr int kReturnStackSize = 128;
// The servicing interval of the game's settings block.
constexpr std::uint32_t kServicingIntervalSetting = 10;

// One subroutine call that has not yet returned.
struct ReturnEntry {
  std::uint16_t callerStatement = 0;
};

struct RunState {
  std::string programName;      // Shift_JIS bytes, as registered by the script
  std::string programNameUtf8;  // the same text for message boxes and the settings
  std::string programBaseName;  // executable name without directory and extension
  std::uint16_t statementNumber = 0;
  std::uint32_t servicingInterval = kServicingIntervalSetting;
  std::uint32_t servicingCountdown = 0;
  std::uint16_t exitCode = 0;
  bool ending = false;
  bool breakRequest = false;
  bool quitNotice = false;  // posted when the main window was destroyed, not yet taken
  int returnCount = 0;
  std::array<ReturnEntry, kReturnStackSize> returnStack{};
  std::optional<RaisedError> error;  // the error being (or last) reported
  KeyQueue keys;                     // the main window's, emptied when it is made
  bool awaitingKeyAtEnd = false;     // set while the end-of-run prompt waits
};

namespace detail {
inline RunState g_runState;
}

inline RunState& State() { return detail::g_runState; }

// Back to the state at process start (tests run many runs in one process).
void ResetRunState();

// The whole run-time as at process start: the run state, the raised error
// (with the frame's reporter installed), the string operand stack, the file
// table and the floating-point environment. Tests and fuzz targets that run
// many runs or statements in one process.
void ResetRunTimeForTests();

}  // namespace bomp::frame
