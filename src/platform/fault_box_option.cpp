/*
 * Recognises the hidden fault-box command line of exactly three arguments; otherwise title and
 * text stay untouched.
 */
#include "platform/fault_box.h"

#include <cstring>

namespace bomp::platform {

bool IsFaultBoxInvocation(int argc, char** argv, std::string& title, std::string& text) {
  if (argc != 4 || std::strcmp(argv[1], kFaultBoxOption) != 0) return false;
  title = argv[2];
  text = argv[3];
  return true;
}

}  // namespace bomp::platform
