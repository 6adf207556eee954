// The box shown when the process meets a processor fault (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE): "続行不可能なエラーが発生しました <name> [<statement>行]".
//
// The signal handler does only what is safe inside a signal handler: it puts
// the text together from buffers prepared beforehand, writes it to standard
// error and, when a display is there, starts a fresh process of this
// executable with the hidden option below to show the box, waiting until it
// is closed. Then the fault takes its default course (the process ends with
// the signal).
#pragma once

#include <cstdint>
#include <string>

namespace bomp::platform {

// `bomp --fault-box TITLE TEXT` shows the box (error icon, OK) and exits.
inline constexpr const char* kFaultBoxOption = "--fault-box";

struct FaultBoxSetup {
  std::string title;                             // the window's title, UTF-8
  const volatile std::uint16_t* statement = nullptr;  // read when the fault happens
  // The program started to show the box; empty: this executable.
  std::string boxProgram;
  // Whether to start the box process at all (false without a display).
  bool showBox = true;
};

void InstallFaultBox(const FaultBoxSetup& setup);
void RemoveFaultBox();

// The program name in the text (UTF-8); may change at any time.
void SetFaultBoxProgramName(const std::string& utf8);

// Whether a display is there to show a box on.
bool DisplayForBoxes();

// For main(): true when the arguments are the hidden option; title and text
// are then filled in.
bool IsFaultBoxInvocation(int argc, char** argv, std::string& title, std::string& text);

}  // namespace bomp::platform
