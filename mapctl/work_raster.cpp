// The working raster: size, mapping, locking and its pixel operations.

#include "mapctl/work_raster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "mapctl/raster_image_load.h"
#include "mapctl/seed_fill.h"
#include "platform/gfx/graphics.h"

namespace velmo {

namespace gfx = platform::gfx;

raster_size raster_size_for(const extent& area, double pixel_size) {
  raster_size size;
  if (!(pixel_size > 0) || !std::isfinite(pixel_size)) return size;
  const double w = std::ceil(double(area.whole_width()) / pixel_size);
  const double h = std::ceil(double(area.whole_height()) / pixel_size);
  if (!(w >= 1 && h >= 1 && w <= kMaxRasterSide && h <= kMaxRasterSide && w * h <= double(kMaxRasterPixels)))
    return size;
  return {int32_t(w), int32_t(h), true};
}

bool work_raster::initialise(int32_t width, int32_t height, const extent& over) {
  unlock();
  bitmap_.reset();
  area = over;
  region = {};
  mapping.set_window({0, 0, double(std::max(width, 0)), double(std::max(height, 0))});
  mapping.set_map(over);
  if (width < 1 || height < 1 || width > kMaxRasterSide || height > kMaxRasterSide ||
      int64_t(width) * height > kMaxRasterPixels)
    return false;
  bitmap_ = std::make_unique<gfx::Bitmap>(width, height, gfx::PixelFormat::kArgb32);
  if (bitmap_->width() != width || bitmap_->height() != height) {
    bitmap_.reset();
    return false;
  }
  return true;
}

void work_raster::destroy() {
  unlock();
  bitmap_.reset();
  vertices = {};
}

bool work_raster::lock() {
  if (!bitmap_) return false;
  if (locked()) return true;
  if (bitmap_->lock_bits(0, 0, bitmap_->width(), bitmap_->height(), gfx::LockMode::kReadWrite,
                         gfx::PixelFormat::kArgb32, &lock_data_) != gfx::Status::kOk)
    return false;
  pixels_ = {reinterpret_cast<uint32_t*>(lock_data_.scan0), lock_data_.width, lock_data_.height,
             lock_data_.stride / 4};
  return true;
}

void work_raster::unlock() {
  if (!locked()) return;
  bitmap_->unlock_bits(&lock_data_);
  pixels_ = {};
}

void work_raster::start_vertices() {
  if (vertices.capacity() == 0) vertices.reserve(kVertexBuffer);
  vertices.clear();
}

void work_raster::frame(uint32_t colour, int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
  const pixel_grid& g = pixels_;
  if (g.empty()) return;
  auto put = [&](int32_t x, int32_t y) {
    if (g.inside(x, y)) g.at(x, y) = colour;
  };
  for (int32_t y = std::max(ya, 0); y <= std::min(yb, g.height - 1); ++y) {
    put(xa, y);
    put(xb, y);
  }
  for (int32_t x = std::max(xa, 0); x <= std::min(xb, g.width - 1); ++x) {
    put(x, ya);
    put(x, yb);
  }
}

void work_raster::fill_white(int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
  const pixel_grid& g = pixels_;
  if (g.empty()) return;
  const int32_t x0 = std::max(xa, 0), x1 = std::min(xb, g.width - 1);
  if (x0 > x1) return;
  for (int32_t y = std::max(ya, 0); y <= std::min(yb, g.height - 1); ++y)
    std::fill(g.row(y) + x0, g.row(y) + x1 + 1, kRasterWhite);
}

void work_raster::seed_fill(int32_t x, int32_t y, const pixel_box& within) {
  velmo::seed_fill(pixels_, x, y, within, kRasterFilled);
}

void work_raster::seed_fill_tracking(int32_t x, int32_t y, work_raster& mask,
                                     const pixel_box& within) {
  region = velmo::seed_fill(pixels_, x, y, within, kRasterFilled, &mask.pixels());
}

void work_raster::seed_fill_marking(int32_t x, int32_t y) {
  velmo::seed_fill(pixels_, x, y, pixels_.whole(), kRasterTraced);
}

void work_raster::trace(std::vector<contour_record>& contours, uint8_t hole, uint32_t target,
                        const pixel_box& scan) {
  trace_contours(pixels_, mapping, target, hole, scan, vertices, contours);
}

bool work_raster::draw_image_file(const std::string& path_cp1252, double x1, double y2, double x2,
                                  double y1) {
  if (!bitmap_ || locked()) return false;
  const gfx::PointF ul = to_pixel(x1, y2), ur = to_pixel(x2, y2), ll = to_pixel(x1, y1);
  // Read no finer than the raster will hold it (at least one pixel).
  const auto fit = [](double length) {
    return int32_t(std::clamp(std::ceil(std::abs(length)), 1.0, double(kMaxRasterSide)));
  };
  std::unique_ptr<gfx::Bitmap> image =
      load_raster_image(path_cp1252, fit(ur.x - ul.x), fit(ll.y - ul.y));
  if (!image || image->width() <= 0 || image->height() <= 0) return false;
  gfx::Graphics graphics(*bitmap_);
  // Exact pixel values: polygonising looks for patches of one colour.
  graphics.set_interpolation_mode(gfx::InterpolationMode::kNearestNeighbor);
  graphics.draw_image(*image, std::array<gfx::PointF, 3>{ul, ur, ll},
                      gfx::RectF{0, 0, double(image->width()), double(image->height())});
  return true;
}

}  // namespace velmo
