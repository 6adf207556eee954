/*
 * Checks how arguments become options or an error text, first by calling ParseCommandLine directly
 * and then by running the built program. Parse supplies the program name and returns the result,
 * the options and the error together, so a test needs one call per command line. The last test
 * works on real files in a temporary directory, because whether two paths name the same file
 * depends on the file system.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace bomp::platform {
namespace {

struct Parsed {
  bool ok;
  CommandLine options;
  std::string error;
};

// The vector is taken by value, so putting the program name in front leaves the caller's list
// alone. No null pointer ends the array; the count passed along is its only bound.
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
  // The two lists differ in the order of the options and in how the value is attached, as a
  // separate argument or after an equals sign.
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
  // Without --zoom the factor is 1.
  EXPECT_EQ(Parse({}).options.zoom, 1);
  Parsed recorded = Parse({"--headless", "--input", "in.txt", "--record", "out.rec"});
  ASSERT_TRUE(recorded.ok) << recorded.error;
  EXPECT_EQ(recorded.options.recordPath, "out.rec");
  // --help and --version stand whatever else is given.
  EXPECT_TRUE(Parse({"--help"}).options.help);
  // --headless without --input is an error by itself, but not beside --version.
  EXPECT_TRUE(Parse({"--headless", "--version"}).options.version);
  EXPECT_FALSE(Parse({"--zoom", "9", "--help"}).ok);  // a bad value is still a usage error
}

TEST(CommandLine, HelpAndVersionRunAndExitZero) {
  for (const char* option : {"--help", "--version"}) {
    // The quotes keep a build path with spaces as one word for the shell that popen starts.
    const std::string command = std::string("'") + BOMP_EXE + "' " + option;
    std::FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    // pclose gives the wait status, not the plain exit code; 0 means a normal exit with code 0.
    // The output is read to its end first, so the program is not cut off while writing.
    EXPECT_EQ(pclose(out), 0) << option;
    if (std::string(option) == "--help") {
      EXPECT_EQ(text, HelpText());
      EXPECT_NE(text.find("--zoom N"), std::string::npos);
    } else {
      EXPECT_EQ(text, std::string("bomp ") + BOMP_VERSION + "\n");
    }
  }
}

TEST(CommandLine, UsageErrorsSayWhy) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // The temporary vector lives until the loop ends, so the reference to each case stays valid.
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

// A recording never replaces its own input script, whatever the names.
TEST(CommandLine, RecordingOverTheInputScriptIsRefusedByFileNotSpelling) {
  const std::string dir = test::MakeTempDir();
  const std::string script = dir + "/k.txt";
  // The script has to exist, since the links below and the comparison by file need a real one.
  std::ofstream(script) << "at 0 close\n";
  std::filesystem::create_symlink(script, dir + "/link.txt");
  std::filesystem::create_hard_link(script, dir + "/hard.txt");
  // The path "sub/../k.txt" resolves only if "sub" is there.
  std::filesystem::create_directory(dir + "/sub");
  const std::string other = dir + "/other.txt";
  // It has the same contents as the script but is another file, so a check by contents would
  // wrongly refuse it.
  std::ofstream(other) << "at 0 close\n";
  const struct {
    std::string record;
    bool refused;
  } cases[] = {
      {dir + "/./k.txt", true},    {dir + "/sub/../k.txt", true}, {dir + "//k.txt", true},
      {dir + "/link.txt", true},   {dir + "/hard.txt", true},     {other, false},
      {dir + "/new.txt", false},
  };
  // A refused path must also give the exact message, so a failure for another reason does not
  // pass. "new.txt" does not exist yet and is accepted, as a recording normally creates its file.
  for (const auto& c : cases) {
    Parsed p = Parse({"--headless", "--input", script.c_str(), "--record", c.record.c_str()});
    EXPECT_EQ(p.ok, !c.refused) << c.record;
    if (c.refused) {
      EXPECT_EQ(p.error, "--record and --input name the same file") << c.record;
    }
  }
  // Removing the tree deletes the symbolic link itself and does not follow it.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bomp::platform
