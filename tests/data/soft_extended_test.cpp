// The software extended type against the x87 itself: the same operands
// through both, results compared bit for bit and the status flags compared
// exactly. Runs where the hardware has the 80-bit format.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/float_barrier.h"
#include "data/soft_extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

namespace bomp::data {
namespace {

using detail::Opaque;
using detail::Settle;

// Puts the same operands through the software type and the x87, and demands equal bits and, where
// flags are read, equal flags. Operands come from a fixed list of edge values and from a seeded
// generator, and ForPairs combines them for the two-operand checks. A check clears the status
// word, runs the hardware operation, reads the status and only then calls the software function
// with flags of its own. Mismatches collect in Differences, which fails a test once at its end.
// Binary128 and the powers of ten are held against the compiler and the C library instead.
constexpr unsigned kFlagMask = kSoftInvalid | kSoftDivideByZero | kSoftOverflow | kSoftUnderflow | kSoftInexact;

// The x87 status word's exception bits (denormal-operand left out).
void ClearStatus() { asm volatile("fnclex" ::: "memory"); }
// The mask drops the condition codes and the stack top that share the status word. The bits are
// returned where the hardware has them, so the kSoft constants must use the same positions for the
// comparisons to work.
unsigned Status() {
  std::uint16_t word;
  asm volatile("fnstsw %0" : "=m"(word) : : "memory");
  return word & kFlagMask;
}

// Only ten bytes of a long double carry the value and the rest is padding. The copy relies on
// SoftExtended starting with the significand, followed directly by the sign and exponent.
long double ToHardware(SoftExtended x) {
  long double h = 0.0L;
  std::memcpy(&h, &x, 10);
  return h;
}
// Picks the two fields out of the ten value bytes, so the padding never reaches a comparison.
SoftExtended FromHardware(long double h) {
  SoftExtended x;
  std::memcpy(&x.significand, &h, 8);
  std::memcpy(&x.signExponent, reinterpret_cast<const char*>(&h) + 8, 2);
  return x;
}

// Sign and exponent come first, then the significand: 1 reads 3fff:8000000000000000.
std::string Hex(SoftExtended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.signExponent,
                static_cast<unsigned long long>(x.significand));
  return text;
}
// Takes types of up to eight bytes. A narrower value lands in the low bytes of the zeroed word, so
// the float 1 reads 3f800000.
template <typename T>
std::string HexBits(T v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(bits));
  return text;
}

// The exponent is biased by 16383 and the significand includes its integer bit, so 1 is X(false,
// 16383, 0x8000000000000000).
SoftExtended X(bool negative, unsigned biased, std::uint64_t significand) {
  return SoftExtended::FromParts(negative, biased, significand);
}
SoftExtended FromLong(long double v) { return FromHardware(v); }

