// Bitmaps: 32-bit ARGB pixel grids with direct pixel access, loaded from or
// saved to image files, or laid over the caller's own pixel memory.
//
// Pixels are 32-bit words 0xAARRGGBB in native byte order (B, G, R, A in
// memory on this platform), not premultiplied; row 0 is the top row and rows
// are stride() bytes apart. A bitmap made over caller memory never copies or
// frees it: the caller keeps it alive and unchanged in size while the bitmap
// lives, and both sides see each other's writes. kRgb32 bitmaps hold 0xFF in
// the alpha byte. Images decoded from files become kArgb32 when the file has
// transparency, kRgb32 otherwise. One thread at a time per bitmap.
#pragma once

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/status.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

enum class PixelFormat {
  kArgb32,  // 0xAARRGGBB
  kRgb32,   // 0xFFRRGGBB
  kRgb24,   // bytes B, G, R; only as a locked copy (lock_bits)
};

enum class LockMode { kRead = 1, kWrite = 2, kReadWrite = 3 };

// A locked rectangle of pixels. For the bitmap's own 32-bit format the
// pointer is into the bitmap; for another format it is a converted copy that
// unlock_bits writes back when the lock allows writing.
struct BitmapData {
  int width = 0;
  int height = 0;
  int stride = 0;
  PixelFormat format = PixelFormat::kArgb32;
  uint8_t* scan0 = nullptr;
  // Internal: where the rectangle lies and the copy, if any.
  int x = 0, y = 0;
  LockMode mode = LockMode::kRead;
  std::vector<uint8_t> copy;
};

class Bitmap {
 public:
  // Transparent black (kArgb32) or opaque black (kRgb32) pixels.
  Bitmap(int width, int height, PixelFormat format = PixelFormat::kArgb32);
  // Over caller memory of `height` rows of `stride` bytes (32-bit formats).
  Bitmap(int width, int height, int stride, PixelFormat format, uint8_t* scan0);
  ~Bitmap();
  Bitmap(Bitmap&&) noexcept;
  Bitmap& operator=(Bitmap&&) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Decoding: JPEG, PNG, BMP, TIFF (and GIF). Null on failure, with the reason
  // in *status when given (kFileNotFound, kUnknownImageFormat ...).
  static std::unique_ptr<Bitmap> from_file(const std::u16string& path, Status* status = nullptr);
  static std::unique_ptr<Bitmap> from_file(std::string_view path_cp1252, Status* status = nullptr);
  static std::unique_ptr<Bitmap> from_memory(std::span<const uint8_t> bytes, Status* status = nullptr);

  // A deep copy (never over caller memory).
  std::unique_ptr<Bitmap> clone() const;

  int width() const;
  int height() const;
  int stride() const;
  PixelFormat format() const;
  bool over_caller_memory() const;

  uint8_t* scan0();
  const uint8_t* scan0() const;
  uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(scan0() + ptrdiff_t(y) * stride()); }
  const uint32_t* row(int y) const {
    return reinterpret_cast<const uint32_t*>(scan0() + ptrdiff_t(y) * stride());
  }

  // Out-of-range reads give transparent black; out-of-range writes are ignored.
  Color get_pixel(int x, int y) const;
  void set_pixel(int x, int y, Color c);

  // kInvalidParameter for a rectangle outside the bitmap or kRgb24 with a
  // 32-bit request mismatch that cannot be served.
  Status lock_bits(int x, int y, int width, int height, LockMode mode, PixelFormat format,
                   BitmapData* out);
  Status unlock_bits(BitmapData* data);

  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Images are bitmaps; the name reads better where a picture is loaded to draw.
using Image = Bitmap;

}  // namespace platform::gfx
