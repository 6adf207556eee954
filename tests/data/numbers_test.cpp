// Checked arithmetic, conversions to integers and singles, random numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <type_traits>
#include <vector>

#include "data/numbers.h"
#include "raised.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;

// Exercises the arithmetic on Single variables and Value intermediates, the conversions to
// integers and singles, and the random numbers. Each test starts from the same floating-point
// environment and random state, set up here, so exact draws can be expected. Operations that may
// fail run inside RaisedBy, which returns the error's two numbers or nothing. The rounding tests
// also compute results independently through ReferenceIndex, which is itself checked against
// hand-worked values before the long random comparison uses it.
class NumbersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFloatEnvironment();
    SetRandomStateForTests(204);
  }
};

// The script's constants: integers and singles; a double literal is refused.
static_assert(std::is_constructible_v<Value, int> && std::is_constructible_v<Value, float>);
static_assert(!std::is_constructible_v<Value, double>);
// Assignment is asked separately, since a type can refuse a double in its constructor and still
// accept one through an assignment operator.
static_assert(!std::is_assignable_v<Single&, double>);

TEST_F(NumbersTest, FaultsAreRaisedAtTheStepInPriorityOrder) {
  // The default-constructed Singles serve as zeros in the steps below.
  Single zero, one, big(3e38f), x;
  one = 1;
  struct Case {
    const char* what;
    std::function<void()> step;
    std::optional<Raised> expected;
  };
  // The steps capture by reference and run later, in table order. In the overflow rows the first
  // number is 6 and the second tells which operation failed.
  const Case cases[] = {
      {"0/0 is invalid", [&] { x = zero / zero; }, Raised{5, 0xE001}},
      {"1/0 divides by zero", [&] { x = one / zero; }, Raised{11, 0xE002}},
      {"-1/0 divides by zero", [&] { x = -one / zero; }, Raised{11, 0xE002}},
      {"the product 3E+38 * 10 fits, its store overflows", [&] { x = big * 10; }, Raised{6, 0xE003}},
      {"storing 1E+39 overflows",
       [&] { x = Value::FromExtended(1e39L); }, Raised{6, 0xE003}},
      {"an extended underflow raises nothing",
       [&] { x = Value::FromExtended(1e-4000L) * Value::FromExtended(1e-4000L); }, std::nullopt},
      {"a store that underflows to zero raises nothing",
       [&] { x = Single(1e-30f) * Single(1e-30f); }, std::nullopt},
      {"an inexact quotient raises nothing", [&] { x = one / 3; }, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedBy(c.step), c.expected) << c.what;
  }
}

TEST_F(NumbersTest, ProductFitsExtendedUntilStored) {
  Single big(3e38f);
  Value product;
  EXPECT_EQ(RaisedBy([&] { product = big * 10; }), std::nullopt);
  // The product, about 3E+39, is beyond the largest single, about 3.4E+38, but well inside the
  // extended range, so it must be held without loss of range.
  EXPECT_EQ(product.Extended(), static_cast<long double>(3e38f) * 10);
}

TEST_F(NumbersTest, FlagsAreClearedByTheCheck) {
  Single zero, x;
  EXPECT_TRUE(RaisedBy([&] { x = zero / zero; }).has_value());
  // The raised error left the flags clear: the next harmless step raises nothing.
  EXPECT_EQ(RaisedBy([&] { x = x + 1; }), std::nullopt);
}

TEST_F(NumbersTest, ArithmeticIsExtendedUntilTheStore) {
  Single third;
  Value quotient = Value(1) / 3;
  third = quotient;
  // The quotient keeps 64 significant bits, while the variable assigned from it must equal the
  // third rounded to a single.
  EXPECT_EQ(quotient.Extended(), 1.0L / 3.0L);
  EXPECT_EQ(third.Get(), 1.0f / 3.0f);
  // 2^24 + 1 is not a single, but survives as an operand.
  Single big(16777216.0f);
  EXPECT_EQ(((big + 1) - big).Extended(), 1.0L);
  Single stored;
  // 16777217 lies halfway between the singles 16777216 and 16777218, so the store has to choose
  // one.
  stored = big + 1;
  EXPECT_EQ(stored.Get(), 16777216.0f);  // ties to even
}