// Operands that sit on the edges: zeros, subnormals, pseudo-denormals, the
// normal and finite limits, infinities, NaNs, the limits of double, float and
// the integers, and halfway points of the narrower formats.
std::vector<SoftExtended> BoundaryOperands() {
  std::vector<SoftExtended> v;
  // "top" is the explicit integer bit of the significand alone, and "all" has all 64 bits set.
  const std::uint64_t top = 0x8000000000000000ull, all = ~0ull;
  for (bool s : {false, true}) {
    v.push_back(X(s, 0, 0));
    v.push_back(X(s, 0, 1));
    v.push_back(X(s, 0, 3));
    v.push_back(X(s, 0, all >> 1));
    v.push_back(X(s, 0, top >> 1));
    v.push_back(X(s, 0, top));                                 // pseudo-denormals
    v.push_back(X(s, 0, top | 1));
    v.push_back(X(s, 0, all));
    v.push_back(X(s, 1, top));
    v.push_back(X(s, 1, top | 1));
    v.push_back(X(s, 2, top));
    v.push_back(X(s, 0x7FFE, all));
    v.push_back(X(s, 0x7FFE, all - 1));
    v.push_back(X(s, 0x7FFE, top));
    v.push_back(X(s, 0x7FFD, all));
    v.push_back(X(s, 0x7FFF, top));                            // infinity
    v.push_back(X(s, 0x7FFF, top | (top >> 1)));               // quiet NaN
    v.push_back(X(s, 0x7FFF, top | (top >> 1) | 0x1234567));  // quiet NaN, payload
    v.push_back(X(s, 0x7FFF, top | 1));                        // signalling NaN
    v.push_back(X(s, 0x7FFF, top | (top >> 2)));               // signalling NaN
    v.push_back(X(s, 0x7FFF, 0));                              // pseudo-infinity
    v.push_back(X(s, 0x7FFF, top >> 1));                       // pseudo-NaN
    v.push_back(X(s, 0x4000, top >> 1));                       // unnormal
    v.push_back(X(s, 0x0001, 0));                              // unnormal zero
    v.push_back(X(s, 16383, top));                             // 1
    v.push_back(X(s, 16383, top | 1));                         // 1 + ulp
    v.push_back(X(s, 16382, all));                             // 1 - ulp/2
    v.push_back(X(s, 16382, top));                             // 0.5
    v.push_back(X(s, 16383, all));                             // 2 - ulp
    const long double values[] = {
        3.0L, 10.0L, 0.1L, 1.0L / 3.0L, 100.0L, 2.5L, 1.5L, 0.49999997L, 10.5L, 230.5L,
        32767.0L, 32767.4L, 32767.5L, 32768.0L, -32768.5L, 2147483647.0L, 2147483647.5L,
        2147483648.0L, 2147483648.5L, 9223372036854775807.0L, 9223372036854775808.0L,
        18446744073709551616.0L, 3e38f, 1e39L, 1e-4000L,
        static_cast<long double>(FLT_MAX), static_cast<long double>(FLT_MIN),
        static_cast<long double>(FLT_TRUE_MIN), static_cast<long double>(DBL_MAX),
        static_cast<long double>(DBL_MIN), static_cast<long double>(DBL_TRUE_MIN),
        LDBL_EPSILON, 8388608.0L, 16777216.0L, 16777217.0L, 9007199254740993.0L};
    for (long double value : values) v.push_back(FromLong(s ? -value : value));
    // Double and float rounding: ties, just below and just above them,
    // at 1, at the top of the range and in the subnormal range.
    struct Narrow {
      unsigned biased;     // of the value to be rounded
      int fractionBits;    // of the narrow format
    };
    // The exponents step from 1 to the narrow format's largest, to its smallest normal, and down
    // through its subnormals to half the smallest one: for double these are 0, 1023, -1022 and
    // finally -1075.
    for (Narrow n : {Narrow{16383, 52}, Narrow{16383 + 1023, 52}, Narrow{16383 - 1022, 52}, Narrow{16383 - 1023, 52},
                     Narrow{16383 - 1040, 52}, Narrow{16383 - 1074, 52}, Narrow{16383 - 1075, 52},
                     Narrow{16383, 23}, Narrow{16383 + 127, 23}, Narrow{16383 - 126, 23}, Narrow{16383 - 127, 23},
                     Narrow{16383 - 140, 23}, Narrow{16383 - 149, 23}, Narrow{16383 - 150, 23}}) {
      // The bit worth half a unit in the narrow format's last place. A double keeps bits 63 to 11,
      // so with 52 fraction bits this is bit 10, or 0x400.
      const std::uint64_t half = top >> (n.fractionBits + 1);
      // The three bases end in an even bit, in all ones and in an odd bit. A tie stays down on the
      // first and goes up on the other two, and on the all-ones base the carry runs into the
      // exponent.
      for (std::uint64_t base : {top, all & ~((half << 1) - 1), top | (half << 1)}) {
        v.push_back(X(s, n.biased, base | half));
        v.push_back(X(s, n.biased, (base | half) + 1));
        v.push_back(X(s, n.biased, (base | half) - 1));
        v.push_back(X(s, n.biased, base));
      }
    }
  }
  return v;
}

