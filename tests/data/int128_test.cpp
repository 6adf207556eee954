// The 128-bit integers: one table of cases (carries, borrows, products of
// large operands, quotients and remainders, shifts, comparisons, conversions)
// run on the portable types on every build and on the compiler's own types
// where it has them, and the portable types held against the compiler's over
// every pair of a set of awkward operands where both exist.
#include "data/int128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <type_traits>
#include <vector>

namespace bomp::data {
namespace {

// A 128-bit value in a form that belongs to neither integer type, so results of the portable and
// the compiler's types can be compared with each other and with the tables. It carries no sign:
// both halves all ones mean -1 or the largest unsigned value, depending on the type built from it.
struct Halves {
  std::uint64_t high = 0, low = 0;
  bool operator==(const Halves&) const = default;
};

// GoogleTest finds this function by its name and uses it in failure messages. The width applies to
// one number only and is therefore set for each half: {1, 5} prints as
// 0x0000000000000001_0000000000000005.
void PrintTo(const Halves& h, std::ostream* os) {
  *os << std::hex << std::setfill('0') << "0x" << std::setw(16) << h.high << '_' << std::setw(16) << h.low;
}

template <typename T>
T Make(Halves h) {
  // Both halves are unsigned, so the low one widens with zeros. If it were sign-extended, a set
  // top bit there would overwrite the high half with ones. The shift and the OR are those of the
  // type under test, so a fault in them shows in every case.
  return (T(h.high) << 64) | T(h.low);
}

template <typename T>
Halves Split(T x) {
  // Each cast keeps the low 64 bits. A signed right shift fills the top with copies of the sign,
  // and the cast cuts these off again.
  return {static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x)};
}

enum class Op { Add, Subtract, Multiply, Divide, Remainder, ShiftLeft, ShiftRight, Negate };

// Division and the right shift depend on the signedness; the others give the
// same bits either way.
bool SignMatters(Op op) { return op == Op::Divide || op == Op::Remainder || op == Op::ShiftRight; }

// The compiler's signed type overflows with undefined behaviour, where the
// portable one wraps: the operations whose bits do not depend on the sign
// are taken on its unsigned twin.
template <typename T>
struct WrappingOf {
  using type = T;
};
#if defined(__SIZEOF_INT128__)
// Only the compiler's signed type is redirected. The portable types stay themselves, so their own
// wrapping is what gets tested.
template <>
struct WrappingOf<__int128> {
  using type = unsigned __int128;
};
#endif

// The operation, once as a binary operator and once as its assignment form
// (which must agree).
template <typename T>
Halves Apply(Op op, Halves a, Halves b) {
  using Wrapping = typename WrappingOf<T>::type;
  // The unsigned twin maps to itself, so the redirection happens once at most; without this
  // condition the function would call itself for ever. Division, remainder and right shift stay on
  // the signed type because their bits depend on the sign.
  if constexpr (!std::is_same_v<Wrapping, T>) {
    if (!SignMatters(op)) return Apply<Wrapping>(op, a, b);
  }
  const T x = Make<T>(a), y = Make<T>(b);
  // Only the shifts use this count, and it must lie in 0 to 127, since the built-in types leave
  // other counts undefined. For the other operations the truncated value is ignored.
  const int n = static_cast<int>(b.low);
  // Both start from the first operand: one receives the result of the binary operator, the other
  // is changed in place.
  T r = x, compound = x;
  switch (op) {
    case Op::Add: r = x + y, compound += y; break;
    case Op::Subtract: r = x - y, compound -= y; break;
    // Only the low 128 bits of a product remain. For {3, 5} times {7, 11} the low half is 5 * 11 =
    // 55 (0x37), the high half 3 * 11 + 5 * 7 = 68 (0x44), and 3 * 7 falls off the top.
    case Op::Multiply: r = x * y, compound *= y; break;
    // Callers must not pass a zero divisor, nor the most negative value with -1 for the compiler's
    // signed type. Signed quotients truncate toward zero: -7 / 2 is -3, which leaves the remainder
    // -1.
    case Op::Divide: r = x / y, compound /= y; break;
    case Op::Remainder: r = x % y, compound %= y; break;
    case Op::ShiftLeft: r = x << n, compound <<= n; break;
    // A signed value moves in copies of its sign, an unsigned one zeros. All ones shifted right by
    // 127 therefore give 1 when unsigned, while the most negative value gives -1.
    case Op::ShiftRight: r = x >> n, compound >>= n; break;
    // Negation has no assignment form, so subtraction from zero takes its place as the second way.
    // The second operand is not used. The most negative value has no positive counterpart and
    // comes back unchanged.
    case Op::Negate: r = -x, compound = T(0) - x; break;
  }
  // A GoogleTest ASSERT can only stand in a function that returns void, so a mismatch is recorded
  // here and the result is still returned.
  EXPECT_EQ(Split(compound), Split(r)) << "the assignment form";
  return Split(r);
}

// One row of the table, its operands and result given as bits so that it can run on either
// signedness.
struct Case {
  const char* what;
  bool isSigned;  // for division and the right shift
  Op op;
  Halves a, b;    // b.low is the count of a shift
  Halves expected;
};

// The expected values were worked out with arbitrary-precision integers.
const Case kCases[] = {
    {"a carry into the high half", false, Op::Add, {0, 0xFFFFFFFFFFFFFFFF}, {0, 0x1}, {0x1, 0}},
    {"a carry out of both halves", false, Op::Add, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0, 0x1}, {0, 0}},
    {"carries in both halves", false, Op::Add, {0x123456789ABCDEF, 0xFFFFFFFFFFFFFFF0}, {0xFEDCBA9876543210, 0x20}, {0, 0x10}},
    {"a negative and a positive sum", true, Op::Add, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFB}, {0, 0x3}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE}},
    {"a borrow from the high half", false, Op::Subtract, {0x1, 0}, {0, 0x1}, {0, 0xFFFFFFFFFFFFFFFF}},
    {"a borrow past zero", false, Op::Subtract, {0, 0}, {0, 0x1}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}},
    {"a signed difference below zero", true, Op::Subtract, {0x1, 0x3}, {0x2, 0x5}, {0xFFFFFFFFFFFFFFFE, 0xFFFFFFFFFFFFFFFE}},
    {"the largest 64-bit squares", false, Op::Multiply, {0, 0xFFFFFFFFFFFFFFFF}, {0, 0xFFFFFFFFFFFFFFFF}, {0xFFFFFFFFFFFFFFFE, 0x1}},
    {"large operands, the low 128 bits", false, Op::Multiply, {0x123456789ABCDEF, 0xFEDCBA9876543210}, {0, 0xDEADBEEFCAFEBABE}, {0x5C66ED05C6909801, 0xA29BB71B4ABCC7E0}},
    {"both operands over 64 bits", false, Op::Multiply, {0x3, 0x5}, {0x7, 0xB}, {0x44, 0x37}},
    {"minus one squared", true, Op::Multiply, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0, 0x1}},
    {"two 33-bit values of opposite signs", true, Op::Multiply, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFE00000000}, {0, 0x1FFFFFFFF}, {0xFFFFFFFFFFFFFFFC, 0x200000000}},
    {"twice two 33-bit values", true, Op::Multiply, {0, 0x3FFFFFFFE}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFE00000001}, {0xFFFFFFFFFFFFFFF8, 0x7FFFFFFFE}},
    {"a significand quotient", false, Op::Divide, {0x8000000000000000, 0}, {0, 0xC000000000000000}, {0, 0xAAAAAAAAAAAAAAAA}},
    {"its remainder", false, Op::Remainder, {0x8000000000000000, 0}, {0, 0xC000000000000000}, {0, 0x8000000000000000}},
    {"a divisor over 64 bits", false, Op::Divide, {0x123456789, 0xABCDEF}, {0x1, 0x1}, {0, 0x123456788}},
    {"the remainder of a divisor over 64 bits", false, Op::Remainder, {0x123456789, 0xABCDEF}, {0x1, 0x1}, {0, 0xFFFFFFFEDD666667}},
    {"a divisor with the top bit set", false, Op::Divide, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0x8000000000000000, 0x1}, {0, 0x1}},
    {"the remainder of a divisor with the top bit set", false, Op::Remainder, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0x8000000000000000, 0x1}, {0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE}},
    {"a negative quotient truncates toward zero", true, Op::Divide, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFF9}, {0, 0x2}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFD}},
    {"the remainder takes the dividend's sign", true, Op::Remainder, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFF9}, {0, 0x2}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}},
    {"a negative divisor", true, Op::Divide, {0, 0x7}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFD}},
    {"the remainder of a negative divisor", true, Op::Remainder, {0, 0x7}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE}, {0, 0x1}},
    {"two negative operands", true, Op::Divide, {0xFFFFFFFFFFFFFEC0, 0}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFF400}, {0, 0x1AAAAAAAAAAAAAAA}},
    {"the remainder of two negative operands", true, Op::Remainder, {0xFFFFFFFFFFFFFEBF, 0xFFFFFFFFFFFFFFFF}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFF400}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFF7FF}},
    {"no shift", false, Op::ShiftLeft, {0xA, 0xB}, {0, 0}, {0xA, 0xB}},
    {"left by one, across the halves", false, Op::ShiftLeft, {0x1, 0x8000000000000001}, {0, 1}, {0x3, 0x2}},
    {"left by 63", false, Op::ShiftLeft, {0, 0x3}, {0, 63}, {0x1, 0x8000000000000000}},
    {"left by 64", false, Op::ShiftLeft, {0xFF, 0x1234}, {0, 64}, {0x1234, 0}},
    {"left by 65", false, Op::ShiftLeft, {0, 0x8000000000000001}, {0, 65}, {0x2, 0}},
    {"left by 127", false, Op::ShiftLeft, {0, 0x3}, {0, 127}, {0x8000000000000000, 0}},
    {"right by one, across the halves", false, Op::ShiftRight, {0x3, 0}, {0, 1}, {0x1, 0x8000000000000000}},
    {"right by 64", false, Op::ShiftRight, {0x1234, 0xFF}, {0, 64}, {0, 0x1234}},
    {"right by 127", false, Op::ShiftRight, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0, 127}, {0, 0x1}},
    {"a negative right by one", true, Op::ShiftRight, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFD}, {0, 1}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE}},
    {"a negative right by 63", true, Op::ShiftRight, {0xFFFFFFF000000000, 0}, {0, 63}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFE000000000}},
    {"a negative right by 64", true, Op::ShiftRight, {0xFFFFFFF000000000, 0x3039}, {0, 64}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFF000000000}},
    {"a negative right by 100", true, Op::ShiftRight, {0xFFFFC00000000000, 0}, {0, 100}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFC00}},
    {"a negative right by 127", true, Op::ShiftRight, {0x8000000000000000, 0}, {0, 127}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}},
    {"a positive right by 70", true, Op::ShiftRight, {0x4000000000000000, 0x7}, {0, 70}, {0, 0x100000000000000}},
    {"minus one", false, Op::Negate, {0, 0x1}, {0, 0}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}},
    {"minus a value over 64 bits", true, Op::Negate, {0x5, 0x1}, {0, 0}, {0xFFFFFFFFFFFFFFFA, 0xFFFFFFFFFFFFFFFF}},
    {"minus the most negative value", true, Op::Negate, {0x8000000000000000, 0}, {0, 0}, {0x8000000000000000, 0}},
};

