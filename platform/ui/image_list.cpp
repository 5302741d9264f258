#include "platform/ui/image_list.h"

#include <QBitmap>
#include <QImage>

#include "platform/gfx/qt_bridge.h"
#include "platform/ui/image_list_qt.h"
#include "platform/ui/resources.h"

namespace platform::ui {

ImageList::ImageList() : impl_(std::make_unique<ImageListImpl>()) {}
ImageList::~ImageList() = default;
ImageList::ImageList(ImageList&&) noexcept = default;
ImageList& ImageList::operator=(ImageList&&) noexcept = default;

bool ImageList::CreateFromBitmap(int32_t bitmap_id, int image_width, Colour mask) {
  auto bytes = resources::bitmap(bitmap_id);
  return bytes && CreateFromBytes(*bytes, image_width, mask);
}

bool ImageList::CreateFromBytes(const std::vector<uint8_t>& encoded, int image_width, Colour mask) {
  impl_->images.clear();
  impl_->size = {};
  QImage strip;
  if (image_width <= 0 || !strip.loadFromData(encoded.data(), static_cast<int>(encoded.size())))
    return false;
  return Create({image_width, strip.height()}) && AddBytes(encoded, mask) && GetImageCount() > 0;
}

bool ImageList::Create(Size size) {
  impl_->images.clear();
  impl_->size = size.cx > 0 && size.cy > 0 ? size : Size{};
  return impl_->size.cx > 0;
}

bool ImageList::Add(int32_t bitmap_id, Colour mask) {
  auto bytes = resources::bitmap(bitmap_id);
  return bytes && AddBytes(*bytes, mask);
}

bool ImageList::AddBytes(const std::vector<uint8_t>& encoded, Colour mask) {
  const Size size = impl_->size;
  QImage strip;
  if (size.cx <= 0 || !strip.loadFromData(encoded.data(), static_cast<int>(encoded.size())))
    return false;
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(mask.r, mask.g, mask.b);
  for (int y = 0; y < strip.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF)) line[x] = 0;
  }
  for (int x = 0; x + size.cx <= strip.width(); x += size.cx)
    impl_->images.push_back(QPixmap::fromImage(strip.copy(x, 0, size.cx, size.cy)));
  return true;
}

int ImageList::GetImageCount() const { return static_cast<int>(impl_->images.size()); }
Size ImageList::GetImageSize() const { return impl_->size; }

std::unique_ptr<gfx::Bitmap> ImageList::GetImage(int index) const {
  if (index < 0 || index >= GetImageCount()) return nullptr;
  return gfx::bitmap_from_qimage(impl_->images[index].toImage());
}

}  // namespace platform::ui
