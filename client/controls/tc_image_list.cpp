#include "client/controls/tc_image_list.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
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

bool add_pixel_bitmap(int32_t bitmap_id, std::span<const std::string_view> rows,
                      std::span<const pixel_colour> palette) {
  if (rows.empty() || rows[0].empty()) return false;
  const int w = int(rows[0].size()), h = int(rows.size());
  platform::gfx::Bitmap b(w, h, platform::gfx::PixelFormat::kRgb32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      platform::ui::Colour c = kImageListMask;
      if (size_t(x) < rows[y].size())
        for (const pixel_colour& p : palette)
          if (p.key == rows[y][x]) {
            c = p.colour;
            break;
          }
      b.set_pixel(x, y, platform::gfx::Color(c.r, c.g, c.b));
    }
  std::vector<uint8_t> png;
  if (platform::gfx::encode_image(b, "image/png", &png) != platform::gfx::Status::kOk) return false;
  platform::ui::resources::add_bitmap(bitmap_id, std::move(png));
  return true;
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
