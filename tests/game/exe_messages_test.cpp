// What the executable tells on standard error, and its exit code: usage
// errors for scripts beyond the limits or a recording over the script, bytes
// a terminal would obey shown escaped, and a score file it cannot read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The built executable is started through a shell in a temporary directory, and its exit code and
// standard error are compared with what a user should be told. Each test puts its input files in
// place, runs the program and searches the output for the message, so other text around it does no
// harm. Mistakes in the arguments or the script give exit code 2, while a game that ends with its
// own error report gives 0. Where a file must survive the run, it is read back and compared.
struct Outcome {
  // Stays -1 when the shell cannot be started or does not exit normally, so it matches none of the
  // expected codes.
  int exitCode = -1;
  std::string errors;  // standard error
};

class ExeMessages : public testing::Test {
 protected:
  void SetUp() override { dir_ = bomp::test::MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir_); }
  void Put(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR, NUL and 0x1A as given, and the stream closes with this statement,
    // before the program is started.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // bomp ARGS in the test's directory; generous time before it is stopped.
  Outcome Run(const std::string& args) {
    // The order of the redirections matters: standard error is sent to the pipe first, then
    // standard output is thrown away. The other way round both would be lost. The settings
    // directory lies in the test's own, so the user's settings stay out of it.
    const std::string command = "cd '" + dir_ + "' && XDG_CONFIG_HOME='" + dir_ + "/config' timeout 60 '" +
                                BOMP_EXE + "' " + args + " 2>&1 >/dev/null";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.errors.append(buffer, n);
    // Waits for the shell to end and returns a wait status, from which the exit code still has to
    // be taken.
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }
  std::string dir_;
};

TEST_F(ExeMessages, ScriptsBeyondTheLimitsAreUsageErrors) {
  // The largest signed 64-bit number can still be read as one, so it is the program's own limit
  // that has to refuse it.
  Put("huge-time.txt", "at 9223372036854775807 key space\n");
  Put("huge-service.txt", "at 0 service 9223372036854775807 key space\n");
  // 10 << 20 is 10485760 bytes, more than the whole script may have.
  Put("long-line.txt", "at 0 text " + std::string(10 << 20, 'a') + "\n");
  // 100 << 10 is 102400 bytes: too long for a line, but well within the limit for the script, so
  // the line limit is the one that answers.
  Put("long-text.txt", "at 0 text " + std::string(100 << 10, 'a') + "\nat 10 close\n");
  // /dev/zero never ends, so its case passes only if reading stops at the limit.
  const struct {
    const char* input;
    const char* said;
  } cases[] = {
      {"huge-time.txt", "huge-time.txt:1: the time 9223372036854775807 is too large"},
      {"huge-service.txt", "huge-service.txt:1: the servicing 9223372036854775807 is too large"},
      {"long-line.txt", "long-line.txt: the script is too large (more than 8388608 bytes)"},
      {"long-text.txt", "long-text.txt:1: the line is too long (more than 65536 bytes)"},
      {"/dev/zero", "/dev/zero: the script is too large (more than 8388608 bytes)"},
  };
  for (const auto& c : cases) {
    Outcome outcome = Run(std::string("--headless --input ") + c.input);
    EXPECT_EQ(outcome.exitCode, 2) << c.input;
    EXPECT_NE(outcome.errors.find(c.said), std::string::npos) << c.input << ": " << outcome.errors;
  }
}

TEST_F(ExeMessages, ARecordingNeverReplacesItsInputScript) {
  const std::string script = "at 0 close\n";
  Put("k.txt", script);
  fs::create_symlink("k.txt", dir_ + "/link.txt");
  // Three other names for the same file: with "./", through the link, and by way of the parent
  // directory. Comparing the names as text would miss them all.
  for (const char* record : {"./k.txt", "link.txt", "../" /* filled below */}) {
    std::string name = record;
    if (name == "../") name = "../" + fs::path(dir_).filename().string() + "/k.txt";
    Outcome outcome = Run("--headless --input k.txt --record " + name);
    EXPECT_EQ(outcome.exitCode, 2) << name;
    EXPECT_NE(outcome.errors.find("--record and --input name the same file"), std::string::npos)
        << name << ": " << outcome.errors;
    // The refusal has to come before the recording is opened, as opening it for writing would
    // already empty the script.
    EXPECT_EQ(Get("k.txt"), script) << name;
  }
}

TEST_F(ExeMessages, UnprintableBytesAreShownEscaped) {
  Put("esc.txt", "at 0 \x1b[2J\x1b]0;owned\x07 close\n");
  // The length is given because the literal holds a NUL, at which the string would otherwise end.
  // The 16 bytes include the final line break.
  Put("zero.txt", std::string("at 0 clo\0se now\n", 16));
  // The action ends at the next space, so " close" and " now" are not part of the messages. In the
  // last case the shell's printf makes the escape byte, which puts it into an argument instead of
  // a script.
  const struct {
    std::string args;
    std::string said;
  } cases[] = {
      {"--headless --input esc.txt", "esc.txt:1: unknown action '\\x1b[2J\\x1b]0;owned\\x07'"},
      {"--headless --input zero.txt", "zero.txt:1: unknown action 'clo\\x00se'"},
      {"\"$(printf '%s\\033[31m' --)\"", "unknown option '--\\x1b[31m'"},
  };
  for (const auto& c : cases) {
    Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.exitCode, 2) << c.args;
    EXPECT_NE(outcome.errors.find(c.said), std::string::npos) << c.args << ": " << outcome.errors;
    // Finding the escaped form is not enough: the raw bytes must not appear anywhere in the
    // output.
    EXPECT_EQ(outcome.errors.find('\x1b'), std::string::npos) << c.args;
    EXPECT_EQ(outcome.errors.find('\x07'), std::string::npos) << c.args;
  }
}

// A score file that cannot be read as the table: the run ends with its
// report as always, and standard error names the file and what is wrong.
TEST_F(ExeMessages, AnUnreadableScoreFileIsNamedOnStandardError) {
  // The first key leaves the title. The later ones come after the play's thirty seconds, when the
  // results and the report wait for keys.
  Put("play.txt", "at 500 key space\nat 31000 key enter\nat 32000 key enter\nat 33000 close\n");
  // The byte counts from 0. In "1,2\r\n\x1a" the end mark is byte 5 and counts as the end of the
  // file, with the third number still to come. In "1,,3" the second comma stands at byte 2, where
  // a number should begin. A number in quotes is not taken as one.
  const struct {
    std::string score;
    std::string said;
  } cases[] = {
      {"", ": the file ends where a number is to be read (byte 0, error 54)"},
      {"1,2\r\n\x1a", ": the file ends where a number is to be read (byte 5, error 54)"},
      {"1,,3\r\n", ": there is no number where one is to be read (byte 2, error 58)"},
      {"\"7\",1,2\r\n", ": there is no number where one is to be read (byte 0, error 58)"},
  };
  // The message has the resolved path, which differs from dir_ when the temporary directory is
  // reached through a link.
  const std::string path = fs::canonical(dir_).string() + "/score";
  for (const auto& c : cases) {
    Put("score", c.score);
    Outcome outcome = Run("--headless --input play.txt");
    EXPECT_EQ(outcome.exitCode, 0) << c.score;
    EXPECT_NE(outcome.errors.find("bomp: " + path + c.said), std::string::npos)
        << c.score << ": " << outcome.errors;
    EXPECT_NE(outcome.errors.find("remove or mend the file"), std::string::npos) << c.score;
    // The error ends the run before the table is written back.
    EXPECT_EQ(Get("score"), c.score) << "the file is left as it was";
  }
}

}  // namespace
