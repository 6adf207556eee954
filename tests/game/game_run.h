// Runs of the game in this process on the headless platform, with the call
// log attached, in a directory of their own (the score file lives there).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/errors.h"
#include "platform/image.h"

namespace bomp::game::test {

using Log = std::vector<std::string>;

struct RunResult {
  Log log;                                 // every call of the script into the run-time
  platform::Image shown;                   // what the window showed at the end
  std::optional<frame::RaisedError> error; // the run-time error that ended the run
  std::int64_t virtualMs = 0;              // virtual time at the end
};

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `script` (the whole game by default) with the input script `input`.
  RunResult Run(const std::string& input, void (*script)() = nullptr);

  // The score file in the run's directory, or nothing when it is missing.
  std::optional<std::string> ScoreFile() const;
  void WriteScoreFile(std::string_view bytes) const;
  void RemoveScoreFile() const;
  std::string Dir() const { return dir_; }

 private:
  std::string dir_;
  std::string oldDir_;
};

// ---- Reading the log --------------------------------------------------------

// The name of the operation a log line records.
std::string_view NameOf(std::string_view line);

// The lines of the named operations, in order.
Log Only(const Log& log, std::initializer_list<std::string_view> names);

// The lines from the n-th (0-based) SetStatementNumber(first) up to, not
// including, the next SetStatementNumber of one of `ends` after it.
Log Stretch(const Log& log, int first, std::initializer_list<int> ends, int occurrence = 0);

// The lines of tick k (1-based) of the first play: from its statement 54 to
// the next 54 or 109.
Log Tick(const Log& log, int k);

// Results of a call such as "ReadPixelColour(0,115,399,1)=3": the text after
// "=" of every line of `name`.
std::vector<std::string> ResultsOf(const Log& log, std::string_view name);

// The statement numbers in the order they were set.
std::vector<int> Statements(const Log& log);

// ---- Pixels -----------------------------------------------------------------

// The graphics palette colour `code` as a pixel.
platform::Pixel PaletteColour(int code);

}  // namespace bomp::game::test
