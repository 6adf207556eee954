// The replacement of a file on a POSIX file system: the sharing kept by
// advisory locks, the modes, owners and links of the old file, writers
// killed while writing and the temporaries they leave.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "data/file_fixture.h"
#include "data/raised.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;
using test::ReplacementTest;

// Checks what becomes of the score file when a table is written over it. Some writers run in
// forked children, which can give up root or be killed without ending the test; the parent then
// judges them by their exit status and by the files they leave. The fixture's oldBytes_ and
// newBytes_ are the two complete contents that a kill may leave behind. Tests that change owners
// or users need root and are skipped without it. Relative names such as "score" rely on the
// current directory.
TEST_F(ReplacementTest, SharingIsHonouredByAdvisoryLocks) { ExpectSharingKept(); }

TEST_F(ReplacementTest, TheReplacementKeepsPermissionsAndFollowsLinks) {
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so finding it
  // afterwards shows that the mode was carried over.
  chmod("score", 0640);
  WriteTable(Single(0), Single(0), Single(0));
  struct stat st{};
  ASSERT_EQ(stat("score", &st), 0);
  // The mask drops the file type, which st_mode holds beside the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  std::filesystem::create_directory("keep");
  std::filesystem::rename("score", "keep/real");
  std::filesystem::create_symlink("keep/real", "score");
  // These scores give oldBytes_, while the file moved to keep/real still holds the zeros written
  // above, so the write is visible there.
  WriteTable(Single(1488), Single(744), Single(0));
  // Renaming a new file onto the link's own name would turn the link into a plain file and leave
  // keep/real with the old zeros.
  EXPECT_TRUE(std::filesystem::is_symlink("score"));
  EXPECT_EQ(Get("keep/real"), oldBytes_);
}

class WriterTest : public ReplacementTest {
 protected:
  // The table written by another user, in a child process that gives up root:
  // 0 when it was saved, the error number when the run ended with an error.
  static int WrittenAs(uid_t uid, gid_t gid, const std::string& directory, bool abandon);
};