// Random operands of several kinds: any bit pattern of the format, widened
// floats and doubles (the game's variables and its double class), small
// integers, and values at the ends of the exponent range.
class Operands {
 public:
  // The tests pass fixed seeds, so a difference shows up again with the same operands on the next
  // run.
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  SoftExtended Any() {
    switch (random_() % 8) {
      case 0: return Raw(Uniform(0, 0x7FFF));
      case 1: return Raw(Uniform(16383 - 40, 16383 + 40));
      case 2: return Raw(Uniform(0, 80));
      case 3: return Raw(Uniform(0x7FFF - 80, 0x7FFF));
      case 4: {
        // Any 32 bits are taken as a float, so infinities, subnormals and both kinds of NaN occur
        // as well.
        float f;
        auto bits = static_cast<std::uint32_t>(random_());
        std::memcpy(&f, &bits, 4);
        return FromLong(static_cast<long double>(Opaque(f)));
      }
      case 5: {
        double d;
        std::uint64_t bits = random_();
        std::memcpy(&d, &bits, 8);
        return FromLong(static_cast<long double>(Opaque(d)));
      }
      case 6: return FromLong(static_cast<long double>(static_cast<int>(Uniform(0, 20000)) - 10000));
      default: return Raw(Uniform(16383 - 200, 16383 + 200), true);
    }
  }

  // An operand whose exponent is that of `x` moved by a little, for sums that
  // cancel and for products and quotients near the limits.
  SoftExtended Near(SoftExtended x) {
    // The shift runs from -70 to 70, beyond the 64 bits of the significand, so some operands are
    // too small to overlap the other at all.
    int biased = static_cast<int>(x.BiasedExponent()) + static_cast<int>(Uniform(0, 140)) - 70;
    if (biased < 0) biased = 0;
    if (biased > 0x7FFE) biased = 0x7FFE;
    SoftExtended y = Raw(static_cast<unsigned>(biased), random_() % 2 == 0);
    // Sharing all but the last bits of x makes a subtraction at equal exponents cancel nearly
    // everything.
    if (random_() % 4 == 0) y.significand = x.significand ^ (random_() % 2 ? 0xFFull : 1ull);
    // The significand may have come from x, whose integer bit need not suit this exponent. The bit
    // is set to match, since the invalid encodings are left to the boundary list.
    if (y.BiasedExponent() == 0) {
      y.significand &= ~0x8000000000000000ull;
    } else {
      y.significand |= 0x8000000000000000ull;
    }
    return y;
  }

  // An operand whose exponent added to (or taken from) that of `x` lands
  // near the underflow or overflow threshold.
  SoftExtended Extreme(SoftExtended x, bool quotient) {
    int ex = static_cast<int>(x.BiasedExponent()) - 16383;
    // Aims either at the largest exponent or at the smallest normal one and up to 70 below it,
    // which passes through the 63 subnormal bits to results too small to be kept.
    int target = random_() % 2 ? 16383 : -16382 - static_cast<int>(Uniform(0, 70));
    target += static_cast<int>(Uniform(0, 6)) - 3;
    // Exponents add in a product and subtract in a quotient. For x = 1 and a target of 16383, the
    // factor gets exponent 16383, and the divisor gets -16383, which is biased 0.
    int eb = quotient ? ex - target : target - ex;
    int biased = eb + 16383;
    // An exponent that cannot be represented is pulled to the nearest finite one, so the pair may
    // miss its target but stays usable.
    if (biased < 0) biased = 0;
    if (biased > 0x7FFE) biased = 0x7FFE;
    return Raw(static_cast<unsigned>(biased), true);
  }

