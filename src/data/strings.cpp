#include "data/strings.h"

#include <vector>

namespace bomp::data {
namespace {
std::vector<StringValue> g_stack;
}

void PlaceStringConstant(std::string_view bytes) { g_stack.emplace_back(bytes); }
void PlaceStringTemporary(StringValue value) { g_stack.push_back(std::move(value)); }
StringValue TakeString() {
  if (g_stack.empty()) return {};
  StringValue top = std::move(g_stack.back());
  g_stack.pop_back();
  return top;
}
void ClearStringStack() { g_stack.clear(); }

}  // namespace bomp::data
