// Comparisons of double-extended numbers at the edges of the encoding:
// pseudo-denormals beside the smallest normals, NaNs of both kinds and the
// encodings the x87 refuses. The answers are the x87's, read from the
// hardware; the software type must give them on every target, and where the
// number layer computes on the x87 the hardware is asked as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/extended.h"
#include "data/soft_extended.h"

namespace bomp::data {
namespace {

struct CompareCase {
  std::uint16_t aSignExponent;
  std::uint64_t aSignificand;
  std::uint16_t bSignExponent;
  std::uint64_t bSignificand;
  SoftOrder order;
  bool quietInvalid;    // a == b raises invalid
  bool orderedInvalid;  // a < b raises invalid
};

constexpr std::uint64_t kTop = 0x8000000000000000ull;
constexpr SoftOrder kLess = SoftOrder::Less, kEqual = SoftOrder::Equal, kGreater = SoftOrder::Greater,
                    kUnordered = SoftOrder::Unordered;

const CompareCase kCases[] = {
    // A pseudo-denormal is compared with the exponent of the smallest normal.
    {0x0000, kTop, 0x0001, kTop, kEqual, false, false},
    {0x0001, kTop, 0x0000, kTop, kEqual, false, false},
    {0x8000, kTop, 0x8001, kTop, kEqual, false, false},
    {0x0000, ~0ull, 0x0001, ~0ull, kEqual, false, false},
    {0x0000, kTop | 1, 0x0001, kTop, kGreater, false, false},
    {0x0000, kTop, 0x0001, kTop | 1, kLess, false, false},
    {0x8000, kTop | 1, 0x8001, kTop, kLess, false, false},
    {0x0000, ~0ull, 0x0002, kTop, kLess, false, false},
    {0x0000, kTop - 1, 0x0000, kTop, kLess, false, false},  // the largest denormal below it
    {0x0000, kTop, 0x0000, 0, kGreater, false, false},
    {0x0000, kTop, 0x8000, kTop, kGreater, false, false},
    {0x8000, kTop, 0x0000, 1, kLess, false, false},
    // Ordinary numbers.
    {0x0000, 0, 0x8000, 0, kEqual, false, false},
    {0x3FFF, kTop, 0x3FFF, kTop | 1, kLess, false, false},
    {0x0000, 1, 0x0000, 2, kLess, false, false},
    {0x7FFF, kTop, 0x7FFE, ~0ull, kGreater, false, false},
    // NaNs: the quiet comparison raises invalid only for a signalling one.
    {0x7FFF, 0xC000000000000000ull, 0x3FFF, kTop, kUnordered, false, true},
    {0x3FFF, kTop, 0xFFFF, 0xC000000000000000ull, kUnordered, false, true},
    {0x7FFF, kTop | 1, 0x3FFF, kTop, kUnordered, true, true},
    {0x7FFF, 0xC000000000000000ull, 0x7FFF, kTop | 1, kUnordered, true, true},
    // Unnormals, pseudo-NaNs and pseudo-infinities are invalid operands.
    {0x4000, 0x4000000000000000ull, 0x4000, 0x4000000000000000ull, kUnordered, true, true},
    {0x0001, 0, 0x0000, 0, kUnordered, true, true},
    {0x7FFF, 0x4000000000000000ull, 0x3FFF, kTop, kUnordered, true, true},
    {0x7FFF, 0, 0x7FFF, kTop, kUnordered, true, true},
};

std::string Describe(const CompareCase& c) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx vs %04x:%016llx", c.aSignExponent,
                static_cast<unsigned long long>(c.aSignificand), c.bSignExponent,
                static_cast<unsigned long long>(c.bSignificand));
  return text;
}

TEST(ExtendedCompareTest, TheSoftwareTypeComparesAsTheX87) {
  for (const CompareCase& c : kCases) {
    SCOPED_TRACE(Describe(c));
    SoftExtended a, b;
    a.signExponent = c.aSignExponent;
    a.significand = c.aSignificand;
    b.signExponent = c.bSignExponent;
    b.significand = c.bSignificand;
    unsigned quietFlags = 0, orderedFlags = 0;
    EXPECT_EQ(SoftCompareQuiet(a, b, quietFlags), c.order);
    EXPECT_EQ(SoftCompareOrdered(a, b, orderedFlags), c.order);
    EXPECT_EQ(quietFlags, c.quietInvalid ? kSoftInvalid : 0u);
    EXPECT_EQ(orderedFlags, c.orderedInvalid ? kSoftInvalid : 0u);
  }
}

#if !BOMP_SOFT_EXTENDED
// The table is the hardware's own answers.
std::uint16_t InvalidAfter(auto&& compare) {
  asm volatile("fnclex" ::: "memory");
  compare();
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status & 1;
}

TEST(ExtendedCompareTest, TheX87GivesTheTable) {
  for (const CompareCase& c : kCases) {
    SCOPED_TRACE(Describe(c));
    long double a = 0.0L, b = 0.0L;
    std::memcpy(&a, &c.aSignificand, 8);
    std::memcpy(reinterpret_cast<char*>(&a) + 8, &c.aSignExponent, 2);
    std::memcpy(&b, &c.bSignificand, 8);
    std::memcpy(reinterpret_cast<char*>(&b) + 8, &c.bSignExponent, 2);
    bool equal = false, less = false, greater = false;
    const bool quietInvalid = InvalidAfter([&] {
      equal = detail::Opaque(a) == detail::Opaque(b);
      asm volatile("" : "+r"(equal) : : "memory");
    });
    const bool orderedInvalid = InvalidAfter([&] {
      less = detail::Opaque(a) < detail::Opaque(b);
      asm volatile("" : "+r"(less) : : "memory");
    });
    InvalidAfter([&] {
      greater = detail::Opaque(a) > detail::Opaque(b);
      asm volatile("" : "+r"(greater) : : "memory");
    });
    const SoftOrder order = equal ? kEqual : less ? kLess : greater ? kGreater : kUnordered;
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(quietInvalid, c.quietInvalid);
    EXPECT_EQ(orderedInvalid, c.orderedInvalid);
  }
}
#endif

}  // namespace
}  // namespace bomp::data
