/*
 * Allocates zero-filled blocks for arrays and turns subscripts into element addresses. Explicit
 * dimensioning and the first access to an undimensioned array meet in one routine, which checks
 * the bounds, allocates and then fills in the descriptor. The one-dimensional wrappers pass their
 * single bound or index as a one-item span. The code allows for an error call that returns: it
 * then leaves early or hands back the shared scratch element.
 */
#include "data/arrays.h"

#include <cstdlib>

#include "data/numbers.h"
#include "errors/raise.h"

namespace bomp::data {
namespace {

constexpr std::int32_t kImplicitUpperBound = 10;

// Where an element access lands after an error that had no effect.
alignas(8) unsigned char g_scratchElement[16];

// DimArray from its second step on; also the implicit dimensioning.
void Dimension(ArrayDescriptor& array, ElementType type, std::uint32_t elementSize,
               std::span<const std::int32_t> upperBounds) {
  if (upperBounds.empty() || upperBounds.size() > kMaxDimensions) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(0x10, 3));
    return;
  }
  std::vector<std::uint32_t> counts;
  counts.reserve(upperBounds.size());
  std::uint64_t elements = 1;
  bool elementsOverflow = false;
  // An element overflow does not end the loop, so a bad bound further on still raises 5 ahead of
  // 9. Bounds 65535 and 65535 give 65536 * 65536 = 2^32, which is pinned there; another count,
  // below 2^31, cannot wrap 64 bits.
  for (std::int32_t bound : upperBounds) {
    if (bound < 0 || bound > 2147483646) {
      errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(0x10, 3));
      return;
    }
    counts.push_back(static_cast<std::uint32_t>(bound) + 1);
    elements *= counts.back();
    if (elements > 0xFFFFFFFFull) {
      elementsOverflow = true;
      elements = 0xFFFFFFFFull + 1;  // stays beyond 32 bits, cannot wrap
    }
  }
  if (elementsOverflow) {
    errors::RaiseRuntimeError(errors::kSubscriptOutOfRange, errors::Detail(0xC7, 1));
    return;
  }
  std::uint64_t bytes = elements * elementSize;
  if (bytes > 0xFFFFFFFFull) {
    errors::RaiseRuntimeError(errors::kSubscriptOutOfRange, errors::Detail(0xC7, 2));
    return;
  }
  if (bytes > 2147483647ull) {
    errors::RaiseRuntimeError(errors::kSubscriptOutOfRange, errors::Detail(0xC7, 3));
    return;
  }
  // At least one byte is requested, because calloc may return null for zero bytes and that would
  // pass for lack of memory.
  void* block = std::calloc(static_cast<std::size_t>(bytes ? bytes : 1), 1);
  if (!block) {
    errors::RaiseRuntimeError(errors::kOutOfMemory, errors::Detail(0xC7, 1));
    return;
  }
  // The descriptor changes only from here on, so a failed attempt leaves it undimensioned.
  array.type = type;
  array.elementSize = elementSize;
  array.counts = std::move(counts);
  array.storage.reset(block);
  array.dimensioned = true;
}

}  // namespace

void ArrayDescriptor::FreeBlock::operator()(void* block) const { std::free(block); }

void DimArray(ArrayDescriptor& array, ElementType type, std::uint32_t elementSize,
              std::span<const std::int32_t> upperBounds) {
  // An array dimensioned implicitly by an earlier access is refused here too, whatever the new
  // bounds.
  if (array.dimensioned) {
    errors::RaiseRuntimeError(errors::kArrayAlreadyDefined, errors::Detail(0x10, 2));
    return;
  }
  Dimension(array, type, elementSize, upperBounds);
}

void* ArrayElement(ArrayDescriptor& array, ElementType type, std::uint32_t elementSize,
                   std::span<const std::int32_t> subscripts) {
  if (!array.dimensioned) {
    // No subscripts dimension the array as if there were one; the count check below then raises 5.
    std::vector<std::int32_t> bounds(subscripts.empty() ? 1 : subscripts.size(),
                                     kImplicitUpperBound);
    Dimension(array, type, elementSize, bounds);
    if (!array.dimensioned) return g_scratchElement;
  }
  if (subscripts.size() != array.counts.size()) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(0xBF, 1));
    return g_scratchElement;
  }
  // Row-major: the last subscript varies fastest.
  std::uint64_t index = 0;
  for (std::size_t d = 0; d < subscripts.size(); ++d) {
    // A negative subscript becomes a huge unsigned value (-1 gives 4294967295), so one comparison
    // covers both ends.
    auto subscript = static_cast<std::uint32_t>(subscripts[d]);
    if (subscript >= array.counts[d]) {
      errors::RaiseRuntimeError(errors::kSubscriptOutOfRange, d + 1 == subscripts.size() ? errors::Detail(0xBF, 2) : errors::Detail(0xBF, 3));
      return g_scratchElement;
    }
    // With counts 3 and 4, subscripts (2, 1) give 2, then 2 * 4 + 1 = 9.
    index = index * array.counts[d] + subscript;
  }
  return static_cast<unsigned char*>(array.storage.get()) + index * array.elementSize;
}

Single& SingleArray::operator[](Value subscript) { return Element(SingleToIndex(subscript)); }

Single& SingleArray::Element(std::int32_t index) {
  void* element = ArrayElement(descriptor_, ElementType::Single, sizeof(Single),
                               std::span<const std::int32_t>(&index, 1));
  return *static_cast<Single*>(element);
}

void DimArray(SingleArray& array, std::int32_t upperBound) {
  DimArray(array.Descriptor(), ElementType::Single, sizeof(Single),
           std::span<const std::int32_t>(&upperBound, 1));
}

}  // namespace bomp::data
