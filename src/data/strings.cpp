#include "data/strings.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <new>

#include "data/extended.h"
#include "data/number_text.h"
#include "errors/raise.h"
#include "platform/platform.h"

namespace bomp::data {
namespace {

struct Entry {
  StringValue temporary;
  const StringVariable* reference = nullptr;
};

// The operand stack: a fixed block of entries; a temporary's bytes are
// released when an operation takes it.
struct OperandStack {
  std::array<Entry, kStringStackCapacity> entries;
  std::size_t depth = 0;
};
OperandStack g_stack;

Entry* NewEntry() {
  if (g_stack.depth == kStringStackCapacity) {
    errors::RaiseRuntimeError(errors::kStringExpressionTooComplex, errors::Detail(0xC5, 1));
    return nullptr;
  }
  return &g_stack.entries[g_stack.depth++];
}

void RaiseNoWorkingSpace() { errors::RaiseRuntimeError(errors::kOutOfMemory, errors::Detail(0xC5, 2)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number of `text`, cut at its first blank; false when it is no
// number or out of the range of its class.
bool DecimalValue(std::string_view text, ext::Extended& value) {
  std::string_view number = text.substr(0, text.find(' '));
  auto parsed = ParseNumber(number);
  if (!parsed) return false;
  ext::Extended v = ext::FromLongDouble(parsed->value);
  bool integral32 = ext::Equal(v, ext::Trunc(v)) && ext::GreaterEqual(v, ext::FromInt(-2147483648LL)) &&
                    ext::LessEqual(v, ext::FromInt(2147483647));
  if (!integral32) {
    v = parsed->numberClass == NumberClass::Single ? ext::FromFloat(ext::ToFloat(v))
                                                   : ext::FromDouble(ext::ToDouble(v));
  }
  value = v;
  return true;
}

// The number a string spells; false when it is decimal and out of range.
bool SpeltNumber(std::string_view text, ext::Extended& value) {
  value = ext::FromInt(0);
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  text.remove_prefix(first);

  char c = text[0];
  char next = text.size() > 1 ? text[1] : '\0';
  bool decimal = IsDigit(c) || ((c == '+' || c == '-') && (IsDigit(next) || next == '.')) ||
                 (c == '.' && IsDigit(next));
  if (decimal) return DecimalValue(text, value);
  int radix = RadixPrefix(text);
  if (radix && text.size() > 2) {
    double radixValue = UnsignedRadixValue(text.substr(2), radix);
    value = ext::FromDouble(radixValue);
    return std::isfinite(radixValue);
  }
  return true;
}

}  // namespace

void PlaceStringConstant(std::string_view bytes) {
  try {
    PlaceStringTemporary(StringValue(bytes));
  } catch (const std::bad_alloc&) {
    RaiseNoWorkingSpace();
  }
}

void PlaceStringTemporary(StringValue value) {
  if (Entry* entry = NewEntry()) {
    entry->temporary = std::move(value);
    entry->reference = nullptr;
  }
}

void PlaceStringVariable(const StringVariable& variable) {
  if (Entry* entry = NewEntry()) {
    entry->temporary.clear();
    entry->reference = &variable;
  }
}

StringValue TakeString() {
  if (g_stack.depth == 0) return {};
  Entry& top = g_stack.entries[--g_stack.depth];
  if (top.reference) {
    const StringVariable* variable = top.reference;
    top.reference = nullptr;
    return variable->Get();
  }
  StringValue taken = std::move(top.temporary);
  top.temporary = StringValue();  // the entry keeps no bytes of its own
  return taken;
}

void ClearStringStack() {
  while (g_stack.depth > 0) TakeString();
}

std::size_t StringStackDepth() { return g_stack.depth; }

void AssignString(StringVariable& variable) {
  // A temporary is adopted as it is; a reference (even to this very
  // variable) is copied first, so no two variables share bytes.
  StringValue value = TakeString();
  variable.value_ = std::move(value);
}

void ConcatStrings() {
  StringValue right = TakeString();
  StringValue left = TakeString();
  if (static_cast<std::int64_t>(left.size()) + static_cast<std::int64_t>(right.size()) >
      kMaxStringLength) {
    left = StringValue();
    right = StringValue();
    errors::RaiseRuntimeError(errors::kStringTooLong, errors::Detail(0xC4, 1));
    return;
  }
  try {
    left.append(right);
  } catch (const std::bad_alloc&) {
    RaiseNoWorkingSpace();
    return;
  }
  PlaceStringTemporary(std::move(left));
}

void MidString(std::int32_t start, std::int32_t length) {
  StringValue s = TakeString();
  if (start < 1 || length < 0) {
    s = StringValue();
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(0x9A, 1));
    return;
  }
  auto from = static_cast<std::size_t>(start);
  if (from > s.size()) {
    PlaceStringTemporary(StringValue());
    return;
  }
  std::size_t n = std::min(static_cast<std::size_t>(length), s.size() - from + 1);
  s.erase(0, from - 1);
  s.resize(n);
  PlaceStringTemporary(std::move(s));
}

Value ValOfString() {
  StringValue s = TakeString();
  ext::Extended value;
  ext::HeldFlags saved = ext::HoldFlags();
  bool ok = SpeltNumber(s, value);
  ext::RestoreFlags(saved);
  s = StringValue();
  if (!ok) {
    errors::RaiseRuntimeError(errors::kOverflow, errors::Detail(0x9F, 1));
    return Value(0);
  }
  return Value::FromRaw(value);
}

void StrOfSingle(Single variable) {
  PlaceStringTemporary(FormatNumber(variable.Get(), NumberClass::Single, SignStyle::BlankOrMinus));
}

void StrOfValue(Value value) {
  // Rounding to double precision must leave no fault flag for a later check:
  // a value beyond the double range is not rounded but becomes infinite.
  ext::Extended x = value.Raw();
  double rounded = !ext::Greater(ext::Abs(x), ext::FromDouble(DBL_MAX)) ? ext::ToDouble(x)
                   : ext::Less(x, ext::FromInt(0))                      ? -HUGE_VAL
                                                                        : HUGE_VAL;
  PlaceStringTemporary(FormatNumber(rounded, NumberClass::Double, SignStyle::BlankOrMinus));
}

StringOrder CompareStrings() {
  StringValue right = TakeString();
  StringValue left = TakeString();
  // std::char_traits<char> compares bytes as unsigned char.
  int order = left.compare(right);
  return order < 0 ? StringOrder::LeftLess : order > 0 ? StringOrder::LeftGreater : StringOrder::Equal;
}

void TimeString() {
  platform::LocalTime now = platform::Host().Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(now.hour) % 100u,
                static_cast<unsigned>(now.minute) % 100u, static_cast<unsigned>(now.second) % 100u);
  PlaceStringTemporary(StringValue(text, 8));
}

}  // namespace bomp::data