template <typename Unsigned, typename Signed>
void ExpectTheTable() {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Where the sign does not matter, a row runs on both types and must give the same bits.
    // Otherwise it runs only on the type it was written for: the bits of -7 divided by 2 give -3
    // when signed, but a huge positive number when unsigned.
    if (!SignMatters(c.op) || !c.isSigned) {
      EXPECT_EQ(Apply<Unsigned>(c.op, c.a, c.b), c.expected);
    }
    if (!SignMatters(c.op) || c.isSigned) {
      EXPECT_EQ(Apply<Signed>(c.op, c.a, c.b), c.expected);
    }
  }
}

TEST(Int128, PortableTypesMeetTheTable) { ExpectTheTable<PortableUInt128, PortableInt128>(); }

#if defined(__SIZEOF_INT128__)
// Running the same rows on the compiler's types also tests the table: a wrong expected value would
// fail here too.
TEST(Int128, CompilerTypesMeetTheTable) { ExpectTheTable<UInt128, Int128>(); }
#else
// In such a build the portable test already covers the types the program uses, so no second run is
// needed.
static_assert(std::is_same_v<UInt128, PortableUInt128> && std::is_same_v<Int128, PortableInt128>,
              "without a 128-bit type of the compiler's the portable types stand in");
#endif

constexpr std::uint64_t kAll = ~std::uint64_t{0};

