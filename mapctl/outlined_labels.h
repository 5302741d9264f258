// Outlined labels, kept between paints as plain labels keep their shaping: a
// sheet repaints thousands of the same labels, and shaping each text into a
// glyph path and stroking it on every paint cost several times the rest of
// the frame.
//
// An outlined_label is one text in one font, string format, outline pen and
// text colour: its glyph path laid out at the origin (0, 0), and, made on
// first use, the label drawn once into an image (stroked with the pen, then
// filled) with the offset of the image's top-left corner from the origin.
// A painter draws the label at its anchor rounded to whole pixels, from the
// path the first time, from the image once it comes back.
//
// The cache owns its labels; a reference from get() stays valid until the
// next get(). Bounded: past kMaxLabels labels or kMaxPixels pixels of
// images it starts afresh. Owned by the map control; its painting thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/path.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/string_format.h"

namespace velmo {

class outlined_label {
 public:
  outlined_label(platform::gfx::GraphicsPath path, const platform::gfx::Pen& pen,
                 platform::gfx::Color text)
      : path(std::move(path)), pen(pen), text(text) {}

  // The label drawn into an image, made on the second call (the first
  // answers null: draw the path); null also for an empty or huge label.
  // `corner` receives where the image's top-left pixel lies relative to the
  // origin, in whole pixels.
  const platform::gfx::Bitmap* image(platform::gfx::PointF& corner) const;
  static constexpr int kMaxSide = 2048;

  const platform::gfx::GraphicsPath path;  // glyph outlines at the origin
  const platform::gfx::Pen pen;            // the outline
  const platform::gfx::Color text;         // the fill

 private:
  mutable std::unique_ptr<platform::gfx::Bitmap> image_;
  mutable platform::gfx::PointF corner_;
  mutable bool drawn_ = false;
  mutable int uses_ = 0;
};

class outlined_label_cache {
 public:
  static constexpr size_t kMaxLabels = 16384;
  static constexpr size_t kMaxPixels = size_t(8) << 20;

  const outlined_label& get(std::u16string_view text, const platform::gfx::Font& font,
                            const platform::gfx::StringFormat& format,
                            const platform::gfx::Pen& pen, platform::gfx::Color text_color);
  size_t size() const { return labels_.size(); }

 private:
  using key = std::tuple<std::u16string, int32_t, double, int32_t, int32_t, int32_t, uint32_t,
                         double, uint32_t, std::u16string>;
  std::map<key, outlined_label> labels_;
  size_t pixels_ = 0;
};

}  // namespace velmo
