// How an image's colours change as it is drawn: a transparent colour range,
// a colour-remap table, a 5x5 colour matrix and a gamma.
//
// Applied per source pixel, in this order, on colours taken as fractions
// 0..1 (not premultiplied):
//  1. colour key: a pixel whose red, green and blue each lie between those of
//     the low and high colours becomes fully transparent;
//  2. remap: a pixel equal (all four bytes) to an entry's old colour takes
//     its new colour; the first matching entry wins;
//  3. matrix: the row vector (R, G, B, A, 1) times the matrix, each result
//     clamped to 0..1 (row 5 adds constants);
//  4. gamma: R, G and B become their power `gamma` (1 changes nothing).
// Plain value type, safe from any thread.
#pragma once

#include "platform/gfx/color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::gfx {

struct ColorMatrix {
  std::array<std::array<float, 5>, 5> m{};
  static ColorMatrix identity() {
    ColorMatrix c;
    for (int i = 0; i < 5; ++i) c.m[i][i] = 1;
    return c;
  }
};

struct ColorMap {
  Color old_color;
  Color new_color;
};

class ImageAttributes {
 public:
  void set_color_key(Color low, Color high) { key_ = {low, high}; has_key_ = true; }
  void clear_color_key() { has_key_ = false; }
  void set_remap_table(std::vector<ColorMap> table) { remap_ = std::move(table); }
  void clear_remap_table() { remap_.clear(); }
  void set_color_matrix(const ColorMatrix& m) { matrix_ = m; has_matrix_ = true; }
  void clear_color_matrix() { has_matrix_ = false; }
  void set_gamma(float gamma) { gamma_ = gamma; }
  void clear_gamma() { gamma_ = 1.0f; }

  // True when drawing with these attributes changes nothing.
  bool is_identity() const { return !has_key_ && remap_.empty() && !has_matrix_ && gamma_ == 1.0f; }

  // One ARGB pixel through the steps above.
  uint32_t apply(uint32_t argb) const;
  // A run of pixels in place.
  void apply(uint32_t* pixels, size_t count) const;

 private:
  bool has_key_ = false;
  std::pair<Color, Color> key_;
  std::vector<ColorMap> remap_;
  bool has_matrix_ = false;
  ColorMatrix matrix_ = ColorMatrix::identity();
  float gamma_ = 1.0f;
};

}  // namespace platform::gfx