// a against b as signed and as unsigned numbers: -1, 0 or 1.
struct Comparison {
  // The same bits can order differently by signedness: all ones against zero is -1 against 0 when
  // signed, and the largest value against 0 when unsigned.
  Halves a, b;
  int signedOrder, unsignedOrder;
};
const Comparison kComparisons[] = {
    {{1, 5}, {1, 5}, 0, 0},
    {{0, 0x8000000000000000}, {0, 1}, 1, 1},                  // the low half is unsigned
    {{1, 0}, {0, kAll}, 1, 1},                                // the high half decides
    {{kAll, kAll}, {0, 0}, -1, 1},                            // minus one
    {{0x8000000000000000, 0}, {0x7FFFFFFFFFFFFFFF, kAll}, -1, 1},  // the most negative, the largest
    {{kAll, 0}, {kAll, 1}, -1, -1},                           // two negatives
    {{kAll, 0x8000000000000000}, {kAll, 0x7FFFFFFFFFFFFFFF}, 1, 1},
};

template <typename T>
int Order(T a, T b) {
  // Less-than and greater-than alone decide the order. The other four operators are then held
  // against it, so one that disagrees with them fails even if the order itself is right.
  const int order = a < b ? -1 : (a > b ? 1 : 0);
  EXPECT_EQ(a <= b, order <= 0);
  EXPECT_EQ(a >= b, order >= 0);
  EXPECT_EQ(a == b, order == 0);
  EXPECT_EQ(a != b, order != 0);
  return order;
}

