/*
 * Passes argv0 through unchanged, with null becoming an empty string.
 */
#include "platform/program_path.h"

namespace bomp::platform {

std::string ProgramPath(const char* argv0) { return argv0 ? argv0 : ""; }

}  // namespace bomp::platform
