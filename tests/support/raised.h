// A reporter for the tests of the layers below the frame: it keeps the error
// an operation raised and ends the operation by throwing, as the end of a run
// does in the game, so that nothing after the failed check runs.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "errors/raise.h"

namespace bomp::test {

struct Raised {
  std::int16_t number = 0;
  std::uint32_t detail = 0;
  bool operator==(const Raised&) const = default;
};

inline void PrintTo(const Raised& r, std::ostream* os) {
  *os << "error " << r.number << " detail 0x" << std::hex << r.detail << std::dec;
}

// Thrown by the recording reporter.
struct OperationEnded {};

inline std::optional<Raised>& LastRaised() {
  static std::optional<Raised> last;
  return last;
}

// Installs the recording reporter and forgets what it kept. Number 0 has no
// effect, as in the frame's reporter.
inline void RecordRaisedErrors() {
  LastRaised().reset();
  errors::InstallReporter({[](std::int16_t number, std::uint32_t detail) {
                             if (number == 0) return;
                             LastRaised() = Raised{number, detail};
                             throw OperationEnded{};
                           },
                           nullptr});
}

// Runs `action` with the recording reporter; the error it raised, if any.
template <typename Action>
std::optional<Raised> RaisedIn(Action&& action) {
  RecordRaisedErrors();
  try {
    action();
  } catch (const OperationEnded&) {
  }
  return LastRaised();
}

}  // namespace bomp::test
