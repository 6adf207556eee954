// ParseNumber over arbitrary text: it never reads past its text, leaves the
// floating-point flags as it found them, and a number it gives is finite and
// stays finite rounded to its class (single or double).
#include <cfenv>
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

  // The value is formed in extended precision; it fits its class when it
  // stays finite once rounded to it (1.7976931348623158D308 lies a little
  // above the largest double and still rounds to it).
  const long double v = parsed->value;
  fuzz::Check(std::isfinite(v), "a parsed number is finite");
  const bool fits = parsed->numberClass == data::NumberClass::Single ? std::isfinite(static_cast<float>(v))
                                                                     : std::isfinite(static_cast<double>(v));
  data::ResetFloatEnvironment();
  fuzz::Check(fits, "a parsed number rounded to its class is finite");
  return 0;
}
