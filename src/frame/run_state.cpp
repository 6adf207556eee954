#include "frame/run_state.h"

namespace bomp::frame {
namespace {
RunState g_state;
}

RunState& State() { return g_state; }

void ResetRunState() { g_state = RunState{}; }

}  // namespace bomp::frame
