// A signed 128-bit integer for the line rasteriser's products of two 33-bit
// values: the compiler's __int128 where it has one, otherwise (32-bit
// targets) a small two's-complement pair of 64-bit halves with the few
// operations the rasteriser uses. Division truncates toward zero, as for the
// built-in types; its divisor must fit in 64 bits.
#pragma once

#include <cstdint>

namespace bomp::screen {

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 WideInt;
#else
class WideInt {
 public:
  constexpr WideInt(std::int64_t v = 0)  // NOLINT: converts like a built-in type
      : hi_(v < 0 ? ~std::uint64_t{0} : 0), lo_(static_cast<std::uint64_t>(v)) {}

  explicit constexpr operator std::int64_t() const { return static_cast<std::int64_t>(lo_); }

  friend constexpr WideInt operator+(WideInt a, WideInt b) {
    WideInt r;
    r.lo_ = a.lo_ + b.lo_;
    r.hi_ = a.hi_ + b.hi_ + (r.lo_ < a.lo_ ? 1 : 0);
    return r;
  }
  friend constexpr WideInt operator-(WideInt a) { return WideInt(~a.hi_, ~a.lo_) + WideInt(1); }
  friend constexpr WideInt operator-(WideInt a, WideInt b) { return a + -b; }
  friend constexpr WideInt operator*(WideInt a, WideInt b) {
    const bool negative = a.Negative() != b.Negative();
    const WideInt x = a.Magnitude(), y = b.Magnitude();
    // The low 128 bits of the product of the magnitudes.
    WideInt r = MultiplyHalves(x.lo_, y.lo_);
    r.hi_ += x.hi_ * y.lo_ + x.lo_ * y.hi_;
    return negative ? -r : r;
  }
  friend constexpr WideInt operator/(WideInt n, WideInt d) { return Divide(n, d, false); }
  friend constexpr WideInt operator%(WideInt n, WideInt d) { return Divide(n, d, true); }
  WideInt& operator++() { return *this = *this + WideInt(1); }
  WideInt& operator--() { return *this = *this - WideInt(1); }

  friend constexpr bool operator==(WideInt a, WideInt b) { return a.hi_ == b.hi_ && a.lo_ == b.lo_; }
  friend constexpr bool operator<(WideInt a, WideInt b) {
    const auto ah = static_cast<std::int64_t>(a.hi_), bh = static_cast<std::int64_t>(b.hi_);
    return ah != bh ? ah < bh : a.lo_ < b.lo_;
  }
  friend constexpr bool operator>(WideInt a, WideInt b) { return b < a; }
  friend constexpr bool operator<=(WideInt a, WideInt b) { return !(b < a); }
  friend constexpr bool operator>=(WideInt a, WideInt b) { return !(a < b); }

 private:
  constexpr WideInt(std::uint64_t hi, std::uint64_t lo) : hi_(hi), lo_(lo) {}
  constexpr bool Negative() const { return (hi_ >> 63) != 0; }
  constexpr WideInt Magnitude() const { return Negative() ? -*this : *this; }

  static constexpr WideInt MultiplyHalves(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return WideInt(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                   (middle << 32) | (p00 & 0xFFFFFFFFu));
  }

  // Long division of the magnitudes, one bit at a time.
  static constexpr WideInt Divide(WideInt n, WideInt d, bool wantRemainder) {
    const WideInt x = n.Magnitude();
    const std::uint64_t y = d.Magnitude().lo_;
    WideInt quotient(0, 0);
    std::uint64_t remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
      const std::uint64_t next = bit >= 64 ? (x.hi_ >> (bit - 64)) & 1 : (x.lo_ >> bit) & 1;
      const bool carry = (remainder >> 63) != 0;
      remainder = (remainder << 1) | next;
      if (carry || remainder >= y) {
        remainder -= y;
        if (bit >= 64) quotient.hi_ |= std::uint64_t{1} << (bit - 64);
        else quotient.lo_ |= std::uint64_t{1} << bit;
      }
    }
    if (wantRemainder) {
      const WideInt r(0, remainder);
      return n.Negative() ? -r : r;
    }
    return n.Negative() != d.Negative() ? -quotient : quotient;
  }

  std::uint64_t hi_;
  std::uint64_t lo_;
};
#endif

}  // namespace bomp::screen
