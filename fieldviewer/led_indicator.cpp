#include "fieldviewer/led_indicator.h"

#include "fieldviewer/led_bitmap.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/image_attributes.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace gfx = platform::gfx;

namespace {
constexpr uint32_t kOffTimer = 1;
}

CLed::CLed() {
  if (auto bytes = platform::ui::resources::bitmap(kLedBitmapId))
    bitmap_ = gfx::Bitmap::from_memory(*bytes);
}

CLed::~CLed() = default;

void CLed::Draw(int32_t led_state, gfx::Graphics& g, int32_t led_row, int32_t led_row_offset) {
  if (!bitmap_) return;
  platform::ui::Rect r = GetClientRect();
  if (r.Width() >= kLedSize && r.Height() >= kLedSize) {
    r.left += (r.Width() - kLedSize) / 2;
    r.top += (r.Height() - kLedSize) / 2;
  }
  gfx::ImageAttributes key;
  key.set_color_key(gfx::Color(255, 0, 255), gfx::Color(255, 0, 255));
  const uint32_t saved = g.save();
  g.set_interpolation_mode(gfx::InterpolationMode::kNearestNeighbor);
  g.draw_image(*bitmap_,
               gfx::RectF{double(r.left), double(r.top), double(kLedSize), double(kLedSize)},
               gfx::RectF{double(led_state * kLedSize), double(led_row + led_row_offset),
                          double(kLedSize), double(kLedSize)},
               &key);
  g.restore(saved);
}

void CLed::OnPaint(gfx::Graphics& g) { Draw(state, g, row, row_offset); }

void CLed::OnTimer(uint32_t id) {
  if (id != kOffTimer) return;
  state = kLedOff;
  Invalidate();
  KillTimer(kOffTimer);
  blink_timer = false;
}

}  // namespace velmo
