// True-colour image lists for toolbars and lists: CTCImageList cuts a
// strip bitmap resource (square images side by side, left to right) into
// 32-bit images with one key colour made transparent; SetToolBarImageList
// gives a toolbar its images of one kind from a strip of 20 x 20 images
// keyed on silver; add_pixel_bitmap registers a small strip drawn as text.
// The toolbars themselves are the layer's, which keep 32-bit
// images already. A missing bitmap gives no images and reports nothing.
// The toolbar keeps copies of the images, so a list may end after use.
// UI thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ui/image_list.h"
#include "platform/ui/types.h"

namespace platform::ui {
class ToolBar;
}

namespace velmo {

inline constexpr platform::ui::Colour kToolbarMask{192, 192, 192};  // silver
inline constexpr platform::ui::Colour kImageListMask{255, 0, 255};  // magenta

// Toolbar messages naming which list SetToolBarImageList sets.
inline constexpr uint32_t TB_SETIMAGELIST = 0x430;
inline constexpr uint32_t TB_SETHOTIMAGELIST = 0x434;
inline constexpr uint32_t TB_SETDISABLEDIMAGELIST = 0x436;

inline constexpr int32_t kToolbarImageSize = 20;

class CTCImageList : public platform::ui::ImageList {
 public:
  // Appends the bitmap's images at the list's size, `mask` transparent;
  // 0 when the bitmap cannot be loaded, else 1.
  int32_t AddBitmap(int32_t bitmap_id, platform::ui::Colour mask);
  // A list of h x h images, h the bitmap's height, filled from it with
  // magenta transparent; 0 when the bitmap cannot be loaded.
  int32_t CreateFromBitmap(int32_t bitmap_id);
};

// One colour of a bitmap drawn as text: the character that stands for it.
struct pixel_colour {
  char key;
  platform::ui::Colour colour;
};

// Registers bitmap `bitmap_id` drawn from rows of characters, one character
// a pixel, left to right and top down, as wide as the first row. A character
// the palette lacks, and the missing end of a shorter row, is magenta (the
// key of CreateFromBitmap). False, nothing registered, for no rows or an
// empty first row.
bool add_pixel_bitmap(int32_t bitmap_id, std::span<const std::string_view> rows,
                      std::span<const pixel_colour> palette);

// Builds a 20 x 20 list from the bitmap and gives it to the toolbar as its
// normal (TB_SETIMAGELIST), hot (TB_SETHOTIMAGELIST) or disabled
// (TB_SETDISABLEDIMAGELIST) images; another message gives nothing; 1.
int32_t SetToolBarImageList(platform::ui::ToolBar& toolbar, uint32_t message, int32_t bitmap_id);

}  // namespace velmo
