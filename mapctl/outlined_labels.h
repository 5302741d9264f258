// Outlined labels, kept between paints as plain labels keep their shaping: a
// sheet repaints thousands of the same labels, and shaping each text into a
// glyph path and stroking it on every paint cost several times the rest of
// the frame.
//
// An outlined_label is one text in one font, string format, outline pen and
// text colour. A painter on whole pixels draws it from the font's glyph
// cache: the text in the pen's colour at offsets round the anchor out to
// half the pen's width (the halo the stroked outline would cover), then the
// text over it; the first two times directly, then from an image drawn the
// same way. Other painters stroke and fill its glyph path, laid
// out at the origin (0, 0) and made when first asked for.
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
#include "platform/gfx/graphics.h"
#include "platform/gfx/path.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/string_format.h"

namespace velmo {

class outlined_label {
 public:
  outlined_label(std::u16string label, const platform::gfx::Font& font,
                 const platform::gfx::StringFormat& format, const platform::gfx::Pen& pen,
                 platform::gfx::Color text)
      : label(std::move(label)), font(font), format(format), pen(pen), text(text) {}

  // Whether the glyph cache can draw it: overlapping halo draws would
  // darken a translucent pen, and a translucent text would show them.
  bool drawable_from_glyphs() const;
  // The halo and then the text at `at` (whole pixels for a sharp result).
  void draw_glyphs(platform::gfx::Graphics& g, platform::gfx::PointF at) const;
  // The label drawn into an image by draw_glyphs, made on the third call
  // (the first two answer null: draw it directly); null also for an empty or
  // huge label. `g` measures the text as the target lays it out. `corner`
  // receives where the image's top-left pixel lies relative to the anchor,
  // in whole pixels.
  const platform::gfx::Bitmap* image(const platform::gfx::Graphics& g,
                                     platform::gfx::PointF& corner) const;
  static constexpr int kMaxSide = 2048;

  // Glyph outlines at the origin, shaped on first use.
  const platform::gfx::GraphicsPath& path() const;

  const std::u16string label;
  const platform::gfx::Font font;
  const platform::gfx::StringFormat format;
  const platform::gfx::Pen pen;     // the outline
  const platform::gfx::Color text;  // the fill

 private:
  mutable std::unique_ptr<platform::gfx::GraphicsPath> path_;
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
