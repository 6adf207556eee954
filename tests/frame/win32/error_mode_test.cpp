// Start-up sets the process's error mode before anything else: the system
// shows no box of its own for a drive that is not ready or a file it cannot
// open (a processor fault keeps its course after the fault box: no
// SEM_NOGPFAULTERRORBOX).
#include <gtest/gtest.h>

#include "frame/frame_harness.h"

// After the headers above: the system's CreateWindow macro would rename theirs.
#include <windows.h>

namespace bomp::test {
namespace {

class ErrorModeTest : public FrameTest {};

TEST_F(ErrorModeTest, TheScriptRunsWithNoSystemBoxesForDrivesAndFiles) {
  SetErrorMode(0);
  UINT mode = 0;
  EXPECT_EQ(Run([&] { mode = GetErrorMode(); }), 0);
  EXPECT_EQ(mode, static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
}

}  // namespace
}  // namespace bomp::test
