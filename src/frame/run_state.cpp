#include "frame/run_state.h"

#include "data/files.h"
#include "data/numbers.h"
#include "data/strings.h"

namespace bomp::frame {
namespace {
RunState g_state;
}

RunState& State() { return g_state; }

void ResetRunState() { g_state = RunState{}; }

void ResetRunTimeForTests() {
  ResetRunState();
  ResetErrorStateForTests();
  data::ClearStringStack();
  data::CloseAllFiles();
  data::ResetFloatEnvironment();
}

}  // namespace bomp::frame
