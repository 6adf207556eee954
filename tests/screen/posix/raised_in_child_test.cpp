// The run-time errors of drawing, reading pixels, clearing and looking up
// the target window, each raised in a child process made with fork(): the
// error, and what it left of the window's state.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "screen/clear_screen.h"
#include "screen/read_pixel.h"
#include "screen/screen_fixture.h"

namespace bomp::test {
namespace {

using screen::ClearScreen;
using screen::DrawLine;
using screen::ReadPixelColour;

struct RaisedOutcome {
  bool raised = false;
  int number = 0;
  std::uint32_t detail = 0;
  bool checkHeld = false;  // the child's check after the error (true when it had nothing to check)
};

// Runs `operation` in a child process and reports the run-time error it
// raised (a raised error ends the run, so each one gets a run of its own).
// `check` runs in the child after the run has ended, while the main window's
// records still exist (it is skipped when the end of the run destroyed them).
RaisedOutcome RaiseInChild(const std::function<void()>& operation, const std::function<bool()>& check = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string home = MakeTempDir();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    std::freopen("/dev/null", "w", stderr);
    RaisedOutcome out;
    if (auto e = RaisedIn(operation)) {
      out.raised = true;
      out.number = e->number;
      out.detail = e->detail;
    }
    out.checkHeld = !check || !screen::MainWindow() || check();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (write(fds[1], &out, sizeof out) != sizeof out) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  RaisedOutcome out;
  if (read(fds[0], &out, sizeof out) != sizeof out) out = {};
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

class RaisedInChildTest : public ScreenTest {};

struct DrawLineError {
  const char* name;
  float lastX, x1, x2;
  std::int32_t firstRelative, secondRelative;
  std::int16_t colour, shape, fill;
  std::int32_t given;
  int number;
  std::uint32_t detail;
};

TEST_F(RaisedInChildTest, DrawLineErrorsDrawNothingAndLeaveTheStateAsItWas) {
  const float big = 3e38f;
  const DrawLineError cases[] = {
      {"colour 16", 0, 10, 20, 0, 0, 16, 2, 3, 15, 5, 0x3905},
      {"colour -1", 0, 10, 20, 0, 0, -1, 0, 3, 7, 5, 0x3905},
      {"fill 16", 0, 10, 20, 0, 0, 3, 2, 16, 15, 5, 0x3906},
      {"first relative overflows", big, big, 20, 1, 0, 3, 0, 0, 7, 6, 0x3907},
      {"first point too far", 0, 3e9f, 20, 0, 0, 3, 0, 0, 7, 6, 0x3908},
      {"first point not a number", 0, std::numeric_limits<float>::quiet_NaN(), 20, 0, 0, 3, 0, 0,
       7, 6, 0x3908},
      // (A first point that maps is too small for the second relative sum to
      // overflow, so check 9 cannot fail after check 8 passed.)
      {"second relative point too far", 0, 10, 3e9f, 0, 1, 3, 0, 0, 7, 6, 0x390A},
      {"second point too far", 0, 10, -3e9f, 0, 0, 3, 1, 0, 7, 6, 0x390A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->state.lastX = c.lastX;
    window->state.lastY = 7.0f;
    const Image before = window->backing;
    const Image shownBefore = screen::WindowImage(*window);
    const auto outcome = RaiseInChild(
        [&] {
          DrawLine(0, c.firstRelative, c.x1, 5, c.secondRelative, c.x2, 30, 0, c.colour, c.shape,
                   c.fill, 0, c.given);
        },
        [&] {
          auto* w = screen::MainWindow();
          return w->state.lastX == c.lastX && w->state.lastY == 7.0f && w->backing.pixels == before.pixels &&
                 screen::WindowImage(*w).pixels == shownBefore.pixels;
        });
    EXPECT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.number, c.number);
    EXPECT_EQ(outcome.detail, c.detail);
    EXPECT_TRUE(outcome.checkHeld);
  }
}

TEST_F(RaisedInChildTest, DestroyingTheWindowLeavesLaterOperationsNoneToFind) {
  screen::DestroyMainWindow();
  EXPECT_EQ(screen::MainWindow(), nullptr);
  EXPECT_FALSE(host.WindowExists());
  const auto outcome = RaiseInChild([] { Line(0, 0, 10, 10, 15); });
  EXPECT_EQ(outcome.number, 1000);
  EXPECT_EQ(outcome.detail, 0x3901u);
}

TEST_F(RaisedInChildTest, TargetsThatNameNoUsableWindowRaise1000Or1002) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::int32_t target;
    int number;
    std::uint32_t check;  // added to the operation's first target check
  };
  const Case cases[] = {
      {"another target number", [] {}, 1, 1000, 0},
      {"a window of another kind",
       [] { screen::MainWindow()->kind = screen::WindowKind::TextOnly; }, 0, 1002, 1},
      {"platform window gone", [] { screen::MainWindow()->window.reset(); }, 0, 1000, 2},
  };
  const struct {
    const char* name;
    std::uint32_t firstDetail;
    std::function<void(std::int32_t)> call;
  } operations[] = {
      {"DrawLine", 0x3901, [](std::int32_t t) { screen::DrawLine(t, 0, 0, 0, 0, 5, 5, 0, 3, 0, 0, 0, 7); }},
      {"ReadPixelColour", 0x3C01, [](std::int32_t t) { screen::ReadPixelColour(t, 1, 1, 1); }},
      {"ClearScreen", 0x3402, [](std::int32_t t) { screen::ClearScreen(t, 0); }},
  };
  for (const auto& op : operations) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << op.name << ", " << c.name);
      const auto outcome = RaiseInChild([&] {
        c.prepare();
        op.call(c.target);
      });
      EXPECT_EQ(outcome.number, c.number);
      EXPECT_EQ(outcome.detail, op.firstDetail + c.check);
    }
  }
}

TEST_F(RaisedInChildTest, ReadPixelModesOtherThanZeroAndOneRaiseError5) {
  for (std::int16_t mode : {2, -1, 256}) {
    const auto outcome = RaiseInChild([&] { ReadPixelColour(0, 115, 399, mode); });
    EXPECT_EQ(outcome.number, 5) << mode;
    EXPECT_EQ(outcome.detail, 0x3C04u) << mode;
  }
}

TEST_F(RaisedInChildTest, AWindowWithoutBackingBitmapRaisesError7) {
  const auto outcome = RaiseInChild([&] {
    screen::MainWindow()->backing = Image();
    ReadPixelColour(0, 115, 399, 1);
  });
  EXPECT_EQ(outcome.number, 7);
  EXPECT_EQ(outcome.detail, 0x3C06u);
  const auto drawn = RaiseInChild([&] {
    screen::MainWindow()->backing = Image();
    Line(0, 0, 5, 5, 3);
  });
  EXPECT_EQ(drawn.number, 7);
  EXPECT_EQ(drawn.detail, 0x390Bu);
}

TEST_F(RaisedInChildTest, ClearScreenModesAboveFiveRaiseError5BeforeTheTargetIsLookedAt) {
  for (std::int16_t mode : {6, -1, 32767}) {
    const auto outcome = RaiseInChild([&] { ClearScreen(7, mode); });
    EXPECT_EQ(outcome.number, 5) << mode;
    EXPECT_EQ(outcome.detail, 0x3401u) << mode;
  }
}

}  // namespace
}  // namespace bomp::test
