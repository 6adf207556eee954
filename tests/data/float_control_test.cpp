// The x87 unit's control word after the reset: 64-bit precision, rounding to
// nearest, every exception masked. Windows starts threads at 53-bit precision
// under some run-times, so the reset must set the precision itself.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/extended.h"
#include "data/numbers.h"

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
#endif

}  // namespace
}  // namespace bomp::data