template <typename Unsigned, typename Signed>
void ExpectTheComparisons() {
  for (const Comparison& c : kComparisons) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a.high << '_' << c.a.low << " against " << c.b.high << '_'
                                    << c.b.low);
    EXPECT_EQ(Order(Make<Signed>(c.a), Make<Signed>(c.b)), c.signedOrder);
    // Each pair is also compared with its sides exchanged, which must turn the sign of the order
    // round and leave 0 as it is.
    EXPECT_EQ(Order(Make<Signed>(c.b), Make<Signed>(c.a)), -c.signedOrder);
    EXPECT_EQ(Order(Make<Unsigned>(c.a), Make<Unsigned>(c.b)), c.unsignedOrder);
    EXPECT_EQ(Order(Make<Unsigned>(c.b), Make<Unsigned>(c.a)), -c.unsignedOrder);
  }
}

// Conversions as the built-in types make them, and the mixed comparisons the
// line rasteriser writes.
template <typename Unsigned, typename Signed>
void ExpectTheConversions() {
  EXPECT_EQ(Split(Signed(-1)), (Halves{kAll, kAll}));
  // A negative int is sign-extended across both halves even when the target is unsigned.
  EXPECT_EQ(Split(Unsigned(-1)), (Halves{kAll, kAll}));
  EXPECT_EQ(Split(Signed(std::numeric_limits<std::int64_t>::min())), (Halves{kAll, 0x8000000000000000}));
  EXPECT_EQ(Split(Signed(kAll)), (Halves{0, kAll})) << "an unsigned value is not sign-extended";
  EXPECT_EQ(Split(Unsigned(true)), (Halves{0, 1}));
  EXPECT_EQ(static_cast<std::int64_t>(Make<Signed>({kAll, kAll - 1})), -2);
  // Narrowing keeps the lowest bits: the high half and the leading 1 of 0x123456789 both drop out.
  EXPECT_EQ(static_cast<std::uint32_t>(Make<Unsigned>({1, 0x123456789})), 0x23456789u);
  // The conversion to bool must look at both halves. A mere cut to the low bits would make this
  // value false.
  EXPECT_TRUE(static_cast<bool>(Make<Unsigned>({1, 0})));
  EXPECT_FALSE(static_cast<bool>(Make<Signed>({0, 0})));
  const Signed minusOne = Make<Signed>({kAll, kAll});
  // Plain int operands must convert by themselves, here on the right of a comparison and further
  // down on the left of a product.
  EXPECT_TRUE(minusOne < 0);
  EXPECT_TRUE(minusOne > -2);
  EXPECT_TRUE(minusOne != 0);
  EXPECT_TRUE(2 * minusOne == -2);
  Signed counter = -1;
  // Counting up from -1 carries through both halves to zero, and counting down again borrows
  // through both.
  EXPECT_EQ(Split(++counter), (Halves{0, 0}));
  EXPECT_EQ(Split(--counter), (Halves{kAll, kAll}));
  // Worked through, the high half goes F0, FF, FF, FF. The low half goes 0F, then FF after the OR,
  // 3C after the AND and 3D after the XOR with 1.
  Unsigned bits = Make<Unsigned>({0xF0, 0x0F});
  bits |= Make<Unsigned>({0x0F, 0xF0});
  bits &= Make<Unsigned>({0xFF, 0x3C});
  bits ^= Unsigned(1);
  EXPECT_EQ(Split(bits), (Halves{0xFF, 0x3D}));
  EXPECT_EQ(Split(~Unsigned(0)), (Halves{kAll, kAll}));
}

