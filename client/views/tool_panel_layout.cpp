#include "client/views/tool_panel_layout.h"

namespace velmo {

namespace {
platform::ui::Rect at(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {x, y, x + width, y + height};
}
}  // namespace

panel_layout compute_panel_layout(int32_t b, int32_t w, int32_t pw, int32_t ph, int32_t th) {
  panel_layout l;
  l.block_list = at(0, b + 2, w, ph - th - 2 * b - 206);
  l.tab_toolbar = at(0, ph - th - b - 204, w, b);
  l.tab_list = at(0, ph - th - 204, w, 200);
  l.tabs = at(2, ph - th - 2, pw - 4, th);
  return l;
}

}  // namespace velmo
