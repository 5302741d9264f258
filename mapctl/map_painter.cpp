// What every painter shares: moved outline paths and image loading.

#include "mapctl/map_painter.h"

#include <cmath>

namespace velmo {

void map_painter::fill_and_draw_polygon(const gfx::Brush* brush, const gfx::Pen& pen,
                                        std::span<const gfx::PointF> ring) {
  gfx::GraphicsPath path(gfx::FillMode::kAlternate);
  path.add_polygon(ring);
  if (brush) fill_path(*brush, path);
  draw_path(pen, path);
}

void map_painter::draw_outlined_label(const outlined_label& label, gfx::PointF at) {
  gfx::GraphicsPath moved = label.path();
  moved.transform(gfx::Matrix::translation(at.x, at.y));
  draw_path(label.pen, moved);
  fill_path(gfx::SolidBrush(label.text), moved);
}

void graphics_painter::draw_outlined_label(const outlined_label& label, gfx::PointF at) {
  const gfx::Matrix m = g_.transform();
  if (m.m11 != 1 || m.m22 != 1 || m.m12 != 0 || m.m21 != 0)
    return map_painter::draw_outlined_label(label, at);
  if (!label.drawable_from_glyphs()) return map_painter::draw_outlined_label(label, at);
  // Whole pixels, so direct draws and the image drawn alike land alike.
  const gfx::PointF pixel{std::round(at.x), std::round(at.y)};
  gfx::PointF corner;
  const gfx::Bitmap* image = label.image(g_, corner);
  if (!image) return label.draw_glyphs(g_, pixel);
  const double w = image->width(), h = image->height();
  g_.draw_image(*image, gfx::RectF{pixel.x + corner.x, pixel.y + corner.y, w, h},
                gfx::RectF{0, 0, w, h}, nullptr);
}

std::unique_ptr<gfx::Bitmap> map_painter::load_image(std::string_view path) const {
  return gfx::Bitmap::from_file(path);
}

}  // namespace velmo