TEST(Int128, PortableTypesCompareAndConvertAsTheBuiltInOnesDo) {
  ExpectTheComparisons<PortableUInt128, PortableInt128>();
  ExpectTheConversions<PortableUInt128, PortableInt128>();
}

#if defined(__SIZEOF_INT128__)
TEST(Int128, CompilerTypesCompareAndConvertAlike) {
  ExpectTheComparisons<UInt128, Int128>();
  ExpectTheConversions<UInt128, Int128>();
}

// Operands at the edges of the halves and of the sign, and a few of all bits.
std::vector<Halves> AwkwardOperands() {
  std::vector<Halves> values;
  // Five high halves with nine low halves give 45 operands, among them zero, the most negative
  // value and minus one.
  for (std::uint64_t high : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{0x7FFFFFFFFFFFFFFF},
                             std::uint64_t{0x8000000000000000}, kAll}) {
    for (std::uint64_t low : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{0xFFFFFFFF},
                              std::uint64_t{0x100000000}, std::uint64_t{0x7FFFFFFFFFFFFFFF},
                              std::uint64_t{0x8000000000000000}, kAll - 1, kAll}) {
      values.push_back({high, low});
    }
  }
  std::uint64_t state = 0x9E3779B97F4A7C15;  // a fixed splitmix64 stream
  // The state is captured by reference so that each call moves the stream on. Its fixed start
  // makes a failure repeat on the next run.
  auto next = [&state] {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  };
  // The high half loses four more bits in each round, up to 60, so the 16 values range from full
  // width down to little more than 64 bits. Braces evaluate from left to right, which fixes which
  // draw becomes the high half.
  for (int i = 0; i < 16; ++i) values.push_back({next() >> (i * 4), next()});
  return values;
}

TEST(Int128, PortableTypesAgreeWithTheCompilersOverAwkwardOperands) {
  const std::vector<Halves> values = AwkwardOperands();
  // This pair is the one signed division that overflows: the quotient would be 2 to the power 127,
  // one more than the largest signed value.
  const Halves mostNegative{0x8000000000000000, 0}, minusOne{kAll, kAll};
  for (const Halves& a : values) {
    for (const Halves& b : values) {
      SCOPED_TRACE(testing::Message() << std::hex << a.high << '_' << a.low << ", " << b.high << '_' << b.low);
      for (Op op : {Op::Add, Op::Subtract, Op::Multiply, Op::Negate}) {
        ASSERT_EQ(Apply<PortableUInt128>(op, a, b), Apply<UInt128>(op, a, b));
        ASSERT_EQ(Apply<PortableInt128>(op, a, b), Apply<Int128>(op, a, b));
      }
      // Division by zero is undefined for the compiler's types, so there is nothing to compare
      // with.
      if (b != Halves{}) {
        for (Op op : {Op::Divide, Op::Remainder}) {
          ASSERT_EQ(Apply<PortableUInt128>(op, a, b), Apply<UInt128>(op, a, b));
          // Only the signed division leaves the overflowing pair out; as unsigned numbers the same
          // bits divide normally.
          if (a != mostNegative || b != minusOne) {
            ASSERT_EQ(Apply<PortableInt128>(op, a, b), Apply<Int128>(op, a, b));
          }
        }
      }
      // Besides comparing the two orders, each call checks that all six comparison operators of
      // its type agree.
      ASSERT_EQ(Order(Make<PortableUInt128>(a), Make<PortableUInt128>(b)), Order(Make<UInt128>(a), Make<UInt128>(b)));
      ASSERT_EQ(Order(Make<PortableInt128>(a), Make<PortableInt128>(b)), Order(Make<Int128>(a), Make<Int128>(b)));
    }
    // Shifts need no second operand, so they run once for each value, outside the loop over pairs.
    // Every valid count is tried, including 0, 64 and 127; 128 would be undefined for the
    // compiler's types.
    for (std::uint64_t n = 0; n < 128; ++n) {
      SCOPED_TRACE(testing::Message() << std::hex << a.high << '_' << a.low << " shifted by " << std::dec << n);
      for (Op op : {Op::ShiftLeft, Op::ShiftRight}) {
        ASSERT_EQ(Apply<PortableUInt128>(op, a, {0, n}), Apply<UInt128>(op, a, {0, n}));
        ASSERT_EQ(Apply<PortableInt128>(op, a, {0, n}), Apply<Int128>(op, a, {0, n}));
      }
    }
  }
}
#endif

}  // namespace
}  // namespace bomp::data
