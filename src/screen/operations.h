// Operation numbers of the screen operations; errors::Detail makes a run-time
// error's detail from one and the number of the failed check.
#pragma once

#include <cstdint>

namespace bomp::screen::op {

constexpr std::uint32_t kDrawLine = 0x39;
constexpr std::uint32_t kReadPixelColour = 0x3C;
constexpr std::uint32_t kClearScreen = 0x34;

}  // namespace bomp::screen::op
