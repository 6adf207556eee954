/*
 * Turns the arguments of main into strings; a null argv0 gives an empty path.
 */
#include "platform/program_path.h"

namespace bomp::platform {

std::string ProgramPath(const char* argv0) { return argv0 ? argv0 : ""; }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace bomp::platform
