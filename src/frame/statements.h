// What the script calls around its statements: the program name, the
// per-statement servicing, the statement number and subroutine calls.
#pragma once

#include <cstdint>

#include "frame/run_state.h"

namespace bomp::frame {

// ProgramName := name (Shift_JIS, zero-terminated). Called before statement 1.
void RegisterProgramName(const char* name);

// Called at the start of every statement, before SetStatementNumber:
// services the window at the first call and then once in every
// ServicingInterval + 1 calls, and acts on a pending break on every call.
// May end the run (and then does not return).
inline void ServiceStatement();

inline void SetStatementNumber(std::uint16_t number) { State().statementNumber = number; }

// Runs `subroutine` as a nested call; the statement number is restored when
// it comes back. Error 32 (0xB101) when 128 calls are already open.
void CallSubroutine(void (*subroutine)());

// Takes the top entry off the return stack (error 3, 0xB201, when empty).
// The subroutine returns right after calling it.
void ReturnFromSubroutine();

// The servicing due at this call: the window at the end of the countdown, a
// pending break.
void ServiceStatementNow();

// Inline: a statement that is neither due for servicing nor has a break
// waiting costs a test and a count.
inline void ServiceStatement() {
  RunState& s = State();
  if (s.servicingCountdown != 0 && !s.breakRequest) [[likely]] {
    --s.servicingCountdown;
    return;
  }
  ServiceStatementNow();
}

}  // namespace bomp::frame
