// String values on the operand stack and the string operations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/backends/headless/headless_platform.h"
#include "platform/replay/input_script.h"
#include "data/numbers.h"
#include "data/strings.h"
#include "raised.h"

namespace bomp::data {
namespace {

using test::Raised;
using test::RaisedBy;

// The string stack outlives a single test, so it is emptied on both sides of each one. Depth
// checks can then count from zero, and an entry left by a failed expectation cannot reach the next
// test.
class StringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearStringStack();
    ResetFloatEnvironment();
  }
  void TearDown() override { ClearStringStack(); }
};

// Places `s`, lets MidString replace it with the part asked for, and takes that off again. If
// MidString raises, TakeString is never reached, so the caller can check that the error itself
// emptied the stack.
StringValue Mid(std::string_view s, std::int32_t start, std::int32_t length) {
  PlaceStringConstant(s);
  MidString(start, length);
  return TakeString();
}

TEST_F(StringsTest, StackTakesTopFirstAndEmptiesToTheEmptyString) {
  PlaceStringConstant("left");
  PlaceStringTemporary("right");
  EXPECT_EQ(StringStackDepth(), 2u);
  EXPECT_EQ(TakeString(), "right");
  EXPECT_EQ(TakeString(), "left");
  // Taking from an empty stack is no error: it gives the empty string and the depth stays 0.
  EXPECT_EQ(TakeString(), "");
  EXPECT_EQ(StringStackDepth(), 0u);
}

TEST_F(StringsTest, EightySixthEntryRaisesError16) {
  // Clears before filling, so each use starts from exactly the capacity and the very next
  // placement is the one that fails.
  auto fill = [] {
    ClearStringStack();
    for (std::size_t i = 0; i < kStringStackCapacity; ++i) PlaceStringConstant("x");
  };
  fill();
  EXPECT_EQ(StringStackDepth(), kStringStackCapacity);
  EXPECT_EQ(RaisedBy([] { PlaceStringConstant("one too many"); }), (Raised{16, 0xC501}));
  // The error discards the failing statement's temporaries.
  EXPECT_EQ(StringStackDepth(), 0u);
  // The stack must be filled again for each kind of placement, because the error before it emptied
  // the stack.
  fill();
  StringVariable v;
  EXPECT_EQ(RaisedBy([&] { PlaceStringVariable(v); }), (Raised{16, 0xC501}));
  fill();
  EXPECT_EQ(RaisedBy([] { PlaceStringTemporary("one too many"); }), (Raised{16, 0xC501}));
}

TEST_F(StringsTest, ZeroBytesAreOrdinaryBytes) {
  // The explicit length is needed: built from a plain C string, the view would end at the zero
  // byte and hold only "a".
  PlaceStringConstant(std::string_view("a\0b", 3));
  EXPECT_EQ(TakeString(), std::string("a\0b", 3));
}

TEST_F(StringsTest, VariablesHaveValueSemantics) {
  StringVariable a, b;
  EXPECT_EQ(a.Get(), "");
  PlaceStringConstant("first");
  AssignString(a);
  PlaceStringVariable(a);
  AssignString(b);
  PlaceStringConstant("second");
  AssignString(a);
  EXPECT_EQ(a.Get(), "second");
  EXPECT_EQ(b.Get(), "first");
  EXPECT_NE(a.Get().data(), b.Get().data());
  // The entry on the stack refers to the variable being assigned, so its text must survive its own
  // replacement.
  PlaceStringVariable(a);
  AssignString(a);  // to itself
  EXPECT_EQ(a.Get(), "second");
}

TEST_F(StringsTest, AReferenceIsReadWhenTaken) {
  StringVariable v;
  // The reference lies below "new". AssignString takes only the top entry, and the reference left
  // behind then reads "new", although `v` was empty when it was placed.
  PlaceStringVariable(v);
  PlaceStringConstant("new");
  AssignString(v);
  EXPECT_EQ(TakeString(), "new");
}