TEST_F(NumbersTest, RoundingToIntegersGoesHalvesAwayFromZero) {
  // 0.49999997f is the largest single below a half. Adding 0.5 in single precision would round up
  // to 1 and give the wrong integer; in extended precision the sum stays below 1. The lowest
  // integer is written as a difference because 2147483648 does not fit an int.
  const std::pair<float, std::int32_t> cases[] = {
      {0.0f, 0}, {-0.0f, 0}, {2.5f, 3}, {-2.5f, -3}, {0.5f, 1}, {-0.5f, -1},
      {0.49999997f, 0}, {10.5f, 11}, {10.4f, 10}, {-10.4f, -10}, {2147483520.0f, 2147483520},
      {-2147483648.0f, -2147483647 - 1}};
  for (auto [in, out] : cases) {
    EXPECT_EQ(SingleToIndex(Single(in)), out) << in;
  }
  // The limits apply after rounding: 32767.4 + 0.5 = 32767.9 truncates to 32767 and is still in
  // range.
  EXPECT_EQ(SingleToInteger(Single(32767.4f)), 32767);
  EXPECT_EQ(SingleToInteger(Single(-32768.4f)), -32768);
  EXPECT_EQ(SingleToInteger(Single(-2.5f)), -3);
}

// The rounding of the FPU: the extended sum x +- 1/2, truncated.
long double ExtendedRounding(long double x) {
  // The volatile variable forces the sum to be stored as a long double, with its rounding, before
  // it is truncated. Zero and NaN take the last branch and pass through unchanged.
  volatile long double sum = x > 0 ? x + 0.5L : x < 0 ? x - 0.5L : x;
  return std::trunc(sum);
}

