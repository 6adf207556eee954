// Reading and clearing the floating-point status flags after every step.
//
// On 32-bit Windows every number is x87 work (no SSE arithmetic is
// generated), and the C library's flag functions ask the processor for SSE
// support on every call, which costs microseconds on virtual machines; the
// x87 status word is read and cleared directly there. Its bits are the FE_
// values of that library. Elsewhere the standard functions serve.
#pragma once

#include <cfenv>

namespace bomp::data::detail {

#if defined(__MINGW32__) && defined(__i386__) && !defined(__SSE_MATH__)
inline int TestFloatFlags(int mask) {
  unsigned short status;
  asm volatile("fnstsw %0" : "=am"(status));
  return status & mask;
}
inline void ClearFloatFlags() { asm volatile("fnclex"); }
#else
inline int TestFloatFlags(int mask) { return std::fetestexcept(mask); }
inline void ClearFloatFlags() { std::feclearexcept(FE_ALL_EXCEPT); }
#endif

}  // namespace bomp::data::detail
