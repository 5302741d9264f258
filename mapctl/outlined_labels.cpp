#include "mapctl/outlined_labels.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/brush.h"
#include "platform/gfx/graphics.h"

namespace velmo {

namespace gfx = platform::gfx;

namespace {

// The label over an opaque background (opaque targets are drawn on several
// times faster than transparent ones).
void draw_over(const outlined_label& label, gfx::Bitmap& target, gfx::Color background,
               gfx::PointF corner) {
  gfx::Graphics g(target);
  g.clear(background);
  g.set_smoothing_mode(gfx::SmoothingMode::kAntiAlias);
  g.translate_transform(-corner.x, -corner.y);
  g.draw_path(label.pen, label.path);
  g.fill_path(gfx::SolidBrush(label.text), label.path);
}

// The transparent image from the label drawn over black (colour times
// cover) and over white (that plus white times what shows through).
void combine(const gfx::Bitmap& black, const gfx::Bitmap& white, gfx::Bitmap& out) {
  for (int y = 0; y < out.height(); ++y) {
    const uint32_t* b = black.row(y);
    const uint32_t* w = white.row(y);
    uint32_t* o = out.row(y);
    for (int x = 0; x < out.width(); ++x) {
      int shown = 0;
      for (int shift = 0; shift < 24; shift += 8)
        shown += int((w[x] >> shift) & 0xFF) - int((b[x] >> shift) & 0xFF);
      const int alpha = std::clamp(255 - (shown + 1) / 3, 0, 255);
      if (alpha == 0) {
        o[x] = 0;
        continue;
      }
      uint32_t pixel = uint32_t(alpha) << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        const int c = int((b[x] >> shift) & 0xFF);
        pixel |= uint32_t(std::min(255, (c * 255 + alpha / 2) / alpha)) << shift;
      }
      o[x] = pixel;
    }
  }
}

}  // namespace

const gfx::Bitmap* outlined_label::image(gfx::PointF& corner) const {
  // A label seen once is drawn from its path: only labels that come back
  // (a repaint) are worth an image.
  if (uses_ < 2 && ++uses_ < 2) return nullptr;
  if (!drawn_) {
    drawn_ = true;
    const gfx::RectF b = path.bounds();
    // Half the pen beyond the glyphs, and a pixel for the smoothing.
    const double margin = pen.width() / 2 + 1;
    const double x0 = std::floor(b.x - margin), y0 = std::floor(b.y - margin);
    const int w = int(std::ceil(b.x + b.width + margin) - x0);
    const int h = int(std::ceil(b.y + b.height + margin) - y0);
    if (!path.empty() && w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) {
      corner_ = {x0, y0};
      gfx::Bitmap black(w, h, gfx::PixelFormat::kRgb32), white(w, h, gfx::PixelFormat::kRgb32);
      draw_over(*this, black, gfx::colors::kBlack, corner_);
      draw_over(*this, white, gfx::colors::kWhite, corner_);
      image_ = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::kArgb32);
      combine(black, white, *image_);
    }
  }
  corner = corner_;
  return image_.get();
}

const outlined_label& outlined_label_cache::get(std::u16string_view text, const gfx::Font& font,
                                                const gfx::StringFormat& format,
                                                const gfx::Pen& pen, gfx::Color text_color) {
  key k{font.family(),
        font.style(),
        font.size(),
        int32_t(format.alignment),
        int32_t(format.line_alignment),
        format.flags,
        pen.color().argb(),
        pen.width(),
        text_color.argb(),
        std::u16string(text)};
  if (auto it = labels_.find(k); it != labels_.end()) return it->second;
  if (labels_.size() >= kMaxLabels || pixels_ >= kMaxPixels) {
    labels_.clear();
    pixels_ = 0;
  }
  gfx::GraphicsPath p(gfx::FillMode::kWinding);
  p.add_string(text, font.family(), font.style(), font.size(), gfx::PointF{0, 0}, format);
  const outlined_label& made =
      labels_.emplace(std::move(k), outlined_label(std::move(p), pen, text_color)).first->second;
  // Counted before it is drawn, from the path's box, so the bound holds.
  const gfx::RectF b = made.path.bounds();
  pixels_ += size_t((b.width + pen.width() + 3) * (b.height + pen.width() + 3));
  return made;
}

}  // namespace velmo
