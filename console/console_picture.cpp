#include "console/console_picture.h"

#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphics.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

console_picture::console_picture(int32_t resource_id, kind k) {
  const std::optional<std::vector<uint8_t>> bytes =
      k == kind::bitmap ? ui::resources::bitmap(resource_id) : ui::resources::icon(resource_id);
  if (bytes) image_ = platform::gfx::Bitmap::from_memory(std::span<const uint8_t>(*bytes));
}

console_picture::~console_picture() = default;

void console_picture::OnPaint(platform::gfx::Graphics& g) {
  if (!image_) return;
  const ui::Rect r = GetClientRect();
  const double x = (r.Width() - image_->width()) / 2;
  const double y = (r.Height() - image_->height()) / 2;
  g.draw_image(*image_, x < 0 ? 0 : x, y < 0 ? 0 : y);
}

void console_picture::OnRButtonUp(uint32_t, ui::Point p) {
  if (context_menu) context_menu(ClientToScreen(p));
}

}  // namespace velmo