TEST_F(StringsTest, ConcatenationJoinsLeftAndRight) {
  PlaceStringConstant("\x8d\x87\x8c\x76\x93\x5f");  // 合計点: 3 double-byte characters
  Single points;
  points = 248;
  StrOfSingle(points);
  ConcatStrings();
  StringValue joined = TakeString();
  // Six bytes of text and the four of " 248", whose leading space stands where a minus sign would.
  EXPECT_EQ(joined.size(), 10u);
  EXPECT_EQ(joined.substr(6), " 248");
  PlaceStringConstant("");
  PlaceStringConstant("");
  ConcatStrings();
  EXPECT_EQ(TakeString(), "");
  EXPECT_EQ(StringStackDepth(), 0u);
}

TEST_F(StringsTest, MidStringCountsBytesFromOne) {
  const char* time = "12:34:56";
  EXPECT_EQ(Mid(time, 4, 2), "34");
  // Start 9 is one past the eight bytes and gives an empty result, not an error. A length running
  // past the end, as in the next case, is cut to the bytes that remain.
  EXPECT_EQ(Mid(time, 9, 2), "");
  EXPECT_EQ(Mid(time, 7, 100), "56");
  EXPECT_EQ(Mid(time, 1, 0), "");
  EXPECT_EQ(Mid(time, 1, 8), time);
  EXPECT_EQ(Mid("\x8d\x87\x8c\x76", 2, 2), "\x87\x8c");  // halves of characters, unadjusted
  // A start below 1 or a negative length raises, while a length of 0 is allowed. The smallest
  // 32-bit integer is written as a difference because its digits alone do not fit an int.
  for (auto [start, length] : {std::pair{0, 2}, {-1, 2}, {1, -1}, {-2147483647 - 1, 1}}) {
    EXPECT_EQ(RaisedBy([&] { Mid(time, start, length); }), (Raised{5, 0x9A01}))
        << start << ", " << length;
    EXPECT_EQ(StringStackDepth(), 0u) << "the operand was released";
  }
}

TEST_F(StringsTest, ValOfStringExamples) {
  struct Case {
    const char* text;
    long double value;
  };
  // Reading stops at the first character that cannot continue the number: "&o178" stops at the 8
  // and gives octal 17, which is 15. Few digits make a single, so "0.1" equals 0.1f, while
  // "0.1000000001" keeps double precision. "4294967E3" is 4294967000, and singles of that size are
  // 256 apart, so it becomes 4294967040.
  const Case cases[] = {
      {"07", 7},    {"  42", 42},   {"12 34", 12}, {"12abc", 12},  {"abc", 0},
      {"", 0},      {"   ", 0},     {"-.5", -0.5L}, {"+", 0},      {"+5", 5},
      {"- 5", 0},   {".5", 0.5L},   {". 5", 0},    {"&HFF", 255},  {"&hff", 255},
      {"&H", 0},    {"&HZ", 0},     {"&O17", 15},  {"&o178", 15},  {"&", 0},
      {"&X1", 0},   {"&HFFFFFFFF", 4294967295.0L}, {"1.5D2", 150}, {"12.5E1", 125},
      {"0.1", 0.1f}, {"0.1000000001", 0.1000000001},
      {"2147483647", 2147483647}, {"-2147483648", -2147483648.0L},
      {"123456789", 123456789}, {"4294967297", 4294967297.0L},
      {"4294967E3", 4294967040.0L},  // single class beyond 32 bits: rounded to a single
  };
  for (const Case& c : cases) {
    PlaceStringConstant(c.text);
    EXPECT_EQ(ValOfString().Extended(), c.value) << '"' << c.text << '"';
    EXPECT_EQ(StringStackDepth(), 0u);
  }
}

TEST_F(StringsTest, ValOfStringOutOfRangeRaisesError6) {
  // The limit depends on the exponent letter: 1E39 would fit a double but is past the single limit
  // of about 3.4E38, and 1D309 is past the double limit of about 1.8D308.
  for (const char* text : {"1E999", "1E39", "-1E39", "1D309"}) {
    EXPECT_EQ(RaisedBy([&] {
                PlaceStringConstant(text);
                ValOfString();
              }),
              (Raised{6, 0x9F01}))
        << text;
    EXPECT_EQ(StringStackDepth(), 0u);
  }
}

