// The text of a number and the number a text spells.
#include <gtest/gtest.h>

#include <cmath>

#include "data/extended.h"
#include "data/number_text.h"
#include "raised.h"

namespace bomp::data {
namespace {

// Checks both directions between numbers and their text. Table rows hold a value already rounded
// to its class, and each is formatted in both sign styles. A NaN or infinity, whose text is left
// open, must only yield some text and leave the next checked addition free of errors. The parsing
// tests look at the value, the class and the refusal of a text, then at the rounding of decimals
// to a float, and last at the extended flags, which parsing must leave clear.
struct FormatCase {
  double value;
  NumberClass numberClass;
  const char* text;  // blank-or-minus
};

// A variable's value is a single; an intermediate value is rounded to double.
double S(double v) { return static_cast<float>(v); }
// Taking a long double lets a quotient such as 2999.0L / 100 be worked out in long double and
// rounded to double once, here.
double D(long double v) { return static_cast<double>(v); }

TEST(FormatNumberTest, TableOfBothClasses) {
  const FormatCase cases[] = {
      {S(5), NumberClass::Single, " 5"},
      {S(-5), NumberClass::Single, "-5"},
      {S(0), NumberClass::Single, " 0"},
      {S(-0.0), NumberClass::Single, " 0"},
      {S(0.5), NumberClass::Single, " .5"},
      {S(-0.25), NumberClass::Single, "-.25"},
      {S(1.0 / 3), NumberClass::Single, " .333333"},
      {S(3.25), NumberClass::Single, " 3.25"},
      {S(12000), NumberClass::Single, " 12000"},
      {S(123456.7), NumberClass::Single, " 123457"},
      {S(999999.5), NumberClass::Single, " 1E+06"},
      {S(1234567), NumberClass::Single, " 1.23457E+06"},
      {S(0.000001), NumberClass::Single, " .000001"},
      {S(0.0000012), NumberClass::Single, " 1.2E-06"},
      {S(248), NumberClass::Single, " 248"},
      {S(-3), NumberClass::Single, "-3"},
      {S(100000), NumberClass::Single, " 100000"},
      {S(1e6), NumberClass::Single, " 1E+06"},
      {S(3e38), NumberClass::Single, " 3E+38"},
      {S(1e-38), NumberClass::Single, " 1E-38"},
      {S(0.1), NumberClass::Single, " .1"},
      {D(2999.0L / 100), NumberClass::Double, " 29.99"},
      {D(3000.0L / 100), NumberClass::Double, " 30"},
      {D(1.0L / 100), NumberClass::Double, " .01"},
      {D(0.0L / 100), NumberClass::Double, " 0"},
      {D(1.0L / 3), NumberClass::Double, " .333333333333333"},
      {1e15, NumberClass::Double, " 1D+015"},
      {1e14, NumberClass::Double, " 100000000000000"},
      {-1e-100, NumberClass::Double, "-1D-100"},
      {1.5e-7, NumberClass::Double, " .00000015"},
      {1.5e-15, NumberClass::Double, " 1.5D-015"},
      {1e300, NumberClass::Double, " 1D+300"},
      {D(248.0L + 744), NumberClass::Double, " 992"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.numberClass, SignStyle::BlankOrMinus), c.text) << c.value;
    // The second expectation is derived from the first: " 5" loses its blank and becomes "5",
    // while "-5" stays whole.
    std::string minusOnly = c.text[0] == ' ' ? c.text + 1 : c.text;
    EXPECT_EQ(FormatNumber(c.value, c.numberClass, SignStyle::MinusOnly), minusOnly) << c.value;
  }
}

// The text of a value that is not a number is open, but writing it must
// leave no fault behind for the next checked step.
TEST(FormatNumberTest, TheTextOfANaNLeavesNoFault) {
  // A fault left by an earlier step would otherwise be blamed on FormatNumber.
  ResetFloatEnvironment();
  // volatile makes the compiler load the values at run time, so the negations below are not folded
  // away.
  volatile double nan = std::nan(""), infinity = HUGE_VAL;
  for (double value : {static_cast<double>(nan), -nan, static_cast<double>(infinity), -infinity}) {
    for (NumberClass numberClass : {NumberClass::Single, NumberClass::Double}) {
      EXPECT_FALSE(FormatNumber(value, numberClass, SignStyle::BlankOrMinus).empty());
      // 1 + 1 raises nothing of its own, so an error caught here was left pending by the
      // formatting before it.
      Single one(1.0f), x;
      EXPECT_EQ(test::RaisedBy([&] { x = one + one; }), std::nullopt) << value;
    }
  }
}

TEST(FormatNumberTest, FileTextOfTotals) {
  EXPECT_EQ(FormatNumber(1488, NumberClass::Single, SignStyle::MinusOnly), "1488");
  EXPECT_EQ(FormatNumber(-7, NumberClass::Single, SignStyle::MinusOnly), "-7");
  EXPECT_EQ(FormatNumber(0, NumberClass::Single, SignStyle::MinusOnly), "0");
  // Six digits still fit without an exponent, whereas 999999.5 in the table above rounds up to
  // 1E+06.
  EXPECT_EQ(FormatNumber(999999, NumberClass::Single, SignStyle::MinusOnly), "999999");
}

TEST(FormatNumberTest, CountdownValuesRoundTrip) {
  // Every countdown text the play shows: ticksLeft / 100 for 2999 down to 0.
  for (int ticks = 2999; ticks >= 0; --ticks) {
    std::string text = FormatNumber(D(static_cast<long double>(ticks) / 100), NumberClass::Double,
                                    SignStyle::BlankOrMinus);
    char expected[16];
    // The expected text comes from integer arithmetic alone, so it shares no rounding with the
    // code under test: 5 ticks give "0.05" and 2990 give "29.90".
    std::snprintf(expected, sizeof expected, "%d.%02d", ticks / 100, ticks % 100);
    std::string e = expected;
    while (e.back() == '0') e.pop_back();
    // The point stops the loop above from eating zeros of the whole part: 1000 ticks go from
    // "10.00" to "10." and then to "10".
    if (e.back() == '.') e.pop_back();
    // A fraction is written without its leading zero, so "0.05" becomes ".05".
    if (e.rfind("0.", 0) == 0) e.erase(0, 1);
    if (e == "0") e = "0";
    EXPECT_EQ(text, " " + e) << ticks;
  }
}

// An empty value means that the text is refused. The class defaults to Single, so that only rows
// expecting Double name it.
struct ParseCase {
  const char* text;
  std::optional<long double> value;
  NumberClass numberClass = NumberClass::Single;
};

// The rows show that reading stops at the first character that does not fit, so "12abc" is 12 and
// "1.2.3" is 1.2. The class follows from the text: a D exponent or more than seven significant
// digits makes a Double, as 1234567 against 12345678 shows, and leading zeros do not count as
// digits.
TEST(ParseNumberTest, Examples) {
  const ParseCase cases[] = {
      {"12.5E1", 125},
      {"1.5D2", 150, NumberClass::Double},
      {"1.5d2", 150, NumberClass::Double},
      {".", 0},
      {"0", 0},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"12abc", 12},
      {"  42", 42},
      {"-.5", -0.5L},
      {"+7", 7},
      {"007", 7},
      {"1e3", 1000},
      {"1E-2", 1.0L / 100},
      {"1E", 1},
      {"2.5E+", 2.5L},
      {"1.2.3", 1.2L},
      {"1234567", 1234567},
      {"12345678", 12345678, NumberClass::Double},
      {"0.000000001", 1e-9L},
      {"1E38", 1e38L},
      {"1E39", std::nullopt},          // beyond the single range
      {"1D39", 1e39L, NumberClass::Double},
      {"1D309", std::nullopt},         // beyond the double range
      {"1E999", std::nullopt},         // decimal exponent of 512 or more
      {"1D-512", std::nullopt},
      {"1D-400", 1e-400L, NumberClass::Double},  // tiny, not out of range
      {"0E999", 0},                    // no significant digit, no exponent limit
      {"1234567890123456789012345678901234", 1.234567890123456789012345678e33L, NumberClass::Double},
  };
  for (const ParseCase& c : cases) {
    auto parsed = ParseNumber(c.text);
    // Ends the test on a mismatch, because the lines below read both optionals.
    ASSERT_EQ(parsed.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (!parsed) continue;
    // Zero is compared directly, since the ratio used for other values would divide by it.
    if (*c.value == 0) {
      EXPECT_EQ(parsed->value, *c.value) << c.text;
    } else {
      // A ratio gives one relative tolerance for all sizes. It is formed in long double before the
      // cast because 1e-400 is below the range of double.
      EXPECT_NEAR(static_cast<double>(parsed->value / *c.value), 1.0, 1e-15) << c.text;
    }
    EXPECT_EQ(parsed->numberClass, c.numberClass) << c.text;
  }
}

TEST(ParseNumberTest, ShortDecimalsAreCorrectlyRoundedSingles) {
  // 3.4028235E38 is the largest finite single and 1.17549435E-38 the smallest normal one, where a
  // wrong last digit would show first.
  for (const char* text : {"0.1", "29.99", "3.4028235E38", "1.17549435E-38", "123456.7"}) {
    auto parsed = ParseNumber(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(static_cast<float>(parsed->value), std::strtof(text, nullptr)) << text;
  }
}

TEST(ParseNumberTest, LeavesTheFlagsAlone) {
  // The three calls below cover a large value in range, a decimal with no exact binary form and a
  // refused text, so the flags must stay clear on each of these paths.
  ext::ClearFlags();
  ParseNumber("1D308");
  ParseNumber("0.1");
  ParseNumber("1E39");
  EXPECT_EQ(ext::TestFlags(ext::kAllFlags), 0);
}

}  // namespace
}  // namespace bomp::data