  std::uint64_t Bits() { return random_(); }
  std::uint64_t Uniform(std::uint64_t low, std::uint64_t high) {
    // Both ends are included. The range must not span all 64 bits, because high - low + 1 would
    // then wrap to 0 and the remainder would divide by it.
    return low + random_() % (high - low + 1);
  }

 private:
  SoftExtended Raw(unsigned biased, bool finite = false) {
    std::uint64_t significand = random_();
    // Sparse significands make ties and exact results common.
    if (random_() % 4 == 0) significand &= ~((1ull << Uniform(1, 62)) - 1);
    // Exponent 0x7FFF is kept for infinities and NaNs, so a finite operand moves down to the
    // largest ordinary exponent.
    if (biased == 0x7FFF && finite) biased = 0x7FFE;
    if (biased == 0) {
      significand &= ~0x8000000000000000ull;  // a subnormal (no pseudo-denormals)
    } else {
      significand |= 0x8000000000000000ull;
    }
    // A random significand here is practically sure to be a NaN, so half of these are made
    // infinities on purpose.
    if (biased == 0x7FFF && random_() % 2) significand = 0x8000000000000000ull;  // infinity
    return X(random_() % 2, biased, significand);
  }

  std::mt19937_64 random_;
};

// Compares one result; keeps the first few differences for the report.
class Differences {
 public:
  // `describe` gives the text of a difference; it runs only for one.
  template <typename Describe>
  void Check(bool same, Describe&& describe) {
    ++checked_;
    if (same) return;
    // Twelve examples are kept for the report, while the count goes on for the rest.
    if (shown_.size() < 12) shown_.push_back(describe());
    ++count_;
  }
  // Nothing fails until this is called, so a test has to end with it. The second check catches a
  // loop that compared nothing, which would otherwise pass with no differences.
  void Expect(const char* name) {
    std::string all;
    for (const auto& s : shown_) all += "\n  " + s;
    EXPECT_EQ(count_, 0u) << name << ": " << count_ << " of " << checked_ << " differ" << all;
    EXPECT_GT(checked_, 0u);
  }

 private:
  std::size_t checked_ = 0, count_ = 0;
  std::vector<std::string> shown_;
};

// The order matters: the values index the operator signs in CheckBinary's report.
enum class Op { Add, Subtract, Multiply, Divide };

void CheckBinary(Op op, SoftExtended a, SoftExtended b, Differences& diff) {
  long double ha = ToHardware(a), hb = ToHardware(b), hr;
  // The flags are sticky, so whatever earlier work left in the status word has to go before the
  // one operation under test.
  ClearStatus();
  switch (op) {
    case Op::Add: hr = Opaque(ha) + Opaque(hb); break;
    case Op::Subtract: hr = Opaque(ha) - Opaque(hb); break;
    case Op::Multiply: hr = Opaque(ha) * Opaque(hb); break;
    default: hr = Opaque(ha) / Opaque(hb); break;
  }
  // The result has to be finished before the status is read, or its flags would be missed.
  Settle(hr);
  unsigned hardFlags = Status();
  unsigned softFlags = 0;
  SoftExtended sr = op == Op::Add        ? SoftAdd(a, b, softFlags)
                    : op == Op::Subtract ? SoftSubtract(a, b, softFlags)
                    : op == Op::Multiply ? SoftMultiply(a, b, softFlags)
                                         : SoftDivide(a, b, softFlags);
  SoftExtended expected = FromHardware(hr);
  // Comparing bits instead of values tells -0 from 0 and one NaN from another, which == cannot do.
  diff.Check(SameBits(sr, expected) && softFlags == hardFlags, [&] {
    static const char* kNames[] = {"+", "-", "*", "/"};
    return Hex(a) + " " + kNames[static_cast<int>(op)] + " " + Hex(b) + ": hardware " + Hex(expected) +
           " flags " + std::to_string(hardFlags) + ", soft " + Hex(sr) + " flags " + std::to_string(softFlags);
  });
}

