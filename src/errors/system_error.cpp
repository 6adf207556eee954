/*
 * Turns a system error code into a run-time error number by a linear search of a small table,
 * after offering the code to the installed reporter.
 */
#include "errors/system_error.h"

#include "errors/raise.h"

namespace bomp::errors {
namespace {

struct Mapping {
  std::uint32_t systemCode;
  std::int16_t error;
};

// Looked up from the top; the first match counts.
constexpr Mapping kTable[] = {
    {1, 5},    {2, 63},   {3, 63},   {4, 66},   {5, 75},   {8, 7},    {11, 71},  {12, 75},
    {15, 72},  {16, 72},  {17, 72},  {18, 67},  {19, 73},  {20, 60},  {21, 72},  {26, 71},
    {27, 71},  {28, 60},  {29, 67},  {30, 54},  {32, 75},  {33, 75},  {34, 60},  {50, 28},
    {80, 64},  {87, 5},   {108, 59}, {110, 63}, {111, 61}, {112, 67}, {113, 66}, {123, 55},
    {183, 64}, {65, 55},  {267, 55},
};

constexpr std::int16_t kUnlisted = kSystemCallFailed;

}  // namespace

std::int16_t MapSystemError(std::uint32_t systemCode) {
  // Done before the lookup, so that codes the table does not list reach the reporter too.
  if (auto record = InstalledReporter().systemCode) record(systemCode);
  // Code 183 stops at its row and gives 64; code 6 matches no row and falls through to 27.
  for (const Mapping& m : kTable) {
    if (m.systemCode == systemCode) return m.error;
  }
  return kUnlisted;
}

}  // namespace bomp::errors
