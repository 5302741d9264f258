#include "terrain3d/gl_image.h"

#include <algorithm>

#include "core/gdiplus_startup.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/resources.h"

namespace terrain3d {
namespace {

gl_image from_bitmap(platform::gfx::Bitmap* bitmap) {
  gl_image out;
  if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return out;
  platform::gfx::BitmapData data;
  if (bitmap->lock_bits(0, 0, bitmap->width(), bitmap->height(), platform::gfx::LockMode::kRead,
                        platform::gfx::PixelFormat::kRgb24, &data) != platform::gfx::Status::kOk)
    return out;
  out.width = data.width;
  out.height = data.height;
  const size_t row_bytes = size_t(out.width) * 3;
  out.pixels.resize(row_bytes * size_t(out.height));
  for (int32_t y = 0; y < out.height; ++y)
    std::copy_n(data.scan0 + ptrdiff_t(y) * data.stride, row_bytes,
                out.pixels.data() + row_bytes * size_t(y));
  bitmap->unlock_bits(&data);
  return out;
}

}  // namespace

gl_image load_image_file(const std::u16string& path) {
  velmo::InitGDIPlus gdiplus;
  gdiplus.Initialize();
  auto bitmap = platform::gfx::Bitmap::from_file(path);
  return from_bitmap(bitmap.get());
}

gl_image load_image_resource(int32_t bitmap_id) {
  velmo::InitGDIPlus gdiplus;
  gdiplus.Initialize();
  const auto bytes = platform::ui::resources::bitmap(bitmap_id);
  if (!bytes) return {};
  auto bitmap = platform::gfx::Bitmap::from_memory(*bytes);
  return from_bitmap(bitmap.get());
}

void flip_rows(gl_image& image) {
  if (!image.has_pixels()) return;
  const size_t row_bytes = size_t(image.width) * 3;
  for (int32_t top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.pixels.begin() + ptrdiff_t(row_bytes * size_t(top)),
                     image.pixels.begin() + ptrdiff_t(row_bytes * size_t(top + 1)),
                     image.pixels.begin() + ptrdiff_t(row_bytes * size_t(bottom)));
}

bool point_in_polygon(point_2d p, std::span<const point_2d> polygon) {
  bool inside = false;
  const size_t n = polygon.size();
  for (size_t i = 0, prev = n - 1; i < n; prev = i++) {
    const float x1 = polygon[prev].x, y1 = polygon[prev].y;
    const float x2 = polygon[i].x, y2 = polygon[i].y;
    if ((y1 <= p.y && p.y < y2) || (y2 <= p.y && p.y < y1)) {
      if (p.x < x1 + (p.y - y1) * (x2 - x1) / (y2 - y1)) inside = !inside;
    }
  }
  return inside;
}

gl_image mask_parcel(const gl_image& image, std::span<const terrain_point> parcel, float min_x,
                     float max_x, float min_y, float max_y) {
  gl_image out;
  out.pixels = image.pixels;
  out.width = image.width;
  out.height = image.height;
  if (!out.has_pixels() || parcel.empty()) return out;
  std::vector<point_2d> mapped;
  mapped.reserve(parcel.size());
  for (const terrain_point& q : parcel)
    mapped.push_back({(q.x - min_x) * float(out.width) / (max_x - min_x),
                      (q.y - min_y) * float(out.height) / (max_y - min_y)});
  for (int32_t i = 0; i < out.height; ++i)
    for (int32_t j = 0; j < out.width; ++j) {
      if (!point_in_polygon({float(j), float(i)}, mapped)) continue;
      uint8_t* px = out.pixels.data() + (size_t(i) * size_t(out.width) + size_t(j)) * 3;
      px[0] = 0;  // blue
      px[1] = 0;  // green
    }
  return out;
}

}  // namespace terrain3d
