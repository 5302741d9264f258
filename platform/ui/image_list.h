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
  int GetImageCount() const;
  Size GetImageSize() const;

  ImageListImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<ImageListImpl> impl_;
};

}  // namespace platform::ui
