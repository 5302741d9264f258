// CImageButton: an owner-drawn push button (a dialog button of style
// BS_OWNERDRAW, bound with DDX_Control) that shows one bitmap and its
// caption, and carries a tooltip.
//
// The look depends only on the states of the draw request: the face
// colour, a raised frame unless pressed, a black frame when focused or
// pressed (not when disabled), a focus rectangle round the caption area, the
// image and the caption, both one pixel down and right while pressed. A
// disabled caption is engraved. The bitmap's mask colour is transparent.
//
// Three builds of the same button, chosen at construction:
//   kMaskPerCall  the registry program's: SetBitmap takes the mask colour,
//                 a disabled image is blended a quarter with the highlight;
//   kWhiteMask    the wine programs': as above, always with a white mask;
//   kGreyedCopy   the configuration tool's: white mask, no tooltip, and a
//                 disabled image drawn from a greyed, embossed copy.
//
// The layout (image_button_layout) is a pure function of the client size
// and the bitmap's size, recomputed when the bitmap or the size changes.
// The button owns its images; the dialog owns the control. UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "client/controls/tooltippable.h"
#include "platform/ui/controls.h"
#include "platform/ui/types.h"

namespace platform::gfx {
class Bitmap;
}

namespace velmo {

enum class image_button_form { kMaskPerCall, kWhiteMask, kGreyedCopy };

// Layout flags: caption shown, image at the right edge, image vertically
// centred with the caption beside it, image at the bottom with the caption
// above, image horizontally centred, focus rectangle round the caption
// area instead of the whole button.
inline constexpr int32_t kImageButtonCaption = 0x01;
inline constexpr int32_t kImageButtonRight = 0x02;
inline constexpr int32_t kImageButtonVCentre = 0x04;
inline constexpr int32_t kImageButtonBottom = 0x08;
inline constexpr int32_t kImageButtonHCentre = 0x10;
inline constexpr int32_t kImageButtonFocusCaption = 0x20;
// What every button uses: caption, image on the left centred vertically,
// focus round the caption.
inline constexpr int32_t kImageButtonDefaultLayout = 0x25;

struct image_button_rects {
  platform::ui::Rect image;
  platform::ui::Rect caption;
  platform::ui::Rect focus;
};

// The three rectangles for the flags, the client size and the bitmap size.
image_button_rects image_button_layout(int32_t flags, platform::ui::Size client,
                                       platform::ui::Size bitmap);

class CImageButton : public platform::ui::Button, public tooltippable {
 public:
  explicit CImageButton(image_button_form form = image_button_form::kMaskPerCall);
  ~CImageButton() override;

  // Loads bitmap resource `id`; false, no image shown, when it is missing
  // or cannot be decoded. The one-argument form masks white; so does every
  // call of the two forms that always mask white.
  bool SetBitmap(int32_t id, platform::ui::Colour mask);
  bool SetBitmap(int32_t id);

  // Lays out again first when the client size changed since the last time.
  void DrawItem(platform::ui::DrawItemStruct& item) override;

  // The layout of the last recomputation, for the dialogs and tests.
  const image_button_rects& layout() const { return rects_; }
  bool image_loaded() const { return loaded_; }
  image_button_form form() const { return form_; }

 private:
  void Relayout(platform::ui::Size client);

  image_button_form form_;
  platform::ui::Colour mask_{255, 255, 255};
  platform::ui::Size bitmap_size_;
  std::unique_ptr<platform::gfx::Bitmap> image_;     // the mask made transparent
  std::unique_ptr<platform::gfx::Bitmap> disabled_;  // how a disabled button shows it
  bool loaded_ = false;
  int32_t flags_ = kImageButtonDefaultLayout;
  image_button_rects rects_;
  platform::ui::Colour caption_colour_;
  platform::ui::Size laid_out_for_;
};

}  // namespace velmo
