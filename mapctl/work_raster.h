// work_raster: a named working raster of the map control, an off-screen
// 32-bit ARGB bitmap laid over a rectangle of the map, into which the
// images of a raster layer are drawn so that they can be analysed pixel by
// pixel (crown detection, polygonising).
//
// Mapping: a raster of W x H pixels over (x1, y1, x2, y2) maps the world
// point (x, y) to the pixel point ((x - x1) * W / (x2 - x1), (y - y1) * H /
// (y2 - y1)) and back. Pixel row 0 lies at the south edge y1: the raster
// holds the map mirrored with respect to an ordinary image, and images are
// drawn into it through the same mapping, so their upper edge lands on the
// larger rows.
//
// Size: a raster is at most kMaxRasterSide pixels each way and
// kMaxRasterPixels in all (the seed fills keep coordinates in 16 bits);
// initialise refuses anything larger, or empty, and leaves the raster
// without a bitmap.
//
// The pixel operations work on the locked pixels (lock .. unlock); unlocked,
// they do nothing. Drawing an image needs the pixels unlocked.
//
// Owns its bitmap and vertex buffer; borrowed by the operations. One thread
// at a time (the map control's).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/extent.h"
#include "core/geometry_values.h"
#include "mapctl/contour_trace.h"
#include "mapctl/raster_pixels.h"
#include "mapctl/view_transform.h"
#include "platform/gfx/bitmap.h"

namespace velmo {

// The pixel size of a raster over the extent at `pixel_size` map units a
// pixel: W = ceil(ceil(|x2 - x1|) / pixel_size), H likewise; refused
// (ok false) when the pixel size is not a positive number or the raster
// would be empty or over the size cap.
struct raster_size {
  int32_t width = 0, height = 0;
  bool ok = false;
};
raster_size raster_size_for(const extent& area, double pixel_size);

// What map_control::raster_pixel_values did: filled the raster, or found no
// raster of the name, no raster layer of the name, or refused the size.
enum class raster_fill_result : int32_t {
  filled = 0,
  no_raster = 1,
  no_raster_layer = 2,
  size_refused = 3,
};

class work_raster {
 public:
  // The vertex buffer's first allocation: 65,536 vertices (it grows beyond).
  static constexpr size_t kVertexBuffer = 65536;

  work_raster() = default;
  work_raster(const work_raster&) = delete;
  work_raster& operator=(const work_raster&) = delete;

  extent area;               // the map rectangle the raster covers
  pixel_box region;          // last area of the box-tracking seed fill
  view_transform mapping;    // pixels (0, 0, W, H) <-> area
  std::vector<geo_point> vertices;  // written by contour tracing

  // A new W x H bitmap, every pixel kRasterClear, over the extent; false,
  // and no bitmap, when the size is refused (see raster_size_for).
  bool initialise(int32_t width, int32_t height, const extent& over);
  // Frees the bitmap and the vertex buffer.
  void destroy();
  bool has_bitmap() const { return bitmap_ != nullptr; }
  int32_t width() const { return bitmap_ ? bitmap_->width() : 0; }
  int32_t height() const { return bitmap_ ? bitmap_->height() : 0; }
  const platform::gfx::Bitmap* bitmap() const { return bitmap_.get(); }

  // Locks the pixels for reading and writing; false without a bitmap.
  bool lock();
  void unlock();
  bool locked() const { return !pixels_.empty(); }
  // The locked pixels; an empty grid while unlocked.
  const pixel_grid& pixels() const { return pixels_; }
  int32_t row_pitch() const { return pixels_.pitch; }

  platform::geo_point to_world(double px, double py) const { return mapping.window_to_map(px, py); }
  platform::gfx::PointF to_pixel(double x, double y) const { return mapping.map_to_window(x, y); }

  // Vertex count 0; allocates the buffer on first use.
  void start_vertices();
  // The one-pixel outline of the rectangle: columns xa and xb from row ya
  // to yb, rows ya and yb from column xa to xb (clipped to the raster).
  void frame(uint32_t colour, int32_t xa, int32_t ya, int32_t xb, int32_t yb);
  // The rectangle's pixels (clipped) become kRasterWhite.
  void fill_white(int32_t xa, int32_t ya, int32_t xb, int32_t yb);
  // The 4-connected area of the seed's colour within the rectangle becomes
  // kRasterFilled (nothing when the seed has that colour already).
  void seed_fill(int32_t x, int32_t y, const pixel_box& within);
  // The same within the window, also painting the area kRasterFilled in the
  // mask (a locked raster of the same size) and recording its box in
  // `region` (empty when nothing was filled).
  void seed_fill_tracking(int32_t x, int32_t y, work_raster& mask, const pixel_box& within);
  // The same over the whole raster with kRasterTraced.
  void seed_fill_marking(int32_t x, int32_t y);
  // The outlines of the areas of the target colour met in the scan
  // (mapctl/contour_trace.h), into the vertex buffer from its current count.
  void trace(std::vector<contour_record>& contours, uint8_t hole, uint32_t target,
             const pixel_box& scan);

  // Loads the image (platform/gfx, or platform/raster for GeoTIFF files)
  // and draws all of it into the world rectangle with upper-left corner
  // (x1, y2) and lower-right (x2, y1), through the mapping. False, nothing
  // drawn, when it cannot be loaded, without a bitmap or while locked.
  bool draw_image_file(const std::string& path_cp1252, double x1, double y2, double x2, double y1);

 private:
  std::unique_ptr<platform::gfx::Bitmap> bitmap_;
  platform::gfx::BitmapData lock_data_;
  pixel_grid pixels_;
};

}  // namespace velmo
