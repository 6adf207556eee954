// Operation numbers of the screen operations. A run-time error's detail is
// the raising operation's number times 256 plus the number of the check that
// failed, counted in the order the operation makes its checks.
#pragma once

#include <cstdint>

namespace bomp::screen::op {

constexpr std::uint32_t kDrawLine = 0x60;
constexpr std::uint32_t kReadPixelColour = 0x61;
constexpr std::uint32_t kClearScreen = 0x62;

constexpr std::uint32_t Detail(std::uint32_t operation, std::uint32_t check) {
  return operation * 256 + check;
}

}  // namespace bomp::screen::op
