// A probe of the screen tests: an operation expected to raise a run-time
// error runs in a child process, since a raised error ends the run and so
// each one needs a run of its own. It is a death test, made the same way
// on every build (a fork on POSIX, the test program started anew on Windows).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "screen/screen_window.h"
#include "support/raised.h"
#include "support/test_support.h"

namespace bomp::test {

// The child's part: runs `call` with its error record in a directory of its
// own, tells on standard error what it raised, and whether that is error
// `number` with `detail`, leaving `unchanged` true (not asked when the call
// took the main window away).
inline bool RaisedAsExpected(const std::function<void()>& call, int number, std::uint32_t detail,
                             const std::function<bool()>& unchanged) {
  const std::string home = MakeTempDir();
  SetEnv("HOME", home);
  UseScratchSettings(home, home + "/machine");
  const auto error = RaisedIn(call);
  const bool held = !screen::MainWindow() || unchanged();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  if (error) {
    std::fprintf(stderr, "raised error %d detail 0x%X\n", error->number, static_cast<unsigned>(error->detail));
  } else {
    std::fprintf(stderr, "raised nothing\n");
  }
  if (!held) std::fprintf(stderr, "the state did not hold\n");
  return error && error->number == number && error->detail == detail && held;
}

// Runs `call` in a child process and expects it to raise error `number`
// with `detail` and to leave `unchanged` true.
inline void ExpectRaised(const std::function<void()>& call, int number, std::uint32_t detail,
                         const std::function<bool()>& unchanged = [] { return true; }) {
  EXPECT_EXIT(std::_Exit(RaisedAsExpected(call, number, detail, unchanged) ? 0 : 1),
              ::testing::ExitedWithCode(0), "")
      << "expected error " << number << " detail 0x" << std::hex << detail;
}

}  // namespace bomp::test