void CheckCompare(SoftExtended a, SoftExtended b, Differences& diff) {
  long double ha = ToHardware(a), hb = ToHardware(b);
  ClearStatus();
  // "<" raises the invalid flag for any NaN and "==" only for a signalling one. The two are
  // therefore measured separately, each against its own software function.
  bool less = Opaque(ha) < Opaque(hb);
  // The empty assembly claims to use the result, which makes the compiler finish the comparison
  // before the status is read.
  asm volatile("" : "+r"(less) : : "memory");
  unsigned lessFlags = Status();
  ClearStatus();
  bool equal = Opaque(ha) == Opaque(hb);
  asm volatile("" : "+r"(equal) : : "memory");
  unsigned equalFlags = Status();

  unsigned softLessFlags = 0, softEqualFlags = 0;
  // Greater and unordered both count as "not less" here, as they do for the operator.
  bool softLess = SoftCompareOrdered(a, b, softLessFlags) == SoftOrder::Less;
  bool softEqual = SoftCompareQuiet(a, b, softEqualFlags) == SoftOrder::Equal;
  bool same = less == softLess && equal == softEqual && lessFlags == softLessFlags &&
              equalFlags == softEqualFlags;
  diff.Check(same, [&] {
    return Hex(a) + " vs " + Hex(b) + ": hardware <" + std::to_string(less) + "/" +
                 std::to_string(lessFlags) + " ==" + std::to_string(equal) + "/" +
                 std::to_string(equalFlags) + ", soft <" + std::to_string(softLess) + "/" +
                 std::to_string(softLessFlags) + " ==" + std::to_string(softEqual) + "/" +
                 std::to_string(softEqualFlags);
  });
}

// Every conversion and rounding of one operand.
void CheckUnary(SoftExtended a, Differences& diff) {
  long double ha = ToHardware(a);
  auto report = [&](const char* what, const std::string& hard, unsigned hf, const std::string& soft,
                    unsigned sf) -> std::string {
    return std::string(what) + " " + Hex(a) + ": hardware " + hard + " flags " + std::to_string(hf) +
           ", soft " + soft + " flags " + std::to_string(sf);
  };
  // A conversion to a narrower type T: the hardware's cast against `soft`.
  auto conversion = [&]<typename T>(const char* what, T (*soft)(SoftExtended, unsigned&)) {
    // T comes from the return type of the software function, so the same type drives the hardware
    // cast, the size compared and the report.
    ClearStatus();
    T hr = static_cast<T>(Opaque(ha));
    Settle(hr);
    unsigned hf = Status(), sf = 0;
    T sr = soft(a, sf);
    // Compared as bytes, so that equal NaNs match and zeros of different sign do not.
    diff.Check(std::memcmp(&hr, &sr, sizeof(T)) == 0 && hf == sf,
               [&] { return report(what, HexBits(hr), hf, HexBits(sr), sf); });
  };
  conversion("float", SoftToFloat);
  conversion("double", SoftToDouble);
  conversion("int32", SoftToInt32);
  conversion("int64", SoftToInt64);
  for (bool down : {true, false}) {
    ClearStatus();
    long double hr = down ? std::floor(Opaque(ha)) : std::trunc(Opaque(ha));
    Settle(hr);
    unsigned hf = Status(), sf = 0;
    SoftExtended sr = down ? SoftFloor(a, sf) : SoftTrunc(a, sf);
    diff.Check(SameBits(sr, FromHardware(hr)) && hf == sf,
               [&] { return report(down ? "floor" : "trunc", Hex(FromHardware(hr)), hf, Hex(sr), sf); });
  }
  {
    long double hn = -Opaque(ha), habs = std::fabs(Opaque(ha));
    Settle(hn);
    Settle(habs);
    // Only the bits are compared for the sign operations; the zeros in the report are not measured
    // flags.
    diff.Check(SameBits(SoftNegate(a), FromHardware(hn)) && SameBits(SoftAbs(a), FromHardware(habs)),
               [&] { return report("sign", Hex(FromHardware(hn)), 0, Hex(SoftNegate(a)), 0); });
  }
}

