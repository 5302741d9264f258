// The scale bar, the georeferenced image and the shown working raster,
// drawn after the layers.

#include <array>
#include <cmath>

#include "mapctl/map_control.h"
#include "mapctl/map_painter.h"
#include "mapctl/view_figures.h"
#include "platform/base/codepage.h"
#include "platform/base/numtext.h"

namespace velmo {

bool map_control::draw_scale_bar(map_painter& p) {
  if (!scale_bar_shown) return false;
  const extent& win = transform.window();
  const double W = win.x2 - win.x1, H = win.y2 - win.y1;
  const double f = scale_bar_height;
  const bool bluish = options.scale_color == 1;
  const gfx::Color box = bluish ? 0xBE78AAFFu : 0xBEFFAA78u;
  const gfx::Color warning = bluish ? 0xFF0000FFu : 0xFFFF0000u;
  const gfx::Color text = bluish ? 0xFF000000u : 0xFF000064u;
  const gfx::Color border = bluish ? 0xFF5050FFu : 0xFFFF5050u;

  const double available = 2 * W / 3 - 10;
  const double span = window_to_map(W / 3 + available, 0).x - window_to_map(W / 3, 0).x;
  scale_bar_layout l;
  if (!layout_scale_bar(W, H, f, span, l)) return true;

  const gfx::Font font("Arial", f - 4, gfx::kFontRegular, gfx::Unit::kPixel);
  const gfx::StringFormat left_format(gfx::StringAlignment::kNear, gfx::StringAlignment::kCenter);
  const gfx::Pen border_pen(border, 1);
  p.set_smoothing(gfx::SmoothingMode::kNone);
  p.fill_rectangle(gfx::SolidBrush(box), {l.x0, l.y0, l.segment, f});
  const gfx::SolidBrush dark(0xBE000000u);
  int i = 0;
  for (; (i + 2) * l.segment < l.available; ++i)
    p.fill_rectangle(dark,
                     {l.x0 + (i + 1) * l.segment, l.y0 + (i % 2 ? f / 2 : 0), l.segment, f / 2});
  p.draw_rectangle(border_pen, {l.x0, l.y0, (i + 1) * l.segment, f});
  const gfx::PointF label_at{l.x0 + 2, l.y0 + f / 2};
  p.draw_string(platform::cp1252_to_utf16(l.label), font, gfx::SolidBrush(text), label_at,
                left_format);

  compute_scale();
  const std::u16string scale_text = platform::cp1252_to_utf16(
      "1:" + platform::format_double(std::floor(current_scale + 0.5), 15));
  const recordset* mode_rs = mode.layer ? mode.layer->recordset() : nullptr;
  const bool too_far =
      mode_rs && mode_rs->edit_scale_max > 0 && mode_rs->edit_scale_max < current_scale;
  const gfx::Font scale_font("Arial", f - 4, too_far ? gfx::kFontBold : gfx::kFontRegular,
                             gfx::Unit::kPixel);
  const gfx::StringFormat right_format(gfx::StringAlignment::kFar, gfx::StringAlignment::kCenter);
  const gfx::PointF scale_at{label_at.x - 8, label_at.y};
  const gfx::RectF m = p.measure_string(scale_text, scale_font, scale_at, right_format);
  const gfx::RectF scale_box{m.x - 1, l.y0, m.width + 2, f};
  p.fill_rectangle(gfx::SolidBrush(box), scale_box);
  p.draw_rectangle(border_pen, scale_box);
  p.draw_string(scale_text, scale_font, gfx::SolidBrush(too_far ? warning : gfx::colors::kBlack),
                scale_at, right_format);
  p.set_smoothing(gfx::SmoothingMode::kAntiAlias);
  return true;
}

void map_control::draw_georef_image(map_painter& p) {
  if (!georef_image) return;
  gfx::PointF a = map_to_window(georef_rect.x1, georef_rect.y1);
  gfx::PointF b = map_to_window(georef_rect.x2, georef_rect.y2);
  if (b.y < a.y) std::swap(a.y, b.y);
  const gfx::RectF source{0, 0, double(georef_image->width()), double(georef_image->height())};
  p.draw_image(*georef_image, gfx::RectF{a.x, a.y, b.x - a.x, b.y - a.y}, source, nullptr);
}

void map_control::draw_working_raster(map_painter& p) {
  const work_raster* raster = find_raster(shown_raster);
  if (!raster || !raster->has_bitmap() || raster->locked()) return;
  const extent& e = raster->area;
  // Pixel row 0 is the raster's south edge: the image's top left goes to
  // the south-west corner, its top right to the south-east, its bottom left
  // to the north-west.
  const std::array<gfx::PointF, 3> corners{map_to_window(e.x1, e.y1), map_to_window(e.x2, e.y1),
                                           map_to_window(e.x1, e.y2)};
  const gfx::Bitmap& image = *raster->bitmap();
  p.draw_image(image, corners, gfx::RectF{0, 0, double(image.width()), double(image.height())},
               nullptr);
}

}  // namespace velmo
