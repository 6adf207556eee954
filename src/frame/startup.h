// Start-up of a run and its way out.
#pragma once

#include <string>

#include "platform/platform.h"

namespace bomp::frame {

// The executable's file name without its directory and without the part from
// its last "." on ("/x/GAME.EXE" gives "GAME", "A.B.EXE" gives "A.B").
std::string ProgramBaseNameOf(const std::string& executablePath);

// Message box with start-up failure text k (1 to 8), titled
// ProgramBaseName + ".EXE", error icon, OK.
void ShowStartupFailure(int k);

// The start-up box for a failure code of the main window's creation.
int StartupFailureForCreation(int failureCode);

// Runs the script on `platform` from start-up to the end of the run; the
// process's exit code.
int RunProgram(platform::Platform& platform, const char* argv0, void (*script)());

}  // namespace bomp::frame