TEST_F(StringsTest, TextOfNumbers) {
  Single v;
  const std::pair<Value, const char*> singles[] = {
      {Value(-3), "-3"}, {Value(0.5f), " .5"}, {Value(248), " 248"}, {Value(1) / 3, " .333333"}};
  for (auto [value, text] : singles) {
    // Storing in a Single first rounds the value, so 1/3 shows six digits here; the unrounded
    // quotient further down shows fifteen.
    v = value;
    StrOfSingle(v);
    EXPECT_EQ(TakeString(), text);
  }
  Single ticks;
  const std::pair<int, const char*> countdown[] = {{2999, " 29.99"}, {3000, " 30"}, {1, " .01"}, {0, " 0"}};
  for (auto [n, text] : countdown) {
    ticks = n;
    // The quotient goes to text without being stored in a Single. Rounded to one, 29.99 would be
    // about 29.98999977, and the extra digits would show.
    StrOfValue(ticks / 100);
    EXPECT_EQ(TakeString(), text) << n;
  }
  StrOfValue(Value(1) / 3);
  EXPECT_EQ(TakeString(), " .333333333333333");
  // An intermediate value beyond the double range leaves no fault for the next check.
  Single big(3e38f), x;
  EXPECT_EQ(RaisedBy([&] {
              StrOfValue(big * big * big * big * big * big * big * big * big);  // 2E+343
              TakeString();
              // This addition and store come after the conversion, so a fault it left pending
              // would surface here.
              x = x + 1;
            }),
            std::nullopt);
}

TEST_F(StringsTest, ComparisonIsByUnsignedBytesThenLength) {
  struct Case {
    std::string_view left, right;
    StringOrder order;
  };
  // The first differing byte decides, so "b" is greater than "abc"; length counts only when one
  // text begins the other.
  const Case cases[] = {
      {" ", "", StringOrder::LeftGreater},  {" ", " ", StringOrder::Equal},
      {"", "", StringOrder::Equal},         {"", "a", StringOrder::LeftLess},
      {"ab", "abc", StringOrder::LeftLess}, {"b", "abc", StringOrder::LeftGreater},
      {"\x81", "a", StringOrder::LeftGreater},  // bytes count as unsigned
      {std::string_view("\0", 1), "", StringOrder::LeftGreater},
  };
  for (const Case& c : cases) {
    // The left operand goes first, so the right one is on top when CompareStrings takes both.
    PlaceStringConstant(c.left);
    PlaceStringConstant(c.right);
    EXPECT_EQ(CompareStrings(), c.order) << '"' << c.left << "\" vs \"" << c.right << '"';
    EXPECT_EQ(StringStackDepth(), 0u);
  }
  StringVariable key;
  PlaceStringVariable(key);
  PlaceStringConstant(" ");
  // A variable never assigned compares as empty, and the shorter text is not padded with spaces to
  // match.
  EXPECT_NE(CompareStrings(), StringOrder::Equal);
}

TEST_F(StringsTest, TimeStringComesFromTheHeadlessClockLine) {
  platform::InputScript script;
  platform::InputScriptError error;
  ASSERT_TRUE(platform::ParseInputScript("clock 2026-12-18 07:08:09\n", "clock", script, error));
  auto host = platform::MakeHeadlessPlatform(script);
  // The host is global, so the current one is kept to be put back at the end.
  platform::Platform& previous = platform::Host();
  platform::SetHost(host.get());
  TimeString();
  EXPECT_EQ(TakeString(), "07:08:09");
  // 52 minutes 51 seconds after 07:08:09 is 08:01:00, which carries into both the minutes and the
  // hour.
  host->Sleep(52 * 60 * 1000 + 51 * 1000);  // virtual time moves the clock
  TimeString();
  StringVariable timeText;
  AssignString(timeText);
  EXPECT_EQ(timeText.Get(), "08:01:00");
  // The game's seed: the minutes of the time text.
  Single randomSeed;
  PlaceStringVariable(timeText);
  // Bytes 4 and 5 of "08:01:00" are "01", which reads as 1.
  MidString(4, 2);
  randomSeed = ValOfString();
  EXPECT_EQ(randomSeed.Get(), 1.0f);
  // Must come before `host` is destroyed at the end of the test, or the global would refer to a
  // dead platform.
  platform::SetHost(&previous);
}

}  // namespace
}  // namespace bomp::data
