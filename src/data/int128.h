// 128-bit integers, unsigned (`UInt128`, the significands of the software
// double-extended type) and signed (`Int128`, the line rasteriser's products
// of two 33-bit values): the compiler's own types where it has them,
// otherwise (32-bit targets) `PortableUInt128` and `PortableInt128`, a pair of
// 64-bit halves in two's complement. The portable types are always compiled,
// so that the tests hold them against the compiler's where both exist.
//
// They behave as the built-in types do: arithmetic wraps modulo 2^128,
// division truncates toward zero, the remainder takes the dividend's sign, a
// signed right shift copies the sign bit. As for the built-in types, the
// divisor is not zero, a shift count lies in 0..127, and the signed quotient
// of the most negative value by -1 is left undefined.
#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>

namespace bomp::data {

template <bool Signed>
class PortableInteger128 {
  using Half = std::uint64_t;
  using High = std::conditional_t<Signed, std::int64_t, std::uint64_t>;  // the high half, as the sign reads it

 public:
  constexpr PortableInteger128() : hi_(0), lo_(0) {}
  // From any integer, as the built-in types convert: a negative one is
  // sign-extended.
  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  constexpr PortableInteger128(T v) : hi_(0), lo_(static_cast<Half>(v)) {  // NOLINT: converts implicitly
    if constexpr (std::is_signed_v<T>) {
      if (v < 0) hi_ = ~Half{0};
    }
  }

  // To a narrower integer: the low bits, as for the built-in types.
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  explicit constexpr operator T() const {
    return static_cast<T>(lo_);
  }
  explicit constexpr operator bool() const { return (hi_ | lo_) != 0; }

  friend constexpr PortableInteger128 operator+(PortableInteger128 a, PortableInteger128 b) {
    const Half lo = a.lo_ + b.lo_;
    return FromHalves(a.hi_ + b.hi_ + (lo < a.lo_ ? 1 : 0), lo);
  }
  friend constexpr PortableInteger128 operator-(PortableInteger128 a, PortableInteger128 b) {
    return FromHalves(a.hi_ - b.hi_ - (a.lo_ < b.lo_ ? 1 : 0), a.lo_ - b.lo_);
  }
  friend constexpr PortableInteger128 operator~(PortableInteger128 a) { return FromHalves(~a.hi_, ~a.lo_); }
  friend constexpr PortableInteger128 operator-(PortableInteger128 a) { return ~a + 1; }
  // The low 128 bits of the product, the same for either signedness.
  friend constexpr PortableInteger128 operator*(PortableInteger128 a, PortableInteger128 b) {
    PortableInteger128 r = MultiplyHalves(a.lo_, b.lo_);
    r.hi_ += a.hi_ * b.lo_ + a.lo_ * b.hi_;
    return r;
  }
  friend constexpr PortableInteger128 operator/(PortableInteger128 n, PortableInteger128 d) {
    const PortableInteger128 q = DivideMagnitudes(n.Magnitude(), d.Magnitude(), false);
    return n.Negative() != d.Negative() ? -q : q;
  }
  friend constexpr PortableInteger128 operator%(PortableInteger128 n, PortableInteger128 d) {
    const PortableInteger128 r = DivideMagnitudes(n.Magnitude(), d.Magnitude(), true);
    return n.Negative() ? -r : r;
  }
  friend constexpr PortableInteger128 operator&(PortableInteger128 a, PortableInteger128 b) {
    return FromHalves(a.hi_ & b.hi_, a.lo_ & b.lo_);
  }
  friend constexpr PortableInteger128 operator|(PortableInteger128 a, PortableInteger128 b) {
    return FromHalves(a.hi_ | b.hi_, a.lo_ | b.lo_);
  }
  friend constexpr PortableInteger128 operator^(PortableInteger128 a, PortableInteger128 b) {
    return FromHalves(a.hi_ ^ b.hi_, a.lo_ ^ b.lo_);
  }
  friend constexpr PortableInteger128 operator<<(PortableInteger128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return FromHalves(a.lo_ << (n - 64), 0);
    return FromHalves((a.hi_ << n) | (a.lo_ >> (64 - n)), a.lo_ << n);
  }
  friend constexpr PortableInteger128 operator>>(PortableInteger128 a, int n) {
    const Half fill = a.Negative() ? ~Half{0} : 0;  // the bits shifted in at the top
    if (n == 0) return a;
    if (n >= 64) return FromHalves(fill, n == 64 ? a.hi_ : (a.hi_ >> (n - 64)) | (fill << (128 - n)));
    return FromHalves((a.hi_ >> n) | (fill << (64 - n)), (a.lo_ >> n) | (a.hi_ << (64 - n)));
  }

