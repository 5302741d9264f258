#include "platform/gfx/bitmap.h"

#include "platform/gfx/qt_internal.h"

#include <cstring>

namespace platform::gfx {
namespace {

QImage::Format qformat(PixelFormat f) {
  return f == PixelFormat::kRgb32 ? QImage::Format_RGB32 : QImage::Format_ARGB32;
}

void set_96_dpi(QImage& image) {
  image.setDotsPerMeterX(kDotsPerMeter96);
  image.setDotsPerMeterY(kDotsPerMeter96);
}

}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format) : impl_(std::make_unique<Impl>()) {
  if (format == PixelFormat::kRgb24) format = PixelFormat::kRgb32;
  impl_->format = format;
  if (width > 0 && height > 0) {
    impl_->image = QImage(width, height, qformat(format));
    impl_->image.fill(format == PixelFormat::kRgb32 ? 0xFF000000u : 0u);
    set_96_dpi(impl_->image);
  }
}

Bitmap::Bitmap(int width, int height, int stride, PixelFormat format, uint8_t* scan0)
    : impl_(std::make_unique<Impl>()) {
  if (format == PixelFormat::kRgb24) format = PixelFormat::kRgb32;
  impl_->format = format;
  impl_->external = true;
  if (scan0 && width > 0 && height > 0 && stride >= width * 4) {
    impl_->image = QImage(scan0, width, height, stride, qformat(format));
    set_96_dpi(impl_->image);
  }
}

Bitmap::~Bitmap() = default;
Bitmap::Bitmap(Bitmap&& o) noexcept : impl_(std::make_unique<Impl>()) { std::swap(impl_, o.impl_); }
Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  std::swap(impl_, o.impl_);
  return *this;
}

std::unique_ptr<Bitmap> Bitmap::clone() const {
  auto copy = std::make_unique<Bitmap>(0, 0, impl_->format);
  copy->impl_->image = impl_->image.copy();
  return copy;
}

int Bitmap::width() const { return impl_->image.width(); }
int Bitmap::height() const { return impl_->image.height(); }
int Bitmap::stride() const { return int(impl_->image.bytesPerLine()); }
PixelFormat Bitmap::format() const { return impl_->format; }
bool Bitmap::over_caller_memory() const { return impl_->external; }

uint8_t* Bitmap::scan0() { return impl_->image.isNull() ? nullptr : impl_->image.bits(); }
const uint8_t* Bitmap::scan0() const {
  return impl_->image.isNull() ? nullptr : impl_->image.constBits();
}

Color Bitmap::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return colors::kTransparent;
  return row(y)[x];
}

void Bitmap::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  uint32_t v = c.argb();
  if (impl_->format == PixelFormat::kRgb32) v |= 0xFF000000u;
  row(y)[x] = v;
}

Status Bitmap::lock_bits(int x, int y, int w, int h, LockMode mode, PixelFormat format,
                         BitmapData* out) {
  if (!out || w <= 0 || h <= 0 || x < 0 || y < 0 || x > width() - w || y > height() - h)
    return Status::kInvalidParameter;
  out->x = x;
  out->y = y;
  out->width = w;
  out->height = h;
  out->mode = mode;
  out->format = format;
  out->copy.clear();
  if (format != PixelFormat::kRgb24) {
    out->stride = stride();
    out->scan0 = scan0() + ptrdiff_t(y) * stride() + ptrdiff_t(x) * 4;
    return Status::kOk;
  }
  out->stride = (w * 3 + 3) & ~3;
  out->copy.assign(size_t(out->stride) * size_t(h), 0);
  out->scan0 = out->copy.data();
  if (int(mode) & int(LockMode::kRead)) {
    for (int r = 0; r < h; ++r) {
      const uint32_t* src = row(y + r) + x;
      uint8_t* dst = out->scan0 + ptrdiff_t(r) * out->stride;
      for (int c = 0; c < w; ++c) {
        dst[3 * c] = uint8_t(src[c]);
        dst[3 * c + 1] = uint8_t(src[c] >> 8);
        dst[3 * c + 2] = uint8_t(src[c] >> 16);
      }
    }
  }
  return Status::kOk;
}

Status Bitmap::unlock_bits(BitmapData* data) {
  if (!data || !data->scan0) return Status::kInvalidParameter;
  if (data->format == PixelFormat::kRgb24 && (int(data->mode) & int(LockMode::kWrite))) {
    for (int r = 0; r < data->height; ++r) {
      uint32_t* dst = row(data->y + r) + data->x;
      const uint8_t* src = data->scan0 + ptrdiff_t(r) * data->stride;
      for (int c = 0; c < data->width; ++c)
        dst[c] = 0xFF000000u | uint32_t(src[3 * c + 2]) << 16 | uint32_t(src[3 * c + 1]) << 8 |
                 src[3 * c];
    }
  }
  data->copy.clear();
  data->scan0 = nullptr;
  return Status::kOk;
}

}  // namespace platform::gfx
