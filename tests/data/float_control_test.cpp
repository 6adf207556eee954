// The x87 unit the number layer computes on. Its control word after the
// reset: 64-bit precision, rounding to nearest, every exception masked
// (Windows starts threads at 53-bit precision under some run-times, so the
// reset must set the precision itself). Its status word is where the checked
// steps find their faults, whatever the SSE unit's flags say.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "data/extended.h"
#include "data/numbers.h"
#include "raised.h"

namespace bomp::data {
namespace {

// Only where the number layer computes on the x87 itself.
#if (defined(__i386__) || defined(__x86_64__)) && !BOMP_SOFT_EXTENDED
std::uint16_t ControlWord() {
  std::uint16_t word = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}

void SetControlWord(std::uint16_t word) { __asm__ __volatile__("fldcw %0" : : "m"(word)); }

TEST(FloatControl, TheResetGivesSixtyFourBitPrecisionToNearestAllMasked) {
  struct Case {
    const char* name;
    std::uint16_t before;
  };
  const Case cases[] = {
      {"53-bit precision", 0x027F},
      {"24-bit precision, rounding up", 0x087F},
      {"exceptions unmasked", 0x0360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetControlWord(c.before);
    ResetFloatEnvironment();
    const std::uint16_t word = ControlWord();
    EXPECT_EQ((word >> 8) & 3, 3) << "precision control";
    EXPECT_EQ((word >> 10) & 3, 0) << "rounding control";
    EXPECT_EQ(word & 0x3F, 0x3F) << "exception masks";
  }
}

TEST(FloatControl, AnExtendedSumKeepsTheBitsADoubleLoses) {
  ResetFloatEnvironment();
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-60L;  // below a double's precision at 1, within 64 bits
  const long double sum = one + tiny;
  EXPECT_NE(sum, 1.0L);
}

// Sets the invalid flag of the SSE status register, as a double-precision
// comparison of a quiet NaN outside the arithmetic does.
void RaiseSseInvalid() {
  std::uint32_t csr = 0;
  __asm__ __volatile__("stmxcsr %0" : "=m"(csr));
  csr |= 1;
  __asm__ __volatile__("ldmxcsr %0" : : "m"(csr));
}

std::uint32_t SseFlags() {
  std::uint32_t csr = 0;
  __asm__ __volatile__("stmxcsr %0" : "=m"(csr));
  return csr & 0x3F;
}

TEST(FloatStatus, AnSseFlagIsNoFaultOfTheCheckedSteps) {
  if (!__builtin_cpu_supports("sse")) GTEST_SKIP() << "no SSE unit";
  Single one(1.0f), x;
  const std::function<void()> steps[] = {
      [&] { x = one + one; },
      [&] { x = IntPart(one / 3); },
      [&] { SingleToIndex(Value(one) / 3); },
      [&] { SingleToInteger(x); },
      [&] { NarrowToSingle(Value(one) / 3); },
  };
  ResetFloatEnvironment();
  for (const auto& step : steps) {
    RaiseSseInvalid();
    ASSERT_EQ(SseFlags() & 1, 1u);
    EXPECT_EQ(test::RaisedBy(step), std::nullopt);
  }
}

TEST(FloatStatus, AnX87InvalidBesideAnSseFlagStillRaises) {
  if (!__builtin_cpu_supports("sse")) GTEST_SKIP() << "no SSE unit";
  Single zero, x;
  ResetFloatEnvironment();
  RaiseSseInvalid();
  EXPECT_EQ(test::RaisedBy([&] { x = zero / zero; }), (test::Raised{5, 0xE001}));
  RaiseSseInvalid();
  EXPECT_EQ(test::RaisedBy([&] { SingleToIndex(Value(zero) / zero); }), (test::Raised{5, 0xE001}));
}
#endif

}  // namespace
}  // namespace bomp::data
