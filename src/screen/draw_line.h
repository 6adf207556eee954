// Lines, hollow boxes and filled boxes on the screen.
#pragma once

#include <cstdint>
#include <optional>

namespace bomp::screen {

enum ShapeKind : std::int16_t { kShapeLine = 0, kShapeBox = 1, kShapeFilledBox = 2 };

// Bits of DrawLine's `given` argument.
constexpr std::int32_t kGivenFirstPoint = 1 << 0;
constexpr std::int32_t kGivenColour = 1 << 2;
constexpr std::int32_t kGivenFillColour = 1 << 3;

// A logical coordinate on its pixel: the nearest integer, halves to the even
// neighbour; empty when the result does not fit in a signed 32-bit integer
// (or the value is not a number).
std::optional<std::int32_t> MapCoordinate(float value);

// Draws a line from the first point to the second with both end pixels set,
// or the box they span (Box: outline; FilledBox: outline in the line colour,
// inside in the fill colour), on the window and in the BackingBitmap, clipped
// to the view rectangle; the LastPoint becomes the second point. Errors 1000,
// 1002, 5 (colour or fill colour above 15), 6 (a point that overflows or does
// not map), 7; a failing call draws nothing and changes nothing.
void DrawLine(std::int32_t target, std::int32_t firstRelative, float x1, float y1,
              std::int32_t secondRelative, float x2, float y2, std::int16_t function,
              std::int16_t colour, std::int16_t shape, std::int16_t fillColour,
              std::int16_t lineStyle, std::int32_t given);

}  // namespace bomp::screen
