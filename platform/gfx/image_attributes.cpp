#include "platform/gfx/image_attributes.h"

#include <algorithm>
#include <cmath>

namespace platform::gfx {
namespace {

uint8_t to_byte(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return uint8_t(std::lround(v * 255.0f));
}

}  // namespace

uint32_t ImageAttributes::apply(uint32_t argb) const {
  uint32_t c = argb;
  if (has_key_) {
    const Color v(c), lo = key_.first, hi = key_.second;
    if (v.r() >= lo.r() && v.r() <= hi.r() && v.g() >= lo.g() && v.g() <= hi.g() &&
        v.b() >= lo.b() && v.b() <= hi.b())
      return 0;
  }
  for (const ColorMap& e : remap_) {
    if (e.old_color.argb() == c) {
      c = e.new_color.argb();
      break;
    }
  }
  if (!has_matrix_ && gamma_ == 1.0f) return c;
  const Color v(c);
  float in[5] = {v.r() / 255.0f, v.g() / 255.0f, v.b() / 255.0f, v.a() / 255.0f, 1.0f};
  float out[4] = {in[0], in[1], in[2], in[3]};
  if (has_matrix_) {
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int i = 0; i < 5; ++i) s += in[i] * matrix_.m[i][j];
      out[j] = std::clamp(s, 0.0f, 1.0f);
    }
  }
  if (gamma_ != 1.0f)
    for (int j = 0; j < 3; ++j) out[j] = std::pow(out[j], gamma_);
  return Color::make_argb(to_byte(out[3]), to_byte(out[0]), to_byte(out[1]), to_byte(out[2]));
}

void ImageAttributes::apply(uint32_t* pixels, size_t count) const {
  if (is_identity()) return;
  for (size_t i = 0; i < count; ++i) pixels[i] = apply(pixels[i]);
}

}  // namespace platform::gfx
