// A list of same-sized small images cut from one strip bitmap, left to
// right, with one colour made transparent (silver 192,192,192 or magenta
// 255,0,255 in the programs' strips). Used by list views and toolbars, which
// copy the images they take, so the list may be destroyed after use.
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/types.h"

namespace platform::gfx {
class Bitmap;
}

namespace platform::ui {

struct ImageListImpl;

class ImageList {
 public:
  ImageList();
  ~ImageList();
  ImageList(ImageList&&) noexcept;
  ImageList& operator=(ImageList&&) noexcept;

  // From a registered bitmap resource; false when absent or undecodable.
  bool CreateFromBitmap(int32_t bitmap_id, int image_width, Colour mask);
  bool CreateFromBytes(const std::vector<uint8_t>& encoded, int image_width, Colour mask);
  // An empty list of images of `size`; false for an empty size.
  bool Create(Size size);
  // Appends the images of a strip, cut at the list's image size from the
  // left (a strip higher than the images is cut at their height), the mask
  // colour made transparent; false when the list has no size or the bitmap
  // is absent or undecodable.
  bool Add(int32_t bitmap_id, Colour mask);
  bool AddBytes(const std::vector<uint8_t>& encoded, Colour mask);
  int GetImageCount() const;
  Size GetImageSize() const;
  // A copy of image `index` (null when there is none), e.g. to look at it.
  std::unique_ptr<gfx::Bitmap> GetImage(int index) const;

  ImageListImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<ImageListImpl> impl_;
};

}  // namespace platform::ui
