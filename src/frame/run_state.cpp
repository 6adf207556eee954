/*
 * Starts a run afresh by assigning over the one global RunState, so references already taken from
 * State() stay valid.
 */
#include "frame/run_state.h"

#include "data/files.h"
#include "data/numbers.h"
#include "data/strings.h"

namespace bomp::frame {
void ResetRunState() { detail::g_runState = RunState{}; }

void ResetRunTimeForTests() {
  ResetRunState();
  ResetErrorStateForTests();
  data::ClearStringStack();
  data::CloseAllFiles();
  data::ResetFloatEnvironment();
}

}  // namespace bomp::frame
