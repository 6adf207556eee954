// Operation numbers of the screen operations. A run-time error's detail is
// the raising operation's number times 256 plus the number of the check that
// failed, counted in the order the operation makes its checks.
#pragma once

#include <cstdint>

namespace bomp::screen::op {

constexpr std::uint32_t kDrawLine = 0x39;
constexpr std::uint32_t kReadPixelColour = 0x3C;
constexpr std::uint32_t kClearScreen = 0x34;

constexpr std::uint32_t Detail(std::uint32_t operation, std::uint32_t check) {
  return operation * 256 + check;
}

}  // namespace bomp::screen::op
