// The LED indicator's strip, drawn here rather than shipped as a file:
// 48 x 128 pixels, three columns (on: bright, off: dark, disabled: grey) by
// eight rows of 16 x 16 LEDs (round red, green, yellow, blue, then square
// red, green, yellow, blue); every pixel outside an LED is magenta
// (255, 0, 255). The program registers it as bitmap resource 153 at start.
// Pure functions; register before the first CLed is made.
#pragma once

#include <cstdint>
#include <vector>

namespace velmo {

inline constexpr int32_t kLedBitmapId = 153;

// The strip as PNG bytes.
std::vector<uint8_t> make_led_bitmap_png();
// Registers the strip under kLedBitmapId.
void register_led_bitmap();

}  // namespace velmo
