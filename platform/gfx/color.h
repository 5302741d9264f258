// Colours as 32-bit ARGB words: alpha in the top byte, then red, green and
// blue (0xAARRGGBB). The same word is what a 32-bit ARGB bitmap holds per
// pixel. Plain value type, safe from any thread.
#pragma once

#include <cstdint>

namespace platform::gfx {

class Color {
 public:
  constexpr Color() = default;
  constexpr Color(uint32_t argb) : argb_(argb) {}  // NOLINT: ARGB words convert freely
  constexpr Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
      : argb_(make_argb(a, r, g, b)) {}
  constexpr Color(uint8_t r, uint8_t g, uint8_t b) : Color(255, r, g, b) {}

  static constexpr uint32_t make_argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  }

  constexpr uint32_t argb() const { return argb_; }
  constexpr uint8_t a() const { return uint8_t(argb_ >> 24); }
  constexpr uint8_t r() const { return uint8_t(argb_ >> 16); }
  constexpr uint8_t g() const { return uint8_t(argb_ >> 8); }
  constexpr uint8_t b() const { return uint8_t(argb_); }

  friend constexpr bool operator==(Color x, Color y) { return x.argb_ == y.argb_; }

 private:
  uint32_t argb_ = 0xFF000000u;  // opaque black
};

namespace colors {
inline constexpr Color kBlack{0xFF000000u};
inline constexpr Color kWhite{0xFFFFFFFFu};
inline constexpr Color kRed{0xFFFF0000u};
inline constexpr Color kGreen{0xFF00FF00u};
inline constexpr Color kBlue{0xFF0000FFu};
inline constexpr Color kTransparent{0x00000000u};
}  // namespace colors

}  // namespace platform::gfx
