// Running a data operation that may raise a run-time error, and reading what
// it raised.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "data/files.h"
#include "data/numbers.h"
#include "data/strings.h"
#include "support/raised.h"

namespace bomp::test {

// Runs `action` from a clean error state; the error it raised, if any. The
// operation ends at the error; as at the end of a run in the game, the string
// operand stack is emptied and the open files are closed after one.
template <typename Action>
std::optional<Raised> RaisedBy(Action&& action) {
  std::optional<Raised> raised = RaisedIn(std::forward<Action>(action));
  if (raised) {
    data::ResetFloatEnvironment();
    data::ClearStringStack();
    data::CloseAllFiles();
  }
  return raised;
}

}  // namespace bomp::test
