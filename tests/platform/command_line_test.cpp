#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace bomp::platform {
namespace {

struct Parsed {
  bool ok;
  CommandLine options;
  std::string error;
};

Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "bomp");
  Parsed p;
  p.ok = ParseCommandLine(static_cast<int>(args.size()), args.data(), p.options, p.error);
  return p;
}

TEST(CommandLine, AcceptsTheTwoWaysToStart) {
  Parsed desktop = Parse({});
  EXPECT_TRUE(desktop.ok);
  EXPECT_FALSE(desktop.options.headless);
  for (auto args : {std::vector<const char*>{"--headless", "--input", "play.txt"},
                    std::vector<const char*>{"--input=play.txt", "--headless"}}) {
    Parsed headless = Parse(args);
    EXPECT_TRUE(headless.ok) << headless.error;
    EXPECT_TRUE(headless.options.headless);
    EXPECT_EQ(headless.options.inputPath, "play.txt");
  }
}

TEST(CommandLine, UsageErrorsSayWhy) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  for (const Case& c : std::vector<Case>{
           {{"--fast"}, "unknown option '--fast'"},
           {{"-h"}, "unknown option '-h'"},
           {{"--headless=yes", "--input", "x"}, "unknown option '--headless=yes'"},
           {{"game.txt"}, "unexpected argument 'game.txt'"},
           {{"--headless"}, "--headless needs --input FILE"},
           {{"--headless", "--input"}, "--input needs a file name"},
           {{"--headless", "--input="}, "--input needs a file name"},
           {{"--headless", "--input", "a", "--input", "b"}, "--input is given twice"},
           {{"--input", "a"}, "--input is for headless runs (--headless --input FILE)"},
       }) {
    Parsed p = Parse(c.args);
    EXPECT_FALSE(p.ok) << c.error;
    EXPECT_EQ(p.error, c.error);
  }
}

}  // namespace
}  // namespace bomp::platform
