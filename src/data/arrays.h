// Numeric arrays: dimensioning and finding an element.
//
// The script writes its arrays as SingleArray objects:
//
//   SingleArray pieceX;
//   DimArray(pieceX, 10);                 // elements 0..10, all +0.0
//   pieceX[piece] = pieceX[piece] + 1;    // subscript through SingleToIndex
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "data/numbers.h"
#include "data/value.h"

namespace bomp::data {

enum class ElementType : std::uint8_t { Single = 1 };

constexpr int kMaxDimensions = 255;

// One array of the script: not dimensioned until DimArray (or the first
// ArrayElement) gives it zero-filled storage. The descriptor owns the block;
// the script's descriptors are static, so it lives to the end of the run.
struct ArrayDescriptor {
  bool dimensioned = false;
  ElementType type = ElementType::Single;
  std::uint32_t elementSize = 0;
  std::vector<std::uint32_t> counts;  // upper bound + 1, per dimension
  struct FreeBlock {
    void operator()(void* block) const;
  };
  std::unique_ptr<void, FreeBlock> storage;
};

// Errors: already dimensioned 10 (0x1002); an upper bound above 2147483646
// (negative included) 5 (0x1003); element or byte count beyond 32 bits 9
// (0xC701, 0xC702); more than 2147483647 bytes 9 (0xC703); no memory 7 (0xC701).
void DimArray(ArrayDescriptor& array, ElementType type, std::uint32_t elementSize,
              std::span<const std::int32_t> upperBounds);

// The element's storage; dimensions the array with upper bound 10 first when
// it has no storage yet. Errors: wrong number of subscripts 5 (0xBF01); a
// subscript outside 0..upper bound 9 (0xBF02 for the last, 0xBF03 for others).
// After an error that has no effect it gives a scratch element.
void* ArrayElement(ArrayDescriptor& array, ElementType type, std::uint32_t elementSize,
                   std::span<const std::int32_t> subscripts);

// A one-dimensional array of singles, as the game declares them.
class SingleArray {
 public:
  Single& operator[](Value subscript);
  // An element of a dimensioned one-dimensional array needs no more than its
  // bound; everything else, errors included, goes through ArrayElement.
  Single& operator[](Single subscript) {
    const std::int32_t index = SingleToIndex(subscript);
    if (descriptor_.dimensioned && descriptor_.counts.size() == 1 &&
        static_cast<std::uint32_t>(index) < descriptor_.counts[0]) [[likely]] {
      return static_cast<Single*>(descriptor_.storage.get())[index];
    }
    return Element(index);
  }
  ArrayDescriptor& Descriptor() { return descriptor_; }

 private:
  Single& Element(std::int32_t index);
  ArrayDescriptor descriptor_;
};

void DimArray(SingleArray& array, std::int32_t upperBound);

}  // namespace bomp::data
