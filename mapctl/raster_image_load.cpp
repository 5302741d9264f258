// Raster record images for the working rasters.

#include "mapctl/raster_image_load.h"

#include <algorithm>
#include <vector>

#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/raster/raster.h"

namespace velmo {

namespace {

std::unique_ptr<platform::gfx::Bitmap> load_geotiff(std::string_view path, int32_t max_width,
                                                    int32_t max_height) {
  platform::raster_image image;
  if (!image.open(platform::cp1252_to_utf8(path))) return nullptr;
  const int32_t w = image.width(), h = image.height();
  const int32_t out_w = std::clamp(max_width, 1, std::max(w, 1));
  const int32_t out_h = std::clamp(max_height, 1, std::max(h, 1));
  if (!image.set_view(0, 0, w, h, out_w, out_h)) return nullptr;
  auto bitmap = std::make_unique<platform::gfx::Bitmap>(image.view_width(), image.view_height(),
                                                        platform::gfx::PixelFormat::kRgb32);
  std::vector<uint8_t> rgb;
  for (int32_t line = 0; line < image.view_height(); ++line) {
    if (!image.read_line(line, rgb) || rgb.size() < size_t(3) * size_t(image.view_width()))
      return nullptr;
    uint32_t* row = bitmap->row(line);
    for (int32_t x = 0; x < image.view_width(); ++x) {
      const uint8_t* p = &rgb[size_t(3) * size_t(x)];
      row[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
  return bitmap;
}

}  // namespace

std::unique_ptr<platform::gfx::Bitmap> load_raster_image(std::string_view path_cp1252,
                                                         int32_t max_width, int32_t max_height) {
  if (ends_with_nocase(path_cp1252, ".tif") || ends_with_nocase(path_cp1252, ".tiff"))
    return load_geotiff(path_cp1252, max_width, max_height);
  return platform::gfx::Bitmap::from_file(path_cp1252);
}

}  // namespace velmo
