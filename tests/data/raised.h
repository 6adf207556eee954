// Running an operation that may raise a run-time error, and reading what it
// raised.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "frame/errors.h"
#include "frame/run.h"

namespace bomp::test {

struct Raised {
  std::int16_t number = 0;
  std::uint32_t detail = 0;
  bool operator==(const Raised&) const = default;
};

inline void PrintTo(const Raised& r, std::ostream* os) {
  *os << "error " << r.number << " detail 0x" << std::hex << r.detail << std::dec;
}

// Runs `action` from a clean error state; the error it raised, if any. The
// run ends (RunEnded) at the error, as it does in the game.
template <typename Action>
std::optional<Raised> RaisedBy(Action&& action) {
  frame::ResetErrorStateForTests();
  try {
    action();
  } catch (const frame::RunEnded&) {
  }
  auto raised = frame::LastRaisedError();
  frame::ResetErrorStateForTests();
  if (!raised) return std::nullopt;
  return Raised{raised->number, raised->detail};
}

}  // namespace bomp::test
