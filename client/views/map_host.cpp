#include "client/views/map_host.h"

#include "platform/gfx/graphics.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

bool key_down(int vk) { return ui::GetKeyState(vk) < 0; }

}  // namespace

void RegisterMapHostClass() {}

MapHost::MapHost(map_link& map) : map_(map) {
  map_.map().set_invalidate_callback(&MapHost::invalidate_callback, this);
  map_.map().set_repaint_now_callback(&MapHost::repaint_now_callback, this);
}

MapHost::~MapHost() {
  host_callback_table& slots = map_.map().host_callbacks;
  if (slots.on_invalidate.user == this) slots.on_invalidate.set(nullptr, nullptr);
  if (slots.on_repaint_now.user == this) slots.on_repaint_now.set(nullptr, nullptr);
}

void MapHost::invalidate_callback(void* host) { static_cast<MapHost*>(host)->Invalidate(); }

void MapHost::repaint_now_callback(void* host) {
  auto* self = static_cast<MapHost*>(host);
  self->Invalidate();
  self->UpdateWindow();
}

void MapHost::OnPaint(gfx::Graphics& g) {
  ++paints_;
  ui::Rect r = GetClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (!map_image_ || map_image_->width() != r.Width() || map_image_->height() != r.Height()) {
    map_image_ = std::make_unique<gfx::Bitmap>(r.Width(), r.Height(), gfx::PixelFormat::kRgb32);
    screen_image_ = std::make_unique<gfx::Bitmap>(r.Width(), r.Height(), gfx::PixelFormat::kRgb32);
  }
  {
    gfx::Graphics m(*map_image_);
    m.clear(gfx::Color(255, 255, 255));
    map_.draw_map(m);
  }
  {
    gfx::Graphics s(*screen_image_);
    s.draw_image(*map_image_, 0, 0);
    map_.draw_overlay(s);
  }
  g.draw_image(*screen_image_, 0, 0);
}

void MapHost::OnSize(int32_t cx, int32_t cy) {
  map_.resize(cx, cy);
  Invalidate();
}

void MapHost::OnLButtonDown(uint32_t flags, ui::Point p) {
  SetFocus();
  map_.button_down(map_button::left, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnLButtonUp(uint32_t flags, ui::Point p) {
  map_.button_up(map_button::left, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnRButtonDown(uint32_t flags, ui::Point p) {
  map_.button_down(map_button::right, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnRButtonUp(uint32_t flags, ui::Point p) {
  map_.button_up(map_button::right, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnMButtonDown(uint32_t flags, ui::Point p) {
  map_.button_down(map_button::middle, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnMButtonUp(uint32_t flags, ui::Point p) {
  map_.button_up(map_button::middle, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnMouseMove(uint32_t flags, ui::Point p) {
  map_.mouse_move(flags, key_down(ui::VK_MENU), p.x, p.y);
}

// The wheel reports screen pixels; the map works in the window's.
bool MapHost::OnMouseWheel(uint32_t flags, int16_t delta, ui::Point p) {
  ui::Point c = ScreenToClient(p);
  map_.wheel(delta, flags, key_down(ui::VK_MENU), c.x, c.y);
  return true;
}

void MapHost::OnKeyDown(int vk, uint32_t) {
  map_.key_down(vk, key_down(ui::VK_CONTROL), key_down(ui::VK_MENU));
}
void MapHost::OnKeyUp(int vk, uint32_t) {
  map_.key_up(vk, key_down(ui::VK_CONTROL), key_down(ui::VK_MENU));
}

}  // namespace velmo
