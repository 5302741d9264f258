#include "platform/gfx/qt_bridge.h"

#include "platform/gfx/qt_internal.h"
#include "platform/gfx/screen.h"

namespace platform::gfx {

Graphics graphics_over(QPainter& painter) {
  return Graphics(std::make_unique<Graphics::Impl>(&painter, nullptr, screen_dpi_x(), screen_dpi_y()));
}

QImage& qimage_of(Bitmap& bitmap) { return bitmap.impl().image; }
const QImage& qimage_of(const Bitmap& bitmap) { return bitmap.impl().image; }

std::unique_ptr<Bitmap> bitmap_from_qimage(const QImage& image) {
  const bool alpha = image.hasAlphaChannel();
  auto bitmap = std::make_unique<Bitmap>(0, 0, alpha ? PixelFormat::kArgb32 : PixelFormat::kRgb32);
  bitmap->impl().image = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  bitmap->impl().image.setDotsPerMeterX(kDotsPerMeter96);
  bitmap->impl().image.setDotsPerMeterY(kDotsPerMeter96);
  return bitmap;
}

QColor to_qcolor(Color c) { return qcolor(c); }
Color from_qcolor(const QColor& c) { return Color(uint32_t(c.rgba())); }

QFont to_qfont(const Font& font, double target_dpi, double device_dpi) {
  return qfont(font.family(), font.style(), font.em_pixels(target_dpi), device_dpi);
}

QString to_qstring(std::u16string_view text) { return qstring(text); }

}  // namespace platform::gfx
