/*
 * Keeps the script's per-statement bookkeeping in the shared RunState. Subroutines are ordinary
 * nested C++ calls, so the return stack checks depth and records callers but transfers no control.
 */
#include "frame/statements.h"

#include <cstring>

#include "errors/raise.h"
#include "frame/run.h"
#include "frame/run_state.h"
#include "platform/fault_box.h"
#include "screen/sjis.h"

namespace bomp::frame {

void RegisterProgramName(const char* name) {
  RunState& s = State();
  s.programName.assign(name, std::strlen(name));
  s.programNameUtf8 = screen::SjisToUtf8(s.programName);
  platform::SetFaultBoxProgramName(s.programNameUtf8);
}

void ServiceStatementNow() {
  RunState& s = State();
  if (s.servicingCountdown == 0) {
    // With an interval of 10, this call sets 10, the next ten count down to 0, and the one after
    // services again.
    s.servicingCountdown = s.servicingInterval;
    if (!ServiceWindow()) EndRun();
  } else {
    // Reached when a break is pending before the countdown is over, so that call is counted too.
    --s.servicingCountdown;
  }
  if (s.breakRequest) {
    // Cleared before CheckBreak, so one request is acted on once even if that call does not come
    // back.
    s.breakRequest = false;
    CheckBreak();
  }
}

void CallSubroutine(void (*subroutine)()) {
  RunState& s = State();
  if (s.returnCount >= kReturnStackSize) {
    errors::RaiseRuntimeError(errors::kSubroutinesTooDeep, errors::Detail(0xB1, 1));
    return;
  }
  const int depth = s.returnCount;
  const std::uint16_t caller = s.statementNumber;
  s.returnStack[depth] = ReturnEntry{caller};
  s.returnCount = depth + 1;
  subroutine();
  // Whether or not the subroutine took its entry off, the stack is back to
  // where it stood before the call.
  s.returnCount = depth;
  s.statementNumber = caller;
}

void ReturnFromSubroutine() {
  RunState& s = State();
  if (s.returnCount == 0) {
    errors::RaiseRuntimeError(errors::kReturnWithoutCall, errors::Detail(0xB2, 1));
    return;
  }
  --s.returnCount;
}

}  // namespace bomp::frame
