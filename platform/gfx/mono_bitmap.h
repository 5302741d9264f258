// One-bit bitmaps for raster tracing: clear, draw wide lines with round ends,
// read pixels, flood-fill a region of one colour, read and write all rows.
//
// Layout: rows top-down, each row stride() = 4 * ceil(width / 32) bytes (rows
// padded to 32 bits), the most significant bit of a byte is its leftmost
// pixel. Bit 0 is the background (black), bit 1 the drawn colour (white).
// Pixel (x, y) is the unit square centred on the integer point (x, y), as in
// the old device interface the tracer was written for. Not thread-safe; no
// toolkit needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gfx {

class MonoBitmap {
 public:
  MonoBitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  size_t size_bytes() const { return bits_.size(); }
  uint8_t* data() { return bits_.data(); }
  const uint8_t* data() const { return bits_.data(); }

  void clear(bool value = false);
  // Out of range: false.
  bool get_pixel(int x, int y) const;
  void set_pixel(int x, int y, bool value);

  // Paints the pixels x0 <= x < x1, y0 <= y < y1 (clipped to the bitmap).
  void fill_rect(int x0, int y0, int x1, int y1, bool value = true);

  // Every pixel whose centre lies within width / 2 of the segment (so the ends
  // are semicircles); widths of 1 or less draw a one-pixel line that includes
  // both end points.
  void draw_line(double x0, double y0, double x1, double y1, double width, bool value = true);

  // Paints with `value` the region of the colour found at (x, y) connected
  // to it through edge neighbours (also corner neighbours when asked).
  // Returns the number of pixels changed; 0 when (x, y) is outside or
  // already has `value`.
  int64_t flood_fill(int x, int y, bool value, bool eight_connected = false);

 private:
  void set_span(int y, int x0, int x1, bool value);

  int width_;
  int height_;
  int stride_;
  std::vector<uint8_t> bits_;
};

}  // namespace platform::gfx