  constexpr PortableInteger128& operator+=(PortableInteger128 b) { return *this = *this + b; }
  constexpr PortableInteger128& operator-=(PortableInteger128 b) { return *this = *this - b; }
  constexpr PortableInteger128& operator*=(PortableInteger128 b) { return *this = *this * b; }
  constexpr PortableInteger128& operator/=(PortableInteger128 b) { return *this = *this / b; }
  constexpr PortableInteger128& operator%=(PortableInteger128 b) { return *this = *this % b; }
  constexpr PortableInteger128& operator&=(PortableInteger128 b) { return *this = *this & b; }
  constexpr PortableInteger128& operator|=(PortableInteger128 b) { return *this = *this | b; }
  constexpr PortableInteger128& operator^=(PortableInteger128 b) { return *this = *this ^ b; }
  constexpr PortableInteger128& operator<<=(int n) { return *this = *this << n; }
  constexpr PortableInteger128& operator>>=(int n) { return *this = *this >> n; }
  constexpr PortableInteger128& operator++() { return *this += 1; }
  constexpr PortableInteger128& operator--() { return *this -= 1; }

  friend constexpr bool operator==(PortableInteger128 a, PortableInteger128 b) = default;
  friend constexpr std::strong_ordering operator<=>(PortableInteger128 a, PortableInteger128 b) {
    if (a.hi_ == b.hi_) return a.lo_ <=> b.lo_;
    return static_cast<High>(a.hi_) <=> static_cast<High>(b.hi_);
  }

 private:
  static constexpr PortableInteger128 FromHalves(Half high, Half low) {
    PortableInteger128 r;
    r.hi_ = high;
    r.lo_ = low;
    return r;
  }
  constexpr bool Negative() const { return Signed && (hi_ >> 63) != 0; }
  constexpr PortableInteger128 Magnitude() const { return Negative() ? -*this : *this; }

  static constexpr PortableInteger128 MultiplyHalves(Half a, Half b) {
    const Half a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const Half p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const Half middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return FromHalves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu));
  }

  // Long division of two magnitudes (read as unsigned), one bit at a time;
  // the quotient or the remainder. After k bits the remainder is below 2^k,
  // so its shift never loses a bit.
  static constexpr PortableInteger128 DivideMagnitudes(PortableInteger128 n, PortableInteger128 d,
                                                       bool wantRemainder) {
    Half qHi = 0, qLo = 0, rHi = 0, rLo = 0;
    for (int bit = 127; bit >= 0; --bit) {
      const Half next = bit >= 64 ? (n.hi_ >> (bit - 64)) & 1 : (n.lo_ >> bit) & 1;
      rHi = (rHi << 1) | (rLo >> 63);
      rLo = (rLo << 1) | next;
      if (rHi > d.hi_ || (rHi == d.hi_ && rLo >= d.lo_)) {
        rHi = rHi - d.hi_ - (rLo < d.lo_ ? 1 : 0);
        rLo -= d.lo_;
        (bit >= 64 ? qHi : qLo) |= Half{1} << (bit % 64);
      }
    }
    return wantRemainder ? FromHalves(rHi, rLo) : FromHalves(qHi, qLo);
  }

  Half hi_;
  Half lo_;
};

using PortableUInt128 = PortableInteger128<false>;
using PortableInt128 = PortableInteger128<true>;

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;
#else
using UInt128 = PortableUInt128;
using Int128 = PortableInt128;
#endif

}  // namespace bomp::data
