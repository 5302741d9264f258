#include "terrain3d/win2d.h"

#include "platform/gfx/graphics.h"

namespace terrain3d {

using platform::gfx::Bitmap;
using platform::gfx::Graphics;

Win2D::Win2D(int32_t kind) : kind_(kind) { gdiplus_.Initialize(); }

Win2D::~Win2D() = default;

void Win2D::SetParams(std::string longitude, std::string latitude, int32_t altitude, int32_t slope,
                      int32_t direction) {
  longitude_ = std::move(longitude);
  latitude_ = std::move(latitude);
  altitude_ = altitude;
  slope_ = slope;
  direction_ = direction;
  Invalidate();
}

void Win2D::SetPoints(std::span<const terrain_point> points) {
  points_.assign(points.begin(), points.end());
  Invalidate();
}

slope_panel Win2D::SlopeValues() const {
  return slope_panel_values(longitude_, latitude_, altitude_, slope_, direction_);
}

profile_chart Win2D::ProfileValues(int32_t w, int32_t h) const { return profile_chart_values(points_, w, h); }

void Win2D::Render(Bitmap& target) const {
  const int32_t w = target.width(), h = target.height();
  Graphics g(target);
  g.clear(platform::gfx::colors::kTransparent);
  g.set_text_rendering_hint(platform::gfx::TextRenderingHint::kAntiAlias);
  g.set_smoothing_mode(platform::gfx::SmoothingMode::kHighQuality);
  if (kind_ == kChartProfile && !points_.empty())
    draw_profile(g, w, h, ProfileValues(w, h), kProfileTension, true);
  else if (kind_ == kChartSlope)
    draw_slope_panel(g, w, h, SlopeValues());
}

void Win2D::OnPaint(Graphics& g) {
  const platform::ui::Rect r = GetClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  Bitmap image(r.Width(), r.Height(), platform::gfx::PixelFormat::kArgb32);
  Render(image);
  g.draw_image(image, 0, 0);
}

void Win2D::OnKeyDown(int vk, uint32_t) {
  if (vk == platform::ui::VK_ESCAPE && on_escape) on_escape();
}

}  // namespace terrain3d
