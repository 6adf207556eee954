// Compiler barriers that keep floating-point work where the source puts it.
//
// The status flags are read by a library call the compiler knows nothing
// about, while the arithmetic is plain register work: nothing stops an
// optimiser from folding a constant operation at build time (no flags at run
// time), moving a step past the flag read, or dropping a step whose result is
// unused. Passing a value through Opaque() makes it unknown to the compiler
// (no folding of its operands); Settle() forces the value to be computed
// before that point and orders it with the surrounding calls.
#pragma once

namespace bomp::data::detail {

template <typename T>
inline T Opaque(T value) {
  asm volatile("" : "+m"(value));
  return value;
}

template <typename T>
inline void Settle(T& value) {
  asm volatile("" : "+m"(value) : : "memory");
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Extended values are held on the x87 register stack for the barrier, so
// that it costs no store and reload of ten bytes.
inline long double Opaque(long double value) {
  asm volatile("" : "+t"(value));
  return value;
}

inline void Settle(long double& value) {
  asm volatile("" : "+t"(value) : : "memory");
}
#endif

}  // namespace bomp::data::detail
