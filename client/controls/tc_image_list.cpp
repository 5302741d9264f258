#include "client/controls/tc_image_list.h"

#include "platform/gfx/bitmap.h"
#include "platform/ui/frame.h"
#include "platform/ui/resources.h"

namespace velmo {

int32_t CTCImageList::AddBitmap(int32_t bitmap_id, platform::ui::Colour mask) {
  return Add(bitmap_id, mask) ? 1 : 0;
}

int32_t CTCImageList::CreateFromBitmap(int32_t bitmap_id) {
  auto bytes = platform::ui::resources::bitmap(bitmap_id);
  if (!bytes) return 0;
  auto strip = platform::gfx::Bitmap::from_memory(*bytes);
  if (!strip) return 0;
  const int32_t h = strip->height();
  if (!Create({h, h})) return 0;
  return AddBitmap(bitmap_id, kImageListMask);
}

int32_t SetToolBarImageList(platform::ui::ToolBar& toolbar, uint32_t message, int32_t bitmap_id) {
  CTCImageList list;
  if (list.Create({kToolbarImageSize, kToolbarImageSize})) list.AddBitmap(bitmap_id, kToolbarMask);
  if (message == TB_SETIMAGELIST) toolbar.SetImageList(list);
  else if (message == TB_SETHOTIMAGELIST) toolbar.SetHotImageList(list);
  else if (message == TB_SETDISABLEDIMAGELIST) toolbar.SetDisabledImageList(list);
  return 1;
}

}  // namespace velmo
