// System error codes and the error numbers they map to (the codes of POSIX
// errors are in posix/errno_codes_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "errors/system_error.h"

namespace bomp {
namespace {

TEST(SystemErrorTest, TableLookups) {
  // Pairs of system code and expected error number. Several codes share one number, as 2 and 3
  // both give 63. Codes such as 999 end at 27, and so does 0, so the lookup does not treat zero as
  // success.
  const std::pair<std::uint32_t, std::int16_t> cases[] = {
      {1, 5},    {2, 63},   {3, 63},   {4, 66},   {5, 75},   {8, 7},    {11, 71},  {12, 75},
      {15, 72},  {16, 72},  {17, 72},  {18, 67},  {19, 73},  {20, 60},  {21, 72},  {26, 71},
      {27, 71},  {28, 60},  {29, 67},  {30, 54},  {32, 75},  {33, 75},  {34, 60},  {50, 28},
      {80, 64},  {87, 5},   {108, 59}, {110, 63}, {111, 61}, {112, 67}, {113, 66}, {123, 55},
      {183, 64}, {65, 55},  {267, 55}, {999, 27}, {0, 27},   {6, 27},   {31, 27},  {145, 27},
  };
  for (auto [code, error] : cases) EXPECT_EQ(errors::MapSystemError(code), error) << code;
}

}  // namespace
}  // namespace bomp
