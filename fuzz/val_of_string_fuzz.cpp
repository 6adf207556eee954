// ValOfString over arbitrary strings: the number a string spells, 0 when it
// spells none, error 6 (0x9F01) for a number out of range (a decimal one
// beyond its class, &H or &O digits beyond the double range) and no other
// error; a value it gives is finite; the operand stack is empty after it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/number_text.h"
#include "data/strings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bomp::fuzz::EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bomp;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // &H / &O digits after the leading blanks: their double value, or nothing.
  std::optional<double> radixValue;
  if (std::size_t i = bytes.find_first_not_of(' '); i != std::string::npos) {
    std::string_view rest = std::string_view(bytes).substr(i);
    if (int radix = data::RadixPrefix(rest); radix && rest.size() > 2) {
      radixValue = data::UnsignedRadixValue(rest.substr(2), radix);
    }
  }

  long double result = 0.0L;
  auto raised = fuzz::RunStatement([&] {
    data::PlaceStringTemporary(bytes);
    result = data::ValOfString().Extended();
  });
  if (raised) {
    fuzz::Check(raised->number == 6 && raised->detail == 0x9F01, "ValOfString raises only 6 (0x9F01)");
    fuzz::Check(!radixValue || std::isinf(*radixValue), "&H and &O raise only beyond the double range");
    return 0;
  }
  fuzz::Check(std::isfinite(result), "a value given is finite");
  if (radixValue) fuzz::Check(result == *radixValue, "a &H or &O value is the number its digits spell");
  return 0;
}
