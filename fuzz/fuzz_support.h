// Shared set-up of the fuzz targets: a scratch working directory, per-user
// settings that cannot be written (so that a raised error's record is left
// out instead of costing a file write per input), and the run-time state put
// back to its start after each input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

#include "data/files.h"
#include "data/numbers.h"
#include "data/strings.h"
#include "frame/errors.h"
#include "frame/run.h"
#include "frame/run_state.h"

namespace bomp::fuzz {

// A broken promise of the code under test: say which, then abort so that the
// fuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// Makes a fresh directory under $TMPDIR (default /tmp), enters it and points
// the settings at a path below a plain file, where nothing can be created.
inline void EnterScratchDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bomp-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail("no scratch directory");
  if (chdir(pattern.c_str()) != 0) Fail("cannot enter the scratch directory");
  if (std::FILE* blocker = std::fopen("settings-blocker", "w")) std::fclose(blocker);
  const std::string unwritable = pattern + "/settings-blocker/config";
  setenv("XDG_CONFIG_HOME", unwritable.c_str(), 1);
  setenv("XDG_CONFIG_DIRS", unwritable.c_str(), 1);
}


// Runs one action the way a statement of the game runs: an error raised in
// it ends the run (RunEnded). The error it raised, if any; the run-time is
// back at its start afterwards.
template <typename Action>
std::optional<frame::RaisedError> RunStatement(Action&& action) {
  frame::ResetRunTimeForTests();
  try {
    action();
  } catch (const frame::RunEnded&) {
  }
  std::optional<frame::RaisedError> raised = frame::LastRaisedError();
  Check(data::StringStackDepth() == 0, "the string operand stack is empty after the statement");
  frame::ResetRunTimeForTests();
  return raised;
}

}  // namespace bomp::fuzz
