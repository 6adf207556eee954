// ParseNumber over arbitrary text: it never reads past its text, leaves the
// floating-point flags as it found them, and a number it gives is finite and
// within the range of its class.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/number_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bomp;
  // A copy of exactly `size` bytes, so that a read past the text is caught.
  std::vector<char> text(data, data + size);
  data::ResetFloatEnvironment();
  std::feraiseexcept(FE_INEXACT);  // some flag standing, to see that it is kept
  const int before = std::fetestexcept(FE_ALL_EXCEPT);
  auto parsed = data::ParseNumber(std::string_view(text.data(), text.size()));
  fuzz::Check(std::fetestexcept(FE_ALL_EXCEPT) == before, "ParseNumber leaves the flags as it found them");
  data::ResetFloatEnvironment();
  if (!parsed) return 0;

  const long double v = parsed->value;
  fuzz::Check(std::isfinite(v), "a parsed number is finite");
  const long double limit = parsed->numberClass == data::NumberClass::Single ? FLT_MAX : DBL_MAX;
  fuzz::Check(std::fabs(v) <= limit, "a parsed number fits its class");
  return 0;
}
