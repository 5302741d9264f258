// Georeferenced raster images over GDAL: the raster SDK's role for the
// programs (open a file, its size and placement, a view window scaled to an
// output size, lines of pixels) and the little writing the demo and the
// tests need. Formats are named by GDAL's driver names ("GTiff", "ECW").
//
// Placement is the image's affine transform: map x = origin_x + column *
// pixel_x (+ row * rotation_x), map y = origin_y + row * pixel_y (+ column *
// rotation_y); pixel_y is negative for north-up images. Pixels are read as
// RGB bytes, three per pixel; a one-band image reads as grey in all three.
//
// A raster_image owns its dataset; one thread at a time per object. Distinct
// objects may be used from distinct threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct raster_placement {
  double origin_x = 0;
  double pixel_x = 1;
  double rotation_x = 0;
  double origin_y = 0;
  double rotation_y = 0;
  double pixel_y = -1;
};

// True when GDAL here reads the format (ECW needs a proprietary plug-in
// that is usually absent).
bool raster_reads_format(const std::string& format);

class raster_image {
 public:
  raster_image();
  ~raster_image();
  raster_image(const raster_image&) = delete;
  raster_image& operator=(const raster_image&) = delete;

  // Opens a file read-only; false when GDAL cannot read it as a raster.
  bool open(const std::string& path);
  // The same, trying only the named formats; an empty list opens nothing.
  bool open(const std::string& path, const std::vector<std::string>& formats);
  void close();
  bool is_open() const;
  int32_t width() const;
  int32_t height() const;
  int32_t bands() const;
  // False when the file carries no georeferencing (placement left as is).
  bool placement(raster_placement& out) const;

  // The window of the image (pixels; clipped to the image) that the
  // following reads cover, resampled to out_width x out_height. Defaults to
  // the whole image at its size. False for an empty window or output.
  bool set_view(int32_t x, int32_t y, int32_t w, int32_t h, int32_t out_width, int32_t out_height);
  int32_t view_width() const { return out_w_; }
  int32_t view_height() const { return out_h_; }
  // Reads output line `line` of the view as RGB bytes (3 x view_width).
  bool read_line(int32_t line, std::vector<uint8_t>& rgb);
  // Reads output line `line` of the view band-interleaved: the first
  // `count` bands (1 to bands()), view_width bytes each, one after another.
  bool read_band_line(int32_t line, int32_t count, std::vector<uint8_t>& samples);

 private:
  struct impl;
  std::unique_ptr<impl> d_;
  int32_t vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0, out_w_ = 0, out_h_ = 0;
};

// RGB bytes (3 per pixel, rows from the top) as the bytes of a baseline
// JPEG file at the quality (clamped to 10..100, the driver's range), through GDAL's JPEG driver
// in memory; false when GDAL here cannot write JPEG or the input is short.
// Any thread.
bool encode_jpeg(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, int32_t quality,
                 std::string& jpeg);

// Writes an RGB GeoTIFF (deflate-compressed, tiled) line by line, or one of
// another band count (1: grey, 4: RGB and a fourth band). The file
// is complete once finish() returns true; a writer destroyed unfinished
// leaves a file that must not be trusted. The projection is a WKT or
// "EPSG:n" text ("" for none). One thread at a time.
class geotiff_writer {
 public:
  geotiff_writer();
  ~geotiff_writer();
  geotiff_writer(const geotiff_writer&) = delete;
  geotiff_writer& operator=(const geotiff_writer&) = delete;

  bool create(const std::string& path, int32_t width, int32_t height,
              const raster_placement& placement, const std::string& projection, int32_t bands = 3);
  // Line `line` of pixel-interleaved bytes (bands x width; RGB for 3).
  bool write_line(int32_t line, const std::vector<uint8_t>& rgb);
  bool finish();

 private:
  struct impl;
  std::unique_ptr<impl> d_;
};

}  // namespace platform
