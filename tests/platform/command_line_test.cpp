/*
 * Checks how ParseCommandLine turns arguments into options, or into the exact message for a wrong
 * call. The tests go through Parse, which puts a program name in front and gathers the result, the
 * options and the error in one value. Accepted lines are judged by their options, refused ones by
 * their error text, so rewording a message means changing the table here.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bomp::platform {
namespace {

struct Parsed {
  bool ok;
  CommandLine options;
  std::string error;
};

// Takes the list by value because it puts the program name in as argument 0; the cases then name
// only what a user would type after it.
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
  // A value may follow as the next argument or after "=", and the options may come in either
  // order; both lines must give the same result.
  for (auto args : {std::vector<const char*>{"--headless", "--input", "play.txt"},
                    std::vector<const char*>{"--input=play.txt", "--headless"}}) {
    Parsed headless = Parse(args);
    EXPECT_TRUE(headless.ok) << headless.error;
    EXPECT_TRUE(headless.options.headless);
    EXPECT_EQ(headless.options.inputPath, "play.txt");
  }
}

TEST(CommandLine, ZoomRecordHelpAndVersion) {
  Parsed zoomed = Parse({"--zoom", "3", "--record=play.rec"});
  ASSERT_TRUE(zoomed.ok) << zoomed.error;
  EXPECT_EQ(zoomed.options.zoom, 3);
  EXPECT_EQ(zoomed.options.recordPath, "play.rec");
  // Without --zoom the factor is 1, the lowest one the option accepts.
  EXPECT_EQ(Parse({}).options.zoom, 1);
  // Recording goes with a headless run as long as the two files differ; the same name for both is
  // refused in the table below.
  Parsed recorded = Parse({"--headless", "--input", "in.txt", "--record", "out.rec"});
  ASSERT_TRUE(recorded.ok) << recorded.error;
  EXPECT_EQ(recorded.options.recordPath, "out.rec");
  // --help and --version stand whatever else is given.
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"--headless", "--version"}).options.version);
  EXPECT_FALSE(Parse({"--zoom", "9", "--help"}).ok);  // a bad value is still a usage error
}

TEST(CommandLine, UsageErrorsSayWhy) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // Each line is wrong in one way, so its message can't depend on which of several mistakes is
  // found first. The zoom rows try both sides of the range 1 to 4, and "2x" shows that the whole
  // value must be a number.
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
           {{"--zoom"}, "--zoom needs a factor from 1 to 4"},
           {{"--zoom", "0"}, "--zoom needs a factor from 1 to 4, not '0'"},
           {{"--zoom=5"}, "--zoom needs a factor from 1 to 4, not '5'"},
           {{"--zoom", "2x"}, "--zoom needs a factor from 1 to 4, not '2x'"},
           {{"--zoom", "2", "--zoom", "3"}, "--zoom is given twice"},
           {{"--headless", "--input", "a", "--zoom", "2"},
            "--zoom is for the window, not for headless runs"},
           {{"--record"}, "--record needs a file name"},
           {{"--record", "a", "--record", "b"}, "--record is given twice"},
           {{"--headless", "--input", "a", "--record", "a"},
            "--record and --input name the same file"},
       }) {
    Parsed p = Parse(c.args);
    EXPECT_FALSE(p.ok) << c.error;
    EXPECT_EQ(p.error, c.error);
  }
}

}  // namespace
}  // namespace bomp::platform