// One 64-bit pattern serves as a double, as a signed and an unsigned integer and, in its low half,
// as a float.
void CheckWidening(std::uint64_t bits, Differences& diff) {
  float f;
  auto fbits = static_cast<std::uint32_t>(bits);
  std::memcpy(&f, &fbits, 4);
  double d;
  std::memcpy(&d, &bits, 8);
  const auto n = static_cast<std::int64_t>(bits);
  // Bits 7 to 38 give an integer that differs from the float's pattern: 0x80000000 becomes
  // 16777216.
  const auto n32 = static_cast<std::int32_t>(bits >> 7);

  ClearStatus();
  long double hf = static_cast<long double>(Opaque(f));
  Settle(hf);
  unsigned hff = Status(), sff = 0;
  // Each float fits the wider format exactly, so of the compared flags only invalid can appear,
  // and that for a signalling NaN.
  SoftExtended sf = SoftFromFloat(f, sff);
  diff.Check(SameBits(sf, FromHardware(hf)) && hff == sff,
             [&] {
               return "from float " + HexBits(f) + ": hardware " + Hex(FromHardware(hf)) + " flags " +
                      std::to_string(hff) + ", soft " + Hex(sf) + " flags " + std::to_string(sff);
             });

  ClearStatus();
  long double hd = static_cast<long double>(Opaque(d));
  Settle(hd);
  unsigned hdf = Status(), sdf = 0;
  SoftExtended sd = SoftFromDouble(d, sdf);
  diff.Check(SameBits(sd, FromHardware(hd)) && hdf == sdf,
             [&] {
               return "from double " + HexBits(d) + ": hardware " + Hex(FromHardware(hd)) + " flags " +
                      std::to_string(hdf) + ", soft " + Hex(sd) + " flags " + std::to_string(sdf);
             });

  long double hn = static_cast<long double>(Opaque(n));
  long double hu = static_cast<long double>(Opaque(bits));
  long double h32 = static_cast<long double>(Opaque(n32));
  Settle(hn);
  Settle(hu);
  Settle(h32);
  // A 64-bit significand holds any of these integers exactly, so there is no rounding to flag and
  // only the bits are compared.
  diff.Check(SameBits(SoftFromInt64(n), FromHardware(hn)) && SameBits(SoftFromUint64(bits), FromHardware(hu)) &&
                 SameBits(SoftFromInt64(n32), FromHardware(h32)),
             [&] { return "from integer " + std::to_string(n); });
}

// Operands: every pair of boundary values, then random pairs of each kind.
template <typename CheckPair>
void ForPairs(std::uint64_t seed, int randomPairs, CheckPair&& check) {
  const auto boundary = BoundaryOperands();
  // Pairs come in both orders and include each value with itself, which matters for subtraction,
  // division and the choice between two NaNs.
  for (SoftExtended a : boundary)
    for (SoftExtended b : boundary) check(a, b);
  Operands random(seed);
  for (int i = 0; i < randomPairs; ++i) {
    SoftExtended a = random.Any();
    // The kinds take turns whatever the operation is, so additions also meet operands chosen for
    // products and quotients.
    switch (i % 4) {
      case 0: check(a, random.Any()); break;
      case 1: check(a, random.Near(a)); break;
      case 2: check(a, random.Extreme(a, false)); break;
      default: check(a, random.Extreme(a, true)); break;
    }
    // Now and then an ordinary random operand meets an edge value, a mix that neither the boundary
    // pairs nor the generator alone would give.
    if (i % 16 == 0) check(a, boundary[random.Uniform(0, boundary.size() - 1)]);
  }
}

constexpr int kRandomPairs = 1'000'000;

