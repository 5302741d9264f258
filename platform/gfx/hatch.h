// The numbered hatch styles 0-52 as 8x8 one-bit patterns.
//
// Row r of a pattern is one byte whose most significant bit is column 0; a set
// bit shows the foreground colour, a clear bit the background. Patterns are
// laid on the device pixel grid from its origin, so pixel (x, y) takes bit
// (x mod 8) of row (y mod 8) whatever the world transform. Constant tables,
// safe from any thread.
#pragma once

#include <array>
#include <cstdint>

namespace platform::gfx {

enum class HatchStyle {
  kHorizontal = 0,
  kVertical = 1,
  kForwardDiagonal = 2,
  kBackwardDiagonal = 3,
  kCross = 4,
  kDiagonalCross = 5,
  k05Percent = 6,
  k10Percent = 7,
  k20Percent = 8,
  k25Percent = 9,
  k30Percent = 10,
  k40Percent = 11,
  k50Percent = 12,
  k60Percent = 13,
  k70Percent = 14,
  k75Percent = 15,
  k80Percent = 16,
  k90Percent = 17,
  kLightDownwardDiagonal = 18,
  kLightUpwardDiagonal = 19,
  kDarkDownwardDiagonal = 20,
  kDarkUpwardDiagonal = 21,
  kWideDownwardDiagonal = 22,
  kWideUpwardDiagonal = 23,
  kLightVertical = 24,
  kLightHorizontal = 25,
  kNarrowVertical = 26,
  kNarrowHorizontal = 27,
  kDarkVertical = 28,
  kDarkHorizontal = 29,
  kDashedDownwardDiagonal = 30,
  kDashedUpwardDiagonal = 31,
  kDashedHorizontal = 32,
  kDashedVertical = 33,
  kSmallConfetti = 34,
  kLargeConfetti = 35,
  kZigZag = 36,
  kWave = 37,
  kDiagonalBrick = 38,
  kHorizontalBrick = 39,
  kWeave = 40,
  kPlaid = 41,
  kDivot = 42,
  kDottedGrid = 43,
  kDottedDiamond = 44,
  kShingle = 45,
  kTrellis = 46,
  kSphere = 47,
  kSmallGrid = 48,
  kSmallCheckerBoard = 49,
  kLargeCheckerBoard = 50,
  kOutlinedDiamond = 51,
  kSolidDiamond = 52,
};

inline constexpr int kHatchStyleCount = 53;

using HatchPattern = std::array<uint8_t, 8>;

// The pattern of a style; a number outside 0-52 has no pattern (all clear):
// brushes refuse such numbers.
const HatchPattern& hatch_pattern(int style);

bool hatch_style_valid(int style);

// Whether pixel (x, y) of the device shows the foreground of the style.
bool hatch_bit(int style, int x, int y);

}  // namespace platform::gfx
