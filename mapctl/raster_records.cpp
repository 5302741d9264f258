// The raster image painter.

#include "mapctl/raster_records.h"

#include <cmath>

#include "core/record.h"
#include "core/recordset.h"
#include "mapctl/view_figures.h"
#include "platform/base/codepage.h"

namespace velmo {

namespace {

constexpr double kPixelTolerance = 1.1920928955078125e-07;

bool same(double a, double b) { return std::abs(a - b) <= kPixelTolerance; }

}  // namespace

bool raster_adjusted(const recordset& rs) {
  return rs.transparency_factor != 1 || rs.contrast_factor != 1 || rs.saturation_factor != 1 ||
         rs.gamma_factor != 1 || rs.brightness_factor != 0;
}

void paint_raster_record(const record_context& c, const recordset& rs, const record& r,
                         const geometry_value& g, bool label_pass,
                         gfx::ImageAttributes& attributes) {
  const polygon* p = std::get_if<polygon>(&g);
  if (!p || p->empty()) return;
  const std::string path = r.get_text_at(rs.raster_path_column);
  if (label_pass) {
    if (!c.style.labels || p->contour[0].points.empty()) return;
    const geo_point& v = p->contour[0].points[0];
    std::string text = path;
    if (!text.empty()) text = c.style.style.label_prefix + text;
    if (text.empty()) return;
    c.painter.draw_string(platform::cp1252_to_utf16(text), c.style.font, c.style.text_brush,
                          c.transform.map_to_window(v.x, v.y), c.style.format);
    return;
  }
  const std::vector<geo_point>& v = p->contour[0].points;
  // Footprints have four corners; a shorter one is not an image.
  if (v.size() < 4) return;
  gfx::PointF px[4];
  for (int i = 0; i < 4; ++i)
    px[i] = c.transform.map_to_window(v[i].x + rs.deltax, v[i].y + rs.deltay);
  const gfx::PointF ul = px[0], ll = px[1], ur = px[2], lr = px[3];

  if (std::unique_ptr<gfx::Bitmap> image = c.painter.load_image(path)) {
    const gfx::RectF source{0, 0, double(image->width()), double(image->height())};
    const gfx::InterpolationMode interpolation = c.painter.interpolation();
    const gfx::CompositingQuality quality = c.painter.compositing_quality();
    c.painter.set_interpolation(gfx::InterpolationMode::kLowQuality);
    c.painter.set_compositing_quality(gfx::CompositingQuality::kHighSpeed);
    gfx::ImageAttributes remap;
    const gfx::ImageAttributes* use = nullptr;
    if (rs.raster_transparent != 0) {
      remap.set_remap_table({{0xFF000000u, 0xFFFF0000u}, {0xFFFFFFFFu, 0x00000000u}});
      use = &remap;
    } else if (raster_adjusted(rs)) {
      attributes.set_gamma(rs.gamma_factor);
      attributes.set_color_matrix(build_color_matrix(rs.transparency_factor, rs.contrast_factor,
                                                     rs.saturation_factor, rs.brightness_factor));
      use = &attributes;
    }
    if (same(ul.x, ll.x) && same(ur.x, lr.x) && same(ul.y, ur.y) && same(ll.y, lr.y)) {
      double top = ul.y, bottom = lr.y;
      if (bottom < top) std::swap(top, bottom);
      c.painter.draw_image(*image, gfx::RectF{ul.x, top, lr.x - ul.x, bottom - top}, source, use);
    } else {
      c.painter.draw_image(*image, std::array<gfx::PointF, 3>{ul, ur, ll}, source, use);
    }
    c.painter.set_interpolation(interpolation);
    c.painter.set_compositing_quality(quality);
  }
  if (const double* box = r.bbox()) {
    const gfx::PointF a = c.transform.map_to_window(box[0], box[1]);
    const gfx::PointF b = c.transform.map_to_window(box[2], box[3]);
    c.painter.draw_rectangle(c.style.wide_pen, {std::min(a.x, b.x), std::min(a.y, b.y),
                                                std::abs(b.x - a.x), std::abs(b.y - a.y)});
  }
}

}  // namespace velmo