TEST(SoftExtendedTest, AdditionMatchesTheHardware) {
  Differences diff;
  ForPairs(1, kRandomPairs, [&](SoftExtended a, SoftExtended b) { CheckBinary(Op::Add, a, b, diff); });
  diff.Expect("addition");
}

TEST(SoftExtendedTest, SubtractionMatchesTheHardware) {
  Differences diff;
  ForPairs(2, kRandomPairs, [&](SoftExtended a, SoftExtended b) { CheckBinary(Op::Subtract, a, b, diff); });
  diff.Expect("subtraction");
}

TEST(SoftExtendedTest, MultiplicationMatchesTheHardware) {
  Differences diff;
  ForPairs(3, kRandomPairs, [&](SoftExtended a, SoftExtended b) { CheckBinary(Op::Multiply, a, b, diff); });
  diff.Expect("multiplication");
}

TEST(SoftExtendedTest, DivisionMatchesTheHardware) {
  Differences diff;
  ForPairs(4, kRandomPairs, [&](SoftExtended a, SoftExtended b) { CheckBinary(Op::Divide, a, b, diff); });
  diff.Expect("division");
}

TEST(SoftExtendedTest, ComparisonsMatchTheHardware) {
  Differences diff;
  ForPairs(5, kRandomPairs / 2, [&](SoftExtended a, SoftExtended b) {
    CheckCompare(a, b, diff);
    // Random pairs are seldom equal, so each value is also held against itself: a number must
    // equal itself and a NaN must not.
    CheckCompare(a, a, diff);
  });
  diff.Expect("comparison");
}

TEST(SoftExtendedTest, NarrowingAndRoundingMatchTheHardware) {
  Differences diff;
  for (SoftExtended a : BoundaryOperands()) CheckUnary(a, diff);
  Operands random(6);
  for (int i = 0; i < kRandomPairs; ++i) {
    SoftExtended a = random.Any();
    CheckUnary(a, diff);
    // The results of the arithmetic as the layer narrows them: rounded twice.
    unsigned ignored = 0;
    // A product usually fills the whole significand, which widened floats and doubles do not, so
    // narrowing has real bits to round away. The product's own flags are left to the
    // multiplication test.
    CheckUnary(SoftMultiply(a, random.Near(a), ignored), diff);
  }
  diff.Expect("narrowing and rounding");
}

TEST(SoftExtendedTest, WideningMatchesTheHardware) {
  Differences diff;
  Operands random(7);
  for (int i = 0; i < kRandomPairs; ++i) CheckWidening(random.Bits(), diff);
  // The shorter patterns are aimed at the float in the low half and the longer ones at the double:
  // 0x7F800000 is a float infinity and 0x7F800001 a signalling NaN.
  for (std::uint64_t bits : {0ull, 0x80000000ull, 0x7F800000ull, 0xFF800000ull, 0x7FC00000ull,
                             0x7F800001ull, 0x7FA00000ull, 0x00000001ull, 0x007FFFFFull,
                             0x7FF0000000000000ull, 0x7FF0000000000001ull, 0x7FF8000000000000ull,
                             0x7FF4000000000000ull, 0x8000000000000000ull, 0x0000000000000001ull,
                             0x000FFFFFFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull})
    CheckWidening(bits, diff);
  diff.Expect("widening");
}

// The binary128 encoding (WebAssembly's long double) against the compiler's
// own conversions between long double and __float128.
__extension__ typedef __float128 Quad;

