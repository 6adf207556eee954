/*
 * Runs a script in this process on a headless host and turns what it did into data that tests can
 * compare. SetUp moves into a fresh directory, Run resets the run-time, plays the input and
 * collects log, picture, error and time, and TearDown moves back out and deletes the directory.
 * The free functions then cut the log by operation name or statement number. The working
 * directory, the environment and the attached log belong to the whole process, so runs cannot
 * overlap.
 */
#include "game/game_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/files.h"
#include "data/numbers.h"
#include "data/strings.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "game/runtime_calls.h"
#include "game/script.h"
#include "platform/backends/headless/headless_platform.h"
#include "platform/replay/input_script.h"
#include "support/test_support.h"

namespace bomp::game::test {

namespace fs = std::filesystem;


void GameRun::SetUp() {
  dir_ = bomp::test::MakeTempDir();
  oldDir_ = fs::current_path().string();
  fs::current_path(dir_);
  // The record of the last run-time error goes to settings of the test's own.
  setenv("XDG_CONFIG_HOME", (dir_ + "/user").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (dir_ + "/machine").c_str(), 1);
}

void GameRun::TearDown() {
  AttachCallLog(nullptr);
  platform::SetHost(nullptr);
  // Leave the directory before it is removed; the error_code overload keeps a failed removal from
  // throwing out of the teardown.
  fs::current_path(oldDir_);
  std::error_code error;
  fs::remove_all(dir_, error);
}

RunResult GameRun::Run(const std::string& input, void (*script)()) {
  platform::InputScript parsed;
  platform::InputScriptError problem;
  EXPECT_TRUE(platform::ParseInputScript(input, "input.txt", parsed, problem)) << problem.Message();
  platform::HeadlessPlatform host(std::move(parsed));

  // A fresh process as far as the run-time's state goes.
  frame::ResetRunTimeForTests();
  // A fixed state makes runs with the same input and clock repeatable.
  data::SetRandomStateForTests(204);

  RunResult result;
  CallLog log;
  AttachCallLog(&log);
  frame::RunProgram(host, "bomp", script ? script : RunScript);
  // The log is a local, so it is detached before its lines are moved out and before it goes out of
  // scope.
  AttachCallLog(nullptr);

  result.log = std::move(log.lines);
  // With no presented image, shown stays a default Image.
  if (const platform::Image* image = host.PresentedImage()) result.shown = *image;
  result.error = frame::LastRaisedError();
  result.virtualMs = host.VirtualMs();
  return result;
}

std::optional<std::string> GameRun::ScoreFile() const {
  // Binary keeps "\r\n" and byte 26 as they are. An empty file gives an empty string, a missing
  // one nullopt.
  std::ifstream in(dir_ + "/score", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void GameRun::WriteScoreFile(std::string_view bytes) const {
  std::ofstream(dir_ + "/score", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void GameRun::RemoveScoreFile() const { fs::remove(dir_ + "/score"); }

std::string_view NameOf(std::string_view line) {
  // With neither character present, find_first_of gives npos and the whole line is the name, as
  // for "ServiceStatement".
  return line.substr(0, line.find_first_of("(="));
}

Log Only(const Log& log, std::initializer_list<std::string_view> names) {
  Log kept;
  for (const std::string& line : log) {
    for (std::string_view name : names) {
      if (NameOf(line) == name) {
        kept.push_back(line);
        break;
      }
    }
  }
  return kept;
}

namespace {
std::string Numbered(int n) { return "SetStatementNumber(" + std::to_string(n) + ")"; }
}  // namespace

Log Stretch(const Log& log, int first, std::initializer_list<int> ends, int occurrence) {
  const std::string start = Numbered(first);
  std::size_t i = 0;
  // Counting starts at -1 and rises only on a match, so occurrence 0 stops at the first one.
  for (int seen = -1; i < log.size(); ++i) {
    if (log[i] == start && ++seen == occurrence) break;
  }
  Log stretch;
  if (i == log.size()) return stretch;
  // Back to the ServiceStatement of the statement's prologue.
  std::size_t from = (i > 0 && log[i - 1] == "ServiceStatement") ? i - 1 : i;
  // The search starts after the opening line, so `first` may itself be among `ends`. If no end
  // follows, or `ends` is empty, the stretch runs to the end of the log.
  std::size_t to = i + 1;
  for (; to < log.size(); ++to) {
    bool end = false;
    for (int n : ends) end = end || log[to] == Numbered(n);
    if (end) break;
  }
  // A ServiceStatement just before the end belongs to the next statement's prologue, so it is left
  // out.
  if (to < log.size() && to > 0 && log[to - 1] == "ServiceStatement") --to;
  stretch.assign(log.begin() + static_cast<long>(from), log.begin() + static_cast<long>(to));
  return stretch;
}

Log Tick(const Log& log, int k) { return Stretch(log, 54, {54, 109}, k - 1); }

std::vector<std::string> ResultsOf(const Log& log, std::string_view name) {
  std::vector<std::string> results;
  for (const std::string& line : log) {
    if (NameOf(line) != name) continue;
    // The last ")=" is taken, as a quoted argument may contain one too. A line without it still
    // adds an empty entry, keeping results in step with calls.
    std::size_t equals = line.rfind(")=");
    results.push_back(equals == std::string::npos ? "" : line.substr(equals + 2));
  }
  return results;
}

std::vector<int> Statements(const Log& log) {
  std::vector<int> numbers;
  for (const std::string& line : log) {
    // 19 is the length of "SetStatementNumber("; stoi stops at the closing bracket.
    if (NameOf(line) == "SetStatementNumber") numbers.push_back(std::stoi(line.substr(19)));
  }
  return numbers;
}

// The code must be 0 to 15, as it indexes the table directly; 5 gives (255, 0, 0).
platform::Pixel PaletteColour(int code) {
  static constexpr unsigned kRgb[16][3] = {
      {0, 0, 0},     {128, 128, 128}, {0, 0, 128},   {0, 0, 255},   {128, 0, 0},   {255, 0, 0},
      {128, 0, 128}, {255, 0, 255},   {0, 128, 0},   {0, 255, 0},   {0, 128, 128}, {0, 255, 255},
      {128, 128, 0}, {255, 255, 0},   {192, 192, 192}, {255, 255, 255}};
  return platform::MakePixel(kRgb[code][0], kRgb[code][1], kRgb[code][2]);
}

}  // namespace bomp::game::test
