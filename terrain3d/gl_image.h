// gl_image: an image the 3D view draws as a texture: its GL texture name,
// its pixels as width x height x 3 bytes in blue, green, red order, rows one
// after the other without padding, and its size.
//
// load_image_file and load_image_resource decode an image file or one of
// the program's bitmap resources with rows in file order (top first);
// flip_rows turns them upside down. point_in_polygon and mask_parcel build
// the masked copy that highlights a parcel. Pure functions (the texture
// name is made by the view, on its context); any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "terrain3d/terrain_point.h"

namespace terrain3d {

struct gl_image {
  uint32_t texture = 0;
  std::vector<uint8_t> pixels;
  int32_t width = 0, height = 0;

  bool has_pixels() const { return !pixels.empty() && width > 0 && height > 0; }
  void free_pixels() {
    pixels.clear();
    pixels.shrink_to_fit();
    width = height = 0;
  }
};

// Empty pixels when the file or resource cannot be decoded.
gl_image load_image_file(const std::u16string& path);
gl_image load_image_resource(int32_t bitmap_id);
void flip_rows(gl_image& image);

struct point_2d {
  float x = 0, y = 0;
};

// The crossing-number test: each edge from the previous point to the
// current one (the first from the last point) whose end heights straddle
// p.y (y1 <= p.y < y2 or y2 <= p.y < y1) toggles the result when p lies to
// the left of it, computed in float. Empty polygons contain nothing.
bool point_in_polygon(point_2d p, std::span<const point_2d> polygon);

// A copy of `image` in which every pixel (j, i) inside the parcel mapped to
// pixels (px = (x - min x) * width / (max x - min x), likewise y) keeps only
// its red byte. Without parcel points the copy equals the image. The
// texture name is not copied.
gl_image mask_parcel(const gl_image& image, std::span<const terrain_point> parcel, float min_x,
                     float max_x, float min_y, float max_y);

}  // namespace terrain3d