// The conversions as the FPU computes them: the value for one in range, or
// the error of one outside it.
std::optional<std::int64_t> ReferenceIndex(long double x, long double low, long double high) {
  const long double r = ExtendedRounding(x);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too. The cast below would be undefined for such values.
  if (!(r >= low && r <= high)) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

TEST_F(NumbersTest, RoundingTakesTheExtendedSumAtItsBoundaries) {
  // Just below 0.5 neighbouring extended values are 2^-65 apart, and just below 1 they are 2^-64
  // apart. So 0.5 - e65 is the last value before the half, and its sum with 0.5 cannot be held
  // exactly.
  const long double e65 = std::ldexp(1.0L, -65), e64 = std::ldexp(1.0L, -64);
  struct Case {
    long double in;
    std::int32_t out;
  };
  const Case cases[] = {
      {0.5L - e65, 1},          // the sum 1 - 2^-65 is a tie, rounded to 1
      {-(0.5L - e65), -1},
      {0.5L - e64, 0},          // the sum 1 - 2^-64 is exact
      {-(0.5L - e64), 0},
      {0.25L, 0},
      {0.25L - e65, 0},
      {std::ldexp(1.0L, -16400), 0},  // a denormal
      {1.5L - std::ldexp(1.0L, -63), 1},
      {1.5L, 2},
      {1.5L + std::ldexp(1.0L, -63), 2},
      {-2.5L, -3},
      {7.0L, 7},
      {1e9L + 0.5L, 1000000001},
      {2147483647.5L - std::ldexp(1.0L, -33), 2147483647},
      {-2147483648.5L + std::ldexp(1.0L, -32), -2147483647 - 1},
      {-(2147483648.0L - 0.5L + std::ldexp(1.0L, -33)), -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleToIndex(Value::FromExtended(c.in)), c.out) << static_cast<double>(c.in);
    // Checks the reference against the same hand-worked results, since the next test relies on it.
    EXPECT_EQ(ReferenceIndex(c.in, -2147483648.0L, 2147483647.0L), c.out)
        << "the FPU's own rounding of " << static_cast<double>(c.in);
  }
  // These are the extended values nearest to the two limits that still round into the 16-bit
  // range.
  EXPECT_EQ(SingleToInteger(Value::FromExtended(32767.5L - std::ldexp(1.0L, -49))), 32767);
  EXPECT_EQ(SingleToInteger(Value::FromExtended(-32768.5L + std::ldexp(1.0L, -48))), -32768);
  const long double outside[] = {2147483647.5L, -2147483648.5L, 4294967296.0L, 1e300L, -1e4000L,
                                 HUGE_VALL, -HUGE_VALL};
  for (long double x : outside) {
    // The parentheses around Raised keep the macro from splitting its argument at the comma inside
    // the braces.
    EXPECT_EQ(RaisedBy([&] { SingleToIndex(Value::FromExtended(x)); }), (Raised{6, 0xE401}))
        << static_cast<double>(x);
  }
}

TEST_F(NumbersTest, RoundingAgreesWithTheFpuOverManyValues) {
  // Values of every magnitude around the ranges, near halves and wholes,
  // from a fixed sequence of significands.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  // A xorshift generator: the state must not be zero, or it would stay zero for ever.
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  // Ten mismatches end the loop, which keeps a broken conversion from flooding the report.
  int mismatches = 0;
  for (int i = 0; i < 200000 && mismatches < 10; ++i) {
    const std::uint64_t bits = next();
    const int exponent = static_cast<int>(next() % 80) - 70 + 36;  // 2^-34 .. 2^45
    // Setting bit 63 keeps the significand normalised, so the value uses the full 64-bit
    // precision.
    long double x = std::ldexp(static_cast<long double>(bits | (1ull << 63)), exponent - 63 - 36);
    switch (i % 4) {
      case 1: x = std::nearbyint(x) + 0.5L; break;  // a half
      case 2: x = std::nearbyint(x) + 0.5L - std::ldexp(1.0L, -static_cast<int>(bits % 70)); break;
      case 3: x = std::nearbyint(x); break;  // a whole number
      default: break;
    }
    if (bits & 1) x = -x;
    const auto expected32 = ReferenceIndex(x, -2147483648.0L, 2147483647.0L);
    const auto expected16 = ReferenceIndex(x, -32768.0L, 32767.0L);
    std::int32_t index = 0;
    std::int16_t integer = 0;
    const auto raised32 = RaisedBy([&] { index = SingleToIndex(Value::FromExtended(x)); });
    const auto raised16 = RaisedBy([&] { integer = SingleToInteger(Value::FromExtended(x)); });
    // In range, there must be no error and an equal value; out of range, the conversion's own
    // error. The integer is not looked at when an error is expected.
    const bool same = (expected32 ? !raised32 && index == *expected32 : raised32 == (Raised{6, 0xE401})) &&
                      (expected16 ? !raised16 && integer == *expected16 : raised16 == (Raised{6, 0xE301}));
    if (!same) {
      ++mismatches;
      // Hexadecimal output shows the operand exactly, so the failing value can be typed back in.
      ADD_FAILURE() << "rounding " << std::hexfloat << x << std::defaultfloat << ": got " << index
                    << " / " << integer;
    }
  }
}

// Passing a Single and passing a Value must agree in both result and error. The list includes
// zeros of both signs, a denormal, whole numbers too large for a fraction, infinities and NaN.
TEST_F(NumbersTest, VariablesConvertAsTheirValues) {
  const float cases[] = {0.0f, -0.0f, 1.0f, -1.0f, 3.0f, 0.5f, -0.5f, 2.5f, 1e-40f, 12345.0f,
                         12345.5f, 32767.0f, 32767.5f, -32768.0f, -32768.5f, 32768.0f, 8388608.0f,
                         16777216.0f, 1073741824.0f, 2147483520.0f, -2147483648.0f, 2147483648.0f,
                         1e20f, -1e20f, INFINITY, -INFINITY, NAN};
  for (float f : cases) {
    std::int32_t fromVariable = 0, fromValue = 0;
    std::int16_t integerFromVariable = 0, integerFromValue = 0;
    const auto r1 = RaisedBy([&] { fromVariable = SingleToIndex(Single(f)); });
    const auto r2 = RaisedBy([&] { fromValue = SingleToIndex(Value(f)); });
    const auto r3 = RaisedBy([&] { integerFromVariable = SingleToInteger(Single(f)); });
    const auto r4 = RaisedBy([&] { integerFromValue = SingleToInteger(Value(f)); });
    EXPECT_EQ(r1, r2) << f;
    EXPECT_EQ(fromVariable, fromValue) << f;
    EXPECT_EQ(r3, r4) << f;
    EXPECT_EQ(integerFromVariable, integerFromValue) << f;
  }
}

TEST_F(NumbersTest, ConversionsOutOfRangeRaiseTheirOwnDetail) {
  Single variable;
  // A single has 24 significant bits and this number needs 31, so it rounds up to 2^31, one past
  // the largest index.
  variable = 2147483647;  // held as 2147483648
  EXPECT_EQ(variable.Get(), 2147483648.0f);
  struct Case {
    const char* what;
    std::function<void()> conversion;
    Raised expected;
  };
  const Case cases[] = {
      {"index of 2147483648", [&] { SingleToIndex(variable); }, {6, 0xE401}},
      {"index of -2147483648.5", [&] { SingleToIndex(Value::FromExtended(-2147483648.5L)); }, {6, 0xE401}},
      {"index of NaN", [&] { SingleToIndex(Value::FromExtended(NAN)); }, {6, 0xE401}},
      {"integer of 32767.5", [&] { SingleToInteger(Single(32767.5f)); }, {6, 0xE301}},
      {"integer of -32768.5", [&] { SingleToInteger(Single(-32768.5f)); }, {6, 0xE301}},
      {"narrowing 1E+39", [&] { NarrowToSingle(Value::FromExtended(1e39L)); }, {6, 0xE501}},
      {"narrowing NaN", [&] { NarrowToSingle(Value::FromExtended(NAN)); }, {6, 0xE501}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedBy(c.conversion), std::optional<Raised>(c.expected)) << c.what;
  }
}

TEST_F(NumbersTest, NarrowingKeepsFractions) {
  Single x(200.5f);
  EXPECT_EQ(NarrowToSingle(x + 30), 230.5f);
  EXPECT_EQ(NarrowToSingle(Value(1) / 3), 1.0f / 3.0f);
  // 1E-60 is below the smallest single, so it narrows towards zero, which is not an error.
  EXPECT_EQ(RaisedBy([] { NarrowToSingle(Value::FromExtended(1e-60L)); }), std::nullopt);
  EXPECT_EQ(IntegerToSingle(-32768).Extended(), -32768.0L);
}

TEST_F(NumbersTest, IntPartIsTheFloor) {
  const std::pair<float, float> cases[] = {
      {2.7f, 2}, {-2.3f, -3}, {-2.0f, -2}, {0.99999994f, 0}, {0.0f, 0}, {1e10f, 1e10f}};
  for (auto [in, out] : cases) EXPECT_EQ(IntPart(Single(in)).Extended(), out) << in;
}

TEST_F(NumbersTest, IntPartReportsACarriedFault) {
  Single zero;
  // The fault of the quotient is the quotient's own; IntPart of NaN raises nothing new.
  EXPECT_EQ(RaisedBy([&] { IntPart(zero / zero); }), (Raised{5, 0xE001}));
}

// Scales a draw by 2^23 to get back its whole-number form. Multiplying by a power of two is exact,
// so draws can be compared as integers.
std::uint32_t K(Value v) { return static_cast<std::uint32_t>(v.Extended() * 8388608.0L); }

TEST_F(NumbersTest, RndFollowsTheReferenceSequence) {
  EXPECT_EQ(K(Rnd(1)), 620765u);
  EXPECT_EQ(K(Rnd(1)), 7771819u);
  EXPECT_EQ(K(Rnd(1)), 747984u);
  Value next = Rnd(1);
  // An argument of 0 returns the latest draw again and does not move on.
  EXPECT_EQ(K(Rnd(0)), K(next));
}

TEST_F(NumbersTest, RandomizeMixesTheState) {
  Randomize(1);
  // Both expected states match an exclusive or with the argument: 204 ^ 1 = 205, and -1, all ones
  // in binary, flips every bit.
  EXPECT_EQ(RandomStateForTests(), 205u);
  EXPECT_EQ(K(Rnd(1)), 4641406u);
  SetRandomStateForTests(204);
  Randomize(-1);
  EXPECT_EQ(RandomStateForTests(), ~204u);
}

TEST_F(NumbersTest, RndZeroRepeatsAndNeverGivesZero) {
  EXPECT_EQ(K(Rnd(0)), 620765u);  // state 204 gives k = 0, so it advances once
  EXPECT_EQ(K(Rnd(1)), 7771819u);
  EXPECT_EQ(K(Rnd(0)), 7771819u);
  // -0.0 is negative: its pattern 80000000 with the halves exchanged, then advanced.
  Value restarted = Rnd(Single(-0.0f));
  // The draw was taken above, so setting the state here affects only the second one.
  SetRandomStateForTests(0x8000);
  EXPECT_EQ(K(restarted), K(Rnd(1)));
}

TEST_F(NumbersTest, NegativeRndRestartsFromTheArgument) {
  SetRandomStateForTests(12345);
  Value restarted = Rnd(-1);
  // -1.0 is BF800000; its halves exchanged give 49024, which is then advanced.
  SetRandomStateForTests(49024);
  EXPECT_EQ(K(restarted), K(Rnd(1)));
  std::vector<std::uint32_t> a, b;
  for (auto* run : {&a, &b}) {
    // The two runs start from different states; equal sequences show that a negative argument
    // discards what came before.
    SetRandomStateForTests(run == &a ? 7u : 99999u);
    run->push_back(K(Rnd(-1)));
    for (int i = 0; i < 20; ++i) run->push_back(K(Rnd(1)));
  }
  EXPECT_EQ(a, b);
}

TEST_F(NumbersTest, ScaledDrawsCoverTheirRange) {
  std::set<long double> coin, depth;
  for (int i = 0; i < 20000; ++i) {
    coin.insert((IntPart(Rnd(1) * 2) + 1).Extended());
    Value d = IntPart(Rnd(1) * 1000) + 1;
    ASSERT_GE(d.Extended(), 1);
    ASSERT_LE(d.Extended(), 1000);
    depth.insert(d.Extended());
  }
  EXPECT_EQ(coin, (std::set<long double>{1, 2}));
  // 20000 draws over 1000 depths average 20 each, and the fixed starting state makes the outcome
  // the same in every run.
  EXPECT_EQ(depth.size(), 1000u);
}

TEST_F(NumbersTest, SixtySeedsGiveSixtySequences) {
  std::set<std::vector<std::uint32_t>> sequences;
  for (int minute = 0; minute < 60; ++minute) {
    // Resetting the state leaves the minute as the only difference between rounds. The set drops
    // repeated sequences, so a size of 60 proves them all distinct.
    SetRandomStateForTests(204);
    Randomize(minute);
    std::vector<std::uint32_t> s;
    for (int i = 0; i < 8; ++i) s.push_back(K(Rnd(1)));
    sequences.insert(s);
  }
  EXPECT_EQ(sequences.size(), 60u);
}

}  // namespace
}  // namespace bomp::data