TEST(SoftExtendedTest, Binary128EncodingMatchesTheCompilers) {
  Differences diff;
  Operands random(8);
  auto bitsOf = [](Quad q) {
    Binary128 bits;
    std::memcpy(&bits, &q, sizeof bits);
    return bits;
  };
  auto quadOf = [](Binary128 bits) {
    Quad q;
    std::memcpy(&q, &bits, sizeof q);
    return q;
  };
  for (int i = 0; i < 200'000; ++i) {
    SoftExtended a = random.Any();
    if (a.IsNaN()) continue;  // the compiler quiets a NaN; it moves bit for bit here
    Binary128 expected = bitsOf(static_cast<Quad>(ToHardware(a)));
    Binary128 soft = SoftToBinary128(a);
    // Binary128 has room for the whole 64-bit significand, so the way out is exact and the way
    // back must return the same bits.
    diff.Check(soft.low == expected.low && soft.high == expected.high && SameBits(SoftFromBinary128(soft), a),
               [&] { return "to binary128 " + Hex(a); });
    // The same with bits beyond the 64-bit significand: rounded back once,
    // ties included.
    Binary128 noisy = expected;
    // Extra fraction bits would turn an infinity into a NaN, so only finite values get them.
    if (a.IsFinite()) {
      // Binary128 has 112 fraction bits and the extended format 63, which leaves 49 below the last
      // bit that is kept.
      const std::uint64_t low49 = (std::uint64_t{1} << 49) - 1;
      // Bit 48 alone is exactly half of the last kept bit, so one round in three is a tie; the
      // others take random bits.
      std::uint64_t extra = i % 3 == 0 ? std::uint64_t{1} << 48 : random.Bits() & low49;
      noisy.low = (noisy.low & ~low49) | extra;
    }
    SoftExtended hardware = FromHardware(static_cast<long double>(quadOf(noisy)));
    SoftExtended back = SoftFromBinary128(noisy);
    diff.Check(SameBits(back, hardware), [&] {
      return "from binary128 of " + Hex(a) + ": compiler " + Hex(hardware) + ", soft " + Hex(back);
    });
  }
  diff.Expect("binary128");
}

// The compiler's conversion drops a pseudo-denormal's integer bit (a zero for
// 2^-16382); the encoding keeps its value, the smallest normal's.
TEST(SoftExtendedTest, APseudoDenormalMovesToBinary128AsItsValue) {
  for (bool negative : {false, true}) {
    for (std::uint64_t significand : {0x8000000000000000ull, 0x8000000000000001ull, ~0ull}) {
      // Exponent fields 0 and 1 both stand for 2^-16382, so the same significand has the same
      // value under either.
      SoftExtended pseudo = X(negative, 0, significand), normal = X(negative, 1, significand);
      Binary128 expected;
      const Quad quad = static_cast<Quad>(ToHardware(normal));
      std::memcpy(&expected, &quad, sizeof expected);
      Binary128 soft = SoftToBinary128(pseudo);
      EXPECT_TRUE(soft.low == expected.low && soft.high == expected.high) << Hex(pseudo);
      // The value returns in its normal encoding with exponent field 1, so this round trip keeps
      // the value and not the original bits.
      EXPECT_TRUE(SameBits(SoftFromBinary128(soft), normal)) << Hex(pseudo);
    }
  }
}

// Against the C library's reading of "1e<n>", which is correctly rounded.
TEST(SoftExtendedTest, PowersOfTenAreCorrectlyRounded) {
  // Tries each power below 600, then every 97th. The largest power of ten the format can hold is
  // 10^4932.
  for (int n = 0; n < 4933; n += n < 600 ? 1 : 97) {
    unsigned flags = 0;
    long double library = std::strtold(("1e" + std::to_string(n)).c_str(), nullptr);
    SoftExtended soft = SoftPowerOfTen(n, flags);
    ASSERT_TRUE(SameBits(soft, FromHardware(library)))
        << "10^" << n << ": library " << Hex(FromHardware(library)) << ", soft " << Hex(soft);
    // 10^n is 5^n shifted by n bits. 5^27 needs 63 bits and fits the significand, while 5^28 needs
    // 66, so results are inexact from 28 on.
    EXPECT_EQ(flags, n > 27 ? kSoftInexact : 0u) << n;
  }
}

}  // namespace
}  // namespace bomp::data

#endif
