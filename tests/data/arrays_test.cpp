// Dimensioning arrays and finding their elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "data/arrays.h"
#include "data/numbers.h"
#include "raised.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;

// Exercises single-precision arrays at two levels. SingleArray is dimensioned by DimArray or,
// failing that, by its first element access; ArrayDescriptor is handled raw, with DimArray taking
// a list of upper bounds and ArrayElement a list of subscripts. Refused operations run inside
// RaisedBy, and both parts of the resulting Raised pair are compared, because several failures
// share a number and differ just in the detail.
TEST(ArraysTest, ElementsStartAtZeroAndAreIndependent) {
  SingleArray a;
  DimArray(a, 10);
  EXPECT_EQ(a[0].Get(), 0.0f);
  EXPECT_EQ(a[10].Get(), 0.0f);
  a[3] = 7;
  a[10] = a[3] + 1;
  EXPECT_EQ(a[2].Get(), 0.0f);
  EXPECT_EQ(a[3].Get(), 7.0f);
  EXPECT_EQ(a[4].Get(), 0.0f);
  EXPECT_EQ(a[10].Get(), 8.0f);
  // 0.0 and -0.0 compare equal, so the sign bit needs its own check.
  EXPECT_FALSE(std::signbit(a[5].Get()));  // +0.0
}

TEST(ArraysTest, SubscriptsAreRoundedValues) {
  SingleArray a;
  DimArray(a, 10);
  a[Single(10.4f)] = 5;
  EXPECT_EQ(a[10].Get(), 5.0f);
  // A half rounds up to 3 here, not to the even 2; 10.5 below therefore becomes 11 and falls
  // outside the bound.
  a[Single(2.5f)] = 9;
  EXPECT_EQ(a[3].Get(), 9.0f);
  EXPECT_EQ(RaisedBy([&] { a[Single(10.5f)] = 1; }), (Raised{9, 0xBF02}));
}

TEST(ArraysTest, ErrorsAndTheirDetails) {
  SingleArray dimensioned;
  DimArray(dimensioned, 10);
  struct Case {
    const char* what;
    std::function<void()> action;
    Raised expected;
  };
  const Case cases[] = {
      {"subscript 11", [&] { dimensioned[11]; }, {9, 0xBF02}},
      {"subscript -1", [&] { dimensioned[-1]; }, {9, 0xBF02}},
      {"subscript -0.5 rounds to -1", [&] { dimensioned[Single(-0.5f)]; }, {9, 0xBF02}},
      {"subscript beyond 32 bits", [&] { dimensioned[Single(3e9f)]; }, {6, 0xE401}},
      {"second DimArray", [&] { DimArray(dimensioned, 10); }, {10, 0x1002}},
      {"upper bound 2147483647", [] { SingleArray a; DimArray(a, 2147483647); }, {5, 0x1003}},
      {"negative upper bound", [] { SingleArray a; DimArray(a, -1); }, {5, 0x1003}},
      {"more than 2147483647 bytes", [] { SingleArray a; DimArray(a, 600000000); }, {9, 0xC703}},
      {"bytes beyond 32 bits",
       [] {
         // 65536 x 16384 = 1073741824 elements still fit in 32 bits, but at 4 bytes apiece they
         // need 4294967296 bytes, one more than 32 bits can count.
         ArrayDescriptor d;
         std::vector<std::int32_t> bounds{65535, 16383};
         DimArray(d, ElementType::Single, 4, bounds);
       },
       {9, 0xC702}},
      {"elements beyond 32 bits",
       [] {
         // 65537 x 65537 = 4295098369 elements, above 4294967296 before the element size is even
         // applied.
         ArrayDescriptor d;
         std::vector<std::int32_t> bounds{65536, 65536};
         DimArray(d, ElementType::Single, 4, bounds);
       },
       {9, 0xC701}},
      {"wrong number of subscripts",
       [&] {
         std::vector<std::int32_t> two{1, 1};
         ArrayElement(dimensioned.Descriptor(), ElementType::Single, 4, two);
       },
       {5, 0xBF01}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedBy(c.action), std::optional<Raised>(c.expected)) << c.what;
  }
  // None of them touched the elements.
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(dimensioned[i].Get(), 0.0f);
}

TEST(ArraysTest, TwoDimensionsSelectTheirOwnSubscriptCheck) {
  ArrayDescriptor d;
  std::vector<std::int32_t> bounds{2, 4};
  DimArray(d, ElementType::Single, 4, bounds);
  auto at = [&](std::int32_t i, std::int32_t j) {
    std::vector<std::int32_t> s{i, j};
    return static_cast<Single*>(ArrayElement(d, ElementType::Single, 4, s));
  };
  *at(1, 2) = 12;
  // Upper bound 4 gives the second dimension 5 elements, and the last subscript moves fastest, so
  // (1, 2) lies 7 elements past (0, 0).
  EXPECT_EQ(at(1, 2) - at(0, 0), 1 * 5 + 2);
  EXPECT_EQ(at(1, 2)->Get(), 12.0f);
  EXPECT_EQ(RaisedBy([&] { at(3, 0); }), (Raised{9, 0xBF03}));
  EXPECT_EQ(RaisedBy([&] { at(0, 5); }), (Raised{9, 0xBF02}));
}

TEST(ArraysTest, FirstAccessDimensionsImplicitly) {
  SingleArray a;
  a[10] = 4;
  EXPECT_TRUE(a.Descriptor().dimensioned);
  EXPECT_EQ(a[10].Get(), 4.0f);
  // Subscript 10 worked and 11 does not, so the implicit upper bound is 10; the array then counts
  // as dimensioned and an explicit DimArray is refused.
  EXPECT_EQ(RaisedBy([&] { a[11]; }), (Raised{9, 0xBF02}));
  EXPECT_EQ(RaisedBy([&] { DimArray(a, 10); }), (Raised{10, 0x1002}));
}

}  // namespace
}  // namespace bomp::data