// Giving up root cannot be undone, so it happens in a child and the parent stays root. The child
// leaves through _exit, which skips the exit handlers and buffers inherited from the test program.
// Statuses 200 and 201 mark a failed preparation, and 300 a child that did not exit normally, a
// value no exit status can take since those end at 255.
int WriterTest::WrittenAs(uid_t uid, gid_t gid, const std::string& directory, bool abandon) {
  pid_t child = fork();
  if (child == 0) {
    gid_t groups[] = {gid};
    // The groups have to change before the user: after setuid has dropped root the process may no
    // longer set them.
    if (setgroups(1, groups) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(200);
    if (chdir(directory.c_str()) != 0) _exit(201);
    auto raised = RaisedBy([&] {
      // An abandoned run opens the file and writes a single item, then closes everything with the
      // table incomplete; the test expects the old contents to be back afterwards.
      if (!abandon) return WriteTable(Single(7), Single(8), Single(9));
      Open("score", kSequentialOutput, 1);
      SelectOutputFile(1);
      WriteFileItem(Single(7), true);
      CloseAllFiles();  // as the end sequence does
    });
    _exit(raised ? raised->number : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 300;
}

struct Owner {
  uid_t uid;
  gid_t gid;
};

TEST_F(WriterTest, TheTableIsSavedWhereThePlayerMayWriteIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to write as other users";
  // getpwnam's answer lives only until its next call.
  const passwd* user = getpwnam("nobody");
  const group* nogroup = getgrnam("nogroup");
  if (!user || !nogroup) GTEST_SKIP() << "needs the user nobody";
  const Owner root{0, 0}, player{user->pw_uid, nogroup->gr_gid};
  user = getpwnam("daemon");
  if (!user) GTEST_SKIP() << "needs the user daemon";
  // "shared" joins a foreign owner with the player's own group, so the player gets at such files
  // through the group bits only.
  const Owner other{user->pw_uid, user->pw_gid}, shared{user->pw_uid, player.gid};
  struct Case {
    const char* what;
    Owner directoryOwner;
    mode_t directoryMode;
    Owner fileOwner;
    mode_t fileMode;
    bool abandon;
    int expected;  // 0 saved (or, abandoned, left as it was), else the error
  };
  // Root's 0755 directory lets the player create nothing beside the file, and a sticky 01777
  // directory lets the player create files but not rename one over another user's. A save in those
  // rows therefore has to go into the existing file. In the last row the file itself refuses the
  // player, which ends in error 75.
  const Case cases[] = {
      {"the player's file in root's directory", root, 0755, player, 0644, false, 0},
      {"another user's file in a sticky directory", root, 01777, other, 0666, false, 0},
      {"a group-shared file", shared, 02775, shared, 0664, false, 0},
      {"the player's file in a group-shared directory", shared, 02775, player, 0640, false, 0},
      {"written in place, then abandoned", root, 0755, player, 0644, true, 0},
      {"a file the player may not write", root, 01777, other, 0644, false, 75},
  };
  // The child enters a subdirectory after giving up root, so other users must be able to pass
  // through this one.
  chmod(dir_.c_str(), 0755);
  // Longer than the table the child writes, so that a write in place which did not shorten the
  // file would leave a visible tail.
  const std::string longTable = "3,2,1\r\n" + TableBytes(0, 0, 0) + TableBytes(0, 0, 0);
  int n = 0;
  for (const Case& c : cases) {
    const std::string directory = dir_ + "/case" + std::to_string(++n);
    const std::string score = directory + "/score";
    std::filesystem::create_directory(directory);
    Put(score, longTable);
    ASSERT_EQ(chown(score.c_str(), c.fileOwner.uid, c.fileOwner.gid), 0);
    ASSERT_EQ(chmod(score.c_str(), c.fileMode), 0);
    ASSERT_EQ(chown(directory.c_str(), c.directoryOwner.uid, c.directoryOwner.gid), 0);
    // chmod is not filtered by the umask, unlike the mode given at creation, so the directory gets
    // exactly the bits of the row.
    ASSERT_EQ(chmod(directory.c_str(), c.directoryMode), 0);

    EXPECT_EQ(WrittenAs(player.uid, player.gid, directory, c.abandon), c.expected) << c.what;
    const bool saved = c.expected == 0 && !c.abandon;
    EXPECT_EQ(Get(score), saved ? TableBytes(7, 8, 9) : longTable) << c.what;
    struct stat st{};
    ASSERT_EQ(stat(score.c_str(), &st), 0);
    // A file newly made by the player would carry the player's uid, so this also shows whether a
    // foreign file was swapped for another.
    EXPECT_EQ(st.st_uid, c.fileOwner.uid) << c.what;
    EXPECT_EQ(st.st_gid, c.fileOwner.gid) << c.what;
    EXPECT_EQ(st.st_mode & 07777, c.fileMode) << c.what;
    // The one entry allowed is the score file itself; a forgotten temporary would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory),
                            std::filesystem::directory_iterator()),
              1)
        << c.what << ": something was left beside the file";
  }
}

TEST_F(WriterTest, AReplacementKeepsTheOwnerAndGroupOfTheOldFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  const passwd* nobody = getpwnam("nobody");
  const group* nogroup = getgrnam("nogroup");
  if (!nobody || !nogroup) GTEST_SKIP() << "needs the user nobody";
  ASSERT_EQ(chown("score", nobody->pw_uid, nogroup->gr_gid), 0);
  // With 0604 the group has fewer rights than others, a mode that hardly arises by default.
  ASSERT_EQ(chmod("score", 0604), 0);
  struct stat before{};
  ASSERT_EQ(stat("score", &before), 0);
  WriteTable(Single(7), Single(8), Single(9));
  struct stat after{};
  ASSERT_EQ(stat("score", &after), 0);
  EXPECT_EQ(Get("score"), TableBytes(7, 8, 9));
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a new file, not written in place";
  EXPECT_EQ(after.st_uid, nobody->pw_uid);
  EXPECT_EQ(after.st_gid, nogroup->gr_gid);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
}

// A writer process is killed at many moments of writing the score file; every
// time the file is found complete, either as it was or as it was to become.
TEST_F(ReplacementTest, AKilledWriterLeavesTheOldOrTheNewFileComplete) {
  // An error raised in the child becomes exit status 1 here; otherwise the exception would unwind
  // into the child's copy of the test runner.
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
  // The measured time sets the delays of the kills, so it has to come from a write that succeeded.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto whole = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(Get("score"), newBytes_);

  constexpr int kKills = 150;
  int foundOld = 0, foundNew = 0, leftTemporaries = 0;
  for (int i = 0; i < kKills; ++i) {
    Put("score", oldBytes_);
    pid_t child = startWriter();
    // The divisor is 120, so the delay grows from nothing at i = 0 through half a write at 60 to a
    // whole write at 120 and about 1.24 writes at 149.
    std::this_thread::sleep_for(whole * i / (kKills * 4 / 5));  // the last fifth after the end
    // SIGKILL cannot be caught, so the writer gets no chance to tidy up. A child that has already
    // ended keeps its process number until the waitpid below, so the signal cannot hit a stranger.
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
      // Cleared each round, so that the next count covers only the leftovers of its own kill.
      std::filesystem::remove(dir_ + "/" + name);
    }
  }
  std::printf("[          ] one write %.2f ms; after %d kills: %d old, %d new, %d temporaries left\n",
              std::chrono::duration<double, std::milli>(whole).count(), kKills, foundOld, foundNew,
              leftTemporaries);
  // The earliest kills come with next to no delay and must find the old file. The number of new
  // files depends on the machine's timing and is only printed.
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
  // The name carries process number 1, which is running, so this is not the leftover of a dead
  // writer.
  EXPECT_EQ(Get(".score.writing-1-1.tmp"), "9,9,9\r\n");
}

TEST_F(ReplacementTest, TheNextWriteRemovesTheTemporariesOfDeadWritersOnly) {
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is waited for, an ended child still counts as an existing process; after this its
  // number belongs to nobody.
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string deadWriters = ".score.writing-" + std::to_string(dead) + "-7.tmp";
  // The parent of the test process is used as a writer that is surely still running.
  const std::string liveWriters = ".score.writing-" + std::to_string(getppid()) + "-7.tmp";
  // The same dead process number under another file's name shows that the clean-up goes by both.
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
