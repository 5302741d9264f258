#include "mapctl/outlined_labels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gfx/brush.h"
#include "platform/gfx/graphics.h"

namespace velmo {

namespace gfx = platform::gfx;

namespace {

// Rings a pixel apart out to half the pen's width (what a stroke centred on
// the glyph outline covers beyond it), each with a draw at least every pixel
// along it. Half a pixel out (a one-pixel pen) is four draws along the axes:
// the glyph cache rounds the diagonals' offsets to whole pixels, which
// doubles the halo.
std::vector<gfx::PointF> halo_offsets(double pen_width) {
  std::vector<gfx::PointF> out;
  for (double r = pen_width / 2; r > 0.01; r -= 1) {
    const int n = r < 1 ? 4 : std::max(8, int(std::ceil(2 * std::numbers::pi * r)));
    for (int i = 0; i < n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      out.push_back({r * std::cos(a), r * std::sin(a)});
    }
  }
  return out;
}

// Text is drawn with gamma-corrected coverage over opaque pixels only: the
// label goes over black (colour times cover) and over white (that plus
// white times what shows through), and the transparent image comes from
// the two, so it lands as a direct draw does.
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

bool outlined_label::drawable_from_glyphs() const {
  return pen.color().a() == 255 && text.a() == 255 && pen.dash_style() == gfx::DashStyle::kSolid;
}

void outlined_label::draw_glyphs(gfx::Graphics& g, gfx::PointF at) const {
  const gfx::SolidBrush halo(pen.color());
  for (const gfx::PointF& d : halo_offsets(pen.width()))
    g.draw_string(label, font, halo, gfx::PointF{at.x + d.x, at.y + d.y}, format);
  g.draw_string(label, font, gfx::SolidBrush(text), at, format);
}

const gfx::Bitmap* outlined_label::image(const gfx::Graphics& g, gfx::PointF& corner) const {
  // The first two paints of a sheet draw directly (cheaper than making the
  // image twice over); only labels that keep coming back are worth one.
  if (uses_ < 3 && ++uses_ < 3) return nullptr;
  if (!drawn_) {
    drawn_ = true;
    const gfx::RectF b = g.measure_string(label, font, gfx::PointF{0, 0}, format);
    // The halo beyond the text's box, and room for glyphs overhanging it.
    const double margin = std::ceil(pen.width() / 2) + 3;
    const double x0 = std::floor(b.x - margin), y0 = std::floor(b.y - margin);
    const int w = int(std::ceil(b.x + b.width + margin) - x0);
    const int h = int(std::ceil(b.y + b.height + margin) - y0);
    if (!label.empty() && w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) {
      corner_ = {x0, y0};
      gfx::Bitmap black(w, h, gfx::PixelFormat::kRgb32), white(w, h, gfx::PixelFormat::kRgb32);
      for (gfx::Bitmap* over : {&black, &white}) {
        gfx::Graphics into(*over);
        into.clear(over == &black ? gfx::colors::kBlack : gfx::colors::kWhite);
        into.set_text_rendering_hint(g.text_rendering_hint());
        draw_glyphs(into, gfx::PointF{-x0, -y0});
      }
      image_ = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::kArgb32);
      combine(black, white, *image_);
    }
  }
  corner = corner_;
  return image_.get();
}

const gfx::GraphicsPath& outlined_label::path() const {
  if (!path_) {
    path_ = std::make_unique<gfx::GraphicsPath>(gfx::FillMode::kWinding);
    path_->add_string(label, font.family(), font.style(), font.size(), gfx::PointF{0, 0}, format);
  }
  return *path_;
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
  const outlined_label& made = labels_
                                   .emplace(std::move(k), outlined_label(std::u16string(text), font,
                                                                         format, pen, text_color))
                                   .first->second;
  // Counted before it is drawn, from a box no glyph of the size outgrows,
  // so the bound holds.
  const double em = font.size(), margin = 2 * (std::ceil(pen.width() / 2) + 3);
  pixels_ +=
      size_t(std::min<double>((text.size() + 1) * 1.5 * em + margin, outlined_label::kMaxSide) *
             std::min<double>(2 * em + margin, outlined_label::kMaxSide));
  return made;
}

}  // namespace velmo
