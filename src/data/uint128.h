// An unsigned 128-bit integer for the software double-extended type: the
// compiler's own where it has one, otherwise (32-bit targets) a pair of
// 64-bit halves with the operations that type uses. Division and remainder
// take a divisor that fits in 64 bits.
#pragma once

#include <cstdint>
#include <type_traits>

namespace bomp::data {

#if defined(__SIZEOF_INT128__)
// Gives the same name to a built-in 128-bit type or to a class of two 64-bit halves, both wrapping
// modulo 2^128. In the class, the compound assignments and the derived comparisons reduce to the
// basic operators, a product starts from MultiplyHalves, and quotient and remainder share the loop
// in Divide. Code that must build with both is limited to the operators the class defines and to
// divisors below 2^64, though the built-in type accepts more.
__extension__ typedef unsigned __int128 UInt128;
#else
class UInt128 {
 public:
  constexpr UInt128(std::uint64_t v = 0) : hi_(0), lo_(v) {}  // NOLINT: converts like a built-in type

  // Keeps the low 64 bits or fewer. bool is excluded so that it uses the conversion below, which
  // tests both halves; by truncation 2^64 would become false.
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  explicit constexpr operator T() const {
    return static_cast<T>(lo_);
  }
  explicit constexpr operator bool() const { return (hi_ | lo_) != 0; }

  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const std::uint64_t lo = a.lo_ + b.lo_;
    // An unsigned sum that wrapped is smaller than either operand, which reveals the carry.
    return UInt128(a.hi_ + b.hi_ + (lo < a.lo_ ? 1 : 0), lo);
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    const std::uint64_t lo = a.lo_ - b.lo_;
    return UInt128(a.hi_ - b.hi_ - (a.lo_ < b.lo_ ? 1 : 0), lo);
  }
  friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
    UInt128 r = MultiplyHalves(a.lo_, b.lo_);
    // The cross products weigh 2^64, so only their low halves matter here; hi times hi weighs
    // 2^128 and drops out.
    r.hi_ += a.hi_ * b.lo_ + a.lo_ * b.hi_;
    return r;
  }
  friend constexpr UInt128 operator/(UInt128 n, UInt128 d) { return Divide(n, d.lo_, false); }
  friend constexpr UInt128 operator%(UInt128 n, UInt128 d) { return Divide(n, d.lo_, true); }
  friend constexpr UInt128 operator&(UInt128 a, UInt128 b) { return UInt128(a.hi_ & b.hi_, a.lo_ & b.lo_); }
  friend constexpr UInt128 operator|(UInt128 a, UInt128 b) { return UInt128(a.hi_ | b.hi_, a.lo_ | b.lo_); }
  friend constexpr UInt128 operator<<(UInt128 a, int n) {
    if (n <= 0) return a;
    if (n >= 128) return UInt128();
    if (n >= 64) return UInt128(a.lo_ << (n - 64), 0);
    // n is 1..63 here. Zero had to return earlier, since shifting a 64-bit half by 64 is
    // undefined.
    return UInt128((a.hi_ << n) | (a.lo_ >> (64 - n)), a.lo_ << n);
  }
  friend constexpr UInt128 operator>>(UInt128 a, int n) {
    if (n <= 0) return a;
    if (n >= 128) return UInt128();
    if (n >= 64) return UInt128(0, a.hi_ >> (n - 64));
    return UInt128(a.hi_ >> n, (a.lo_ >> n) | (a.hi_ << (64 - n)));
  }
  UInt128& operator++() { return *this = *this + 1; }
  UInt128& operator|=(UInt128 b) { return *this = *this | b; }
  UInt128& operator+=(UInt128 b) { return *this = *this + b; }
  UInt128& operator-=(UInt128 b) { return *this = *this - b; }
  UInt128& operator<<=(int n) { return *this = *this << n; }
  UInt128& operator>>=(int n) { return *this = *this >> n; }

  friend constexpr bool operator==(UInt128 a, UInt128 b) { return a.hi_ == b.hi_ && a.lo_ == b.lo_; }
  friend constexpr bool operator<(UInt128 a, UInt128 b) { return a.hi_ != b.hi_ ? a.hi_ < b.hi_ : a.lo_ < b.lo_; }
  friend constexpr bool operator>(UInt128 a, UInt128 b) { return b < a; }
  friend constexpr bool operator<=(UInt128 a, UInt128 b) { return !(b < a); }
  friend constexpr bool operator>=(UInt128 a, UInt128 b) { return !(a < b); }

 private:
  constexpr UInt128(std::uint64_t hi, std::uint64_t lo) : hi_(hi), lo_(lo) {}

  static constexpr UInt128 MultiplyHalves(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Three terms below 2^32 cannot overflow 64 bits; the excess above 32 bits carries into the
    // high half.
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return UInt128(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu));
  }

  // Long division by a 64-bit divisor, one bit at a time.
  static constexpr UInt128 Divide(UInt128 n, std::uint64_t d, bool wantRemainder) {
    UInt128 quotient;
    std::uint64_t remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
      const std::uint64_t next = bit >= 64 ? (n.hi_ >> (bit - 64)) & 1 : (n.lo_ >> bit) & 1;
      // Doubling may push a bit out of 64. The true remainder then exceeds d, and the wrapped
      // subtraction is still right: with d = 2^64-1 and remainder 2^63, a next bit of 0 leaves 0,
      // and 0 - d gives 1.
      const bool carry = (remainder >> 63) != 0;
      remainder = (remainder << 1) | next;
      if (carry || remainder >= d) {
        remainder -= d;
        if (bit >= 64) quotient.hi_ |= std::uint64_t{1} << (bit - 64);
        else quotient.lo_ |= std::uint64_t{1} << bit;
      }
    }
    return wantRemainder ? UInt128(remainder) : quotient;
  }

  std::uint64_t hi_;
  std::uint64_t lo_;
};
#endif

}  // namespace bomp::data
