// Output replaces a file whole or not at all: an abandoned or killed writer
// leaves the previous file exactly as it was.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "file_fixture.h"
#include "raised.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;

class ReplacementTest : public test::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    Put("score", oldBytes_);
  }
  const std::string oldBytes_ = TableBytes(1488, 744, 0);
  const std::string newBytes_ = TableBytes(0, 0, 0);
};

TEST_F(ReplacementTest, TheEndSequenceAbandonsAnOpenOutputFile) {
  Open("score", kSequentialOutput, 1);
  SelectOutputFile(1);
  for (int i = 0; i < 3; ++i) WriteFileItem(Single(9), false);
  EXPECT_EQ(Get("score"), oldBytes_) << "nothing is written in place";
  CloseAllFiles();
  EXPECT_EQ(Get("score"), oldBytes_);
  EXPECT_TRUE(Others().empty()) << "the temporary file was removed";
}

TEST_F(ReplacementTest, AnErrorDuringTheWriteLeavesTheOldFile) {
  EXPECT_EQ(RaisedBy([] {
              Open("score", kSequentialOutput, 1);
              SelectOutputFile(1);
              WriteFileItem(Single(5), true);
              SelectOutputFile(2);  // the run ends here with error 57
            }),
            (Raised{57, 0x6702}));
  CloseAllFiles();  // as the end sequence does
  EXPECT_EQ(Get("score"), oldBytes_);
  EXPECT_TRUE(Others().empty());
}

TEST_F(ReplacementTest, ReadersSeeTheOldFileUntilTheClose) {
  Open("score", kSequentialOutput, 1, 1);
  SelectOutputFile(1);
  WriteFileItem(Single(0), false);
  Single best1;
  Open("score", kSequentialInput, 3, 2);
  SelectInputFile(2);
  InputFromFile({&best1});
  CloseFile({2});
  EXPECT_EQ(best1.Get(), 1488.0f);
  CloseFile({1});
  EXPECT_EQ(Get("score"), "0\r\n\x1a");
}

TEST_F(ReplacementTest, SharingIsHonouredByAdvisoryLocks) {
  struct Case {
    const char* what;
    std::int32_t firstMode, firstSharing, secondMode, secondSharing;
    std::optional<Raised> expected;
  };
  const std::optional<Raised> refused = Raised{75, 0x2008};
  const Case cases[] = {
      {"reader letting others read, then a writer", kSequentialInput, 1, kSequentialOutput, 1, refused},
      {"reader letting nobody in, then a reader", kSequentialInput, 4, kSequentialInput, 1, refused},
      {"reader letting others read, then a reader", kSequentialInput, 1, kSequentialInput, 1, std::nullopt},
      {"reader letting others write, then a writer", kSequentialInput, 3, kSequentialOutput, 1, std::nullopt},
      {"writer, then a reader letting others read", kSequentialOutput, 1, kSequentialInput, 1, refused},
      {"writer, then a writer", kSequentialOutput, 1, kSequentialOutput, 4, refused},
      {"writer, then a reader letting others write", kSequentialOutput, 1, kSequentialInput, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    Open("score", c.firstMode, c.firstSharing, 1);
    EXPECT_EQ(RaisedBy([&] { Open("score", c.secondMode, c.secondSharing, 2); }), c.expected) << c.what;
    CloseAllFiles();
    EXPECT_EQ(Get("score"), oldBytes_) << c.what;
    EXPECT_TRUE(Others().empty()) << c.what;
  }
}

TEST_F(ReplacementTest, TheReplacementKeepsPermissionsAndFollowsLinks) {
  chmod("score", 0640);
  WriteTable(Single(0), Single(0), Single(0));
  struct stat st{};
  ASSERT_EQ(stat("score", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  std::filesystem::create_directory("keep");
  std::filesystem::rename("score", "keep/real");
  std::filesystem::create_symlink("keep/real", "score");
  WriteTable(Single(1488), Single(744), Single(0));
  EXPECT_TRUE(std::filesystem::is_symlink("score"));
  EXPECT_EQ(Get("keep/real"), oldBytes_);
}

// A writer process is killed at many moments of writing the score file; every
// time the file is found complete, either as it was or as it was to become.
TEST_F(ReplacementTest, AKilledWriterLeavesTheOldOrTheNewFileComplete) {
  auto startWriter = [] {
    pid_t child = fork();
    if (child == 0) {
      test::RecordRaisedErrors();
      try {
        WriteTable(Single(0), Single(0), Single(0));
      } catch (const test::OperationEnded&) {
        _exit(1);
      }
      _exit(0);
    }
    return child;
  };
  // How long one whole write takes here, flush to disk included.
  auto start = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(startWriter(), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto whole = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(Get("score"), newBytes_);

  constexpr int kKills = 150;
  int foundOld = 0, foundNew = 0, leftTemporaries = 0;
  for (int i = 0; i < kKills; ++i) {
    Put("score", oldBytes_);
    pid_t child = startWriter();
    std::this_thread::sleep_for(whole * i / (kKills * 4 / 5));  // the last fifth after the end
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    std::string found = Get("score");
    ASSERT_TRUE(found == oldBytes_ || found == newBytes_) << "kill " << i << ": " << found.size()
                                                          << " bytes";
    (found == oldBytes_ ? foundOld : foundNew)++;
    auto others = Others();
    leftTemporaries += static_cast<int>(others.size());
    for (const auto& name : others) {
      EXPECT_EQ(name.rfind(".score.", 0), 0u) << name;
      std::filesystem::remove(dir_ + "/" + name);
    }
  }
  std::printf("[          ] one write %.2f ms; after %d kills: %d old, %d new, %d temporaries left\n",
              std::chrono::duration<double, std::milli>(whole).count(), kKills, foundOld, foundNew,
              leftTemporaries);
  EXPECT_GT(foundOld, 0);
}

TEST_F(ReplacementTest, StaleTemporariesAreNeverReadAsTheFile) {
  Put(".score.writing-1-1.tmp", "9,9,9\r\n");
  Put(".score.writing-2-2.tmp", "");
  Single best1, best2, best3;
  ReadTable(best1, best2, best3);
  EXPECT_EQ(best1.Get(), 1488.0f);
  WriteTable(best1, best2, best3);
  EXPECT_EQ(Get("score"), oldBytes_);
  EXPECT_EQ(Get(".score.writing-1-1.tmp"), "9,9,9\r\n");
}

TEST_F(ReplacementTest, TheNextWriteRemovesTheTemporariesOfDeadWritersOnly) {
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string deadWriters = ".score.writing-" + std::to_string(dead) + "-7.tmp";
  const std::string liveWriters = ".score.writing-" + std::to_string(getppid()) + "-7.tmp";
  const std::string otherFiles = ".other.writing-" + std::to_string(dead) + "-7.tmp";
  for (const std::string& name : {deadWriters, liveWriters, otherFiles}) Put(name, "5,");

  Single best1(300), best2(200), best3(100);
  WriteTable(best1, best2, best3);

  EXPECT_EQ(Get("score"), TableBytes(300, 200, 100));
  struct stat st{};
  EXPECT_NE(stat((dir_ + "/" + deadWriters).c_str(), &st), 0) << "a dead writer's leftover is removed";
  EXPECT_EQ(Get(liveWriters), "5,") << "a running writer's file is left alone";
  EXPECT_EQ(Get(otherFiles), "5,") << "another file's temporaries are not touched";
}

}  // namespace
}  // namespace bomp::data
