// Prints what the number layer gives for a fixed stream of random operands:
// every arithmetic step, store, conversion, comparison, text and reading of a
// text, with the errors raised. Built once on the x87 and once on the software
// extended type; the two traces must be the same line for line.
//
//   number_trace [COUNT]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/number_text.h"
#include "data/numbers.h"
#include "data/strings.h"
#include "support/raised.h"

namespace bomp::data {
namespace {

std::string Bits(Value v) {
  long double x = v.Extended();
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, &x, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", signExponent, static_cast<unsigned long long>(significand));
  return text;
}

std::string Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  char text[16];
  std::snprintf(text, sizeof text, "%08x", b);
  return text;
}

// Runs `action`; the text it gives, or the error it raised.
template <typename Action>
std::string Outcome(Action&& action) {
  std::string text;
  auto raised = test::RaisedIn([&] { text = action(); });
  if (raised) {
    ResetFloatEnvironment();
    ClearStringStack();
    char error[32];
    std::snprintf(error, sizeof error, "error %d/%x", raised->number, raised->detail);
    return error;
  }
  return text;
}

class Trace {
 public:
  explicit Trace(std::uint64_t seed) : random_(seed) {}

  void Run(int count) {
    for (int i = 0; i < count; ++i) {
      Value a = Operand(), b = Operand();
      Binary(a, b);
      Unary(a);
      if (i % 8 == 0) Text();
    }
  }

 private:
  Value Operand() {
    switch (random_() % 6) {
      case 0: {  // any single, NaNs and subnormals included
        auto bits = static_cast<std::uint32_t>(random_());
        float f;
        std::memcpy(&f, &bits, 4);
        return Value(Single(f));
      }
      case 1: return Value(static_cast<int>(random_() % 65536) - 32768);
      case 2: {  // a single with few significant bits, at any scale (built from bits:
                 // arithmetic on floats here would leave flags of its own)
        std::uint32_t bits = static_cast<std::uint32_t>(random_() % 2) << 31 |
                             static_cast<std::uint32_t>(random_() % 255) << 23 |
                             static_cast<std::uint32_t>(random_() % 64) << 17;
        float f;
        std::memcpy(&f, &bits, 4);
        return Value(Single(f));
      }
      case 3: return Value(static_cast<float>(random_() % 2000) / 8.0f - 125.0f);  // halves and eighths
      default:
        if (pool_.empty()) return Value(1);
        return pool_[random_() % pool_.size()];
    }
  }

  // Keeps a finite result as a later operand, so that steps chain.
  void Keep(Value v) {
    if (pool_.size() < 4096) {
      pool_.push_back(v);
    } else {
      pool_[random_() % pool_.size()] = v;
    }
  }

  void Binary(Value a, Value b) {
    static const char* kNames[] = {"+", "-", "*", "/"};
    for (int op = 0; op < 4; ++op) {
      Value result;
      std::string line = Outcome([&] {
        result = op == 0 ? a + b : op == 1 ? a - b : op == 2 ? a * b : a / b;
        Keep(result);
        return Bits(result);
      });
      std::printf("%s %s %s = %s\n", Bits(a).c_str(), kNames[op], Bits(b).c_str(), line.c_str());
    }
    std::printf("%s cmp %s = %d%d%d%d%d\n", Bits(a).c_str(), Bits(b).c_str(), a < b, a == b, a > b, a <= b,
                a >= b);
  }

  void Unary(Value a) {
    const std::string x = Bits(a);
    std::printf("%s store = %s\n", x.c_str(), Outcome([&] {
                  Single s;
                  s = a;
                  return Bits(s.Get());
                }).c_str());
    std::printf("%s index = %s\n", x.c_str(), Outcome([&] { return std::to_string(SingleToIndex(a)); }).c_str());
    std::printf("%s integer = %s\n", x.c_str(),
                Outcome([&] { return std::to_string(SingleToInteger(a)); }).c_str());
    std::printf("%s narrow = %s\n", x.c_str(), Outcome([&] { return Bits(NarrowToSingle(a)); }).c_str());
    std::printf("%s int = %s\n", x.c_str(), Outcome([&] { return Bits(IntPart(a)); }).c_str());
    std::printf("%s neg = %s\n", x.c_str(), Bits(-a).c_str());
    std::printf("%s rnd = %s\n", x.c_str(), Bits(Rnd(a)).c_str());
    if (std::isfinite(a.Extended())) {
      StrOfValue(a);
      std::printf("%s str = \"%s\"\n", x.c_str(), TakeString().c_str());
    }
  }

  // A random decimal text, read as a number and back.
  void Text() {
    static const char kChars[] = "0123456789012345678901234567890123456789..EeDd+-  &HhOo";
    std::string text;
    int length = 1 + static_cast<int>(random_() % 34);
    for (int k = 0; k < length; ++k) text += kChars[random_() % (sizeof kChars - 1)];
    if (random_() % 3 == 0) text = std::to_string(random_() % 100000) + "." + std::to_string(random_()) +
                                   (random_() % 2 ? "D" : "E") + std::to_string(static_cast<int>(random_() % 700) - 350);
    std::string line = Outcome([&] {
      PlaceStringConstant(text);
      Value v = ValOfString();
      return Bits(v);
    });
    auto parsed = ParseNumber(text);
    std::printf("val \"%s\" = %s; parse %s\n", text.c_str(), line.c_str(),
                parsed ? (Bits(Value::FromExtended(parsed->value)) +
                          (parsed->numberClass == NumberClass::Single ? " single" : " double"))
                             .c_str()
                       : "none");
  }

  std::mt19937_64 random_;
  std::vector<Value> pool_;
};

}  // namespace
}  // namespace bomp::data

int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  bomp::data::ResetFloatEnvironment();
  bomp::data::Trace(1).Run(count);
  return 0;
}
