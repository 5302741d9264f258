#include "client/controls/image_preview.h"

#include "platform/gfx/graphics.h"

namespace velmo {

CImagePreviewStatic::CImagePreviewStatic() = default;
CImagePreviewStatic::~CImagePreviewStatic() = default;

void CImagePreviewStatic::Load() {
  image_ = path_.empty() ? nullptr : platform::gfx::Bitmap::from_file(path_);
}

int32_t CImagePreviewStatic::Initialize() {
  if (!IsWindow()) return 0;
  Load();
  ready_ = true;
  return 1;
}

void CImagePreviewStatic::SetImageFile(const std::u16string& path) {
  path_ = path;
  Load();
  Invalidate();
}

void CImagePreviewStatic::OnPaint(platform::gfx::Graphics& g) {
  if (!ready_ || !image_) return;
  const platform::ui::Rect r = GetClientRect();
  g.draw_image(
      *image_,
      platform::gfx::RectF{double(r.left), double(r.top), double(r.Width()), double(r.Height())},
      platform::gfx::RectF{0, 0, double(image_->width()), double(image_->height())});
}

}  // namespace velmo
