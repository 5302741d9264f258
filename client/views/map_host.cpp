#include "client/views/map_host.h"

#include <cstdint>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

bool key_down(int vk) { return ui::GetKeyState(vk) < 0; }

constexpr int32_t kCursorBitmap = 104;

// What a drawing cursor shows beside its arrow.
enum cursor_mark : unsigned { kPlain = 0, kCutExisting = 1, kFromLine = 2 };

// An arrow whose tip is at (1, 1), on transparent ground; beside it the
// existing polygon bitten by the drawn one, and the line a polygon is
// drawn from.
std::vector<uint8_t> cursor_arrow(unsigned marks) {
  gfx::Bitmap b(32, 32, gfx::PixelFormat::kArgb32);
  gfx::Graphics g(b);
  g.set_smoothing_mode(gfx::SmoothingMode::kNone);
  g.clear(gfx::Color(0, 0, 0, 0));
  const gfx::PointF arrow[] = {{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(255, 255, 255)), arrow);
  g.draw_polygon(gfx::Pen(gfx::Color(0, 0, 0), 1), arrow);
  const gfx::Pen ink(gfx::Color(0, 0, 0), 1);
  if (marks & kCutExisting) {
    const gfx::PointF bitten[] = {{14, 14}, {26, 14}, {26, 19}, {20, 19}, {20, 26}, {14, 26}};
    g.fill_polygon(gfx::SolidBrush(gfx::Color(255, 255, 0)), bitten);
    g.draw_polygon(ink, bitten);
    g.draw_rectangle(gfx::Pen(gfx::Color(200, 0, 0), 1), 20, 19, 10, 10);
  }
  if (marks & kFromLine) {
    const gfx::PointF line[] = {{13, 30}, {18, 23}, {24, 27}, {30, 20}};
    g.draw_lines(gfx::Pen(gfx::Color(0, 0, 200), 2), line);
  }
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

void write_jpeg(const gfx::Bitmap& image, const std::string& file) {
  if (!file.empty()) gfx::save_image(image, std::string_view(file), "image/jpeg");
}

// Nothing bound yet: yellow, with a red diagonal from the corner.
void paint_placeholder(gfx::Graphics& g) {
  g.clear(gfx::Color(255, 255, 255, 0));
  g.draw_line(gfx::Pen(gfx::Color(255, 255, 0, 0), 2.0), 0, 0, 100, 100);
}

}  // namespace

void RegisterMapHostClass() {}

MapHost::~MapHost() { MapHostRelease(*this); }

void register_map_cursors() {
  const struct {
    int32_t cursor;
    unsigned marks;
  } cursors[] = {{kMapCursor, kPlain},
                 {kCursorCutExisting, kCutExisting},
                 {kCursorFromLine, kFromLine},
                 {kCursorFromLineCutExisting, kCutExisting | kFromLine}};
  // Each cursor over a picture of its own number.
  for (const auto& c : cursors) {
    const int32_t bitmap = c.cursor == kMapCursor ? kCursorBitmap : c.cursor;
    ui::resources::add_bitmap(bitmap, cursor_arrow(c.marks));
    ui::resources::add_cursor(c.cursor, ui::CursorDef{bitmap, {1, 1}});
  }
}

bool MapHost::set_cursor(int32_t cursor_id) {
  cursor = cursor_id;
  return cursor == 0 || SetCursor(cursor);
}

bool CreateMapHostWindow(MapHost& host, ui::Wnd* parent) {
  const ui::Rect r = parent ? parent->GetClientRect() : ui::Rect{};
  if (!host.Create(parent, 0, r)) return false;
  host.width = r.Width();
  host.height = r.Height();
  // Every program with a map has its cursors.
  if (!ui::resources::cursor(kMapCursor)) register_map_cursors();
  host.set_cursor(kMapCursor);
  return true;
}

void MapHostAttach(MapHost& host) {
  MapHostInit(host, host.width, host.height);
  if (host.control) host.control->map().set_window_rect(0, 0, host.width - 1, host.height - 1);
}

void MapHostInit(MapHost& host, int32_t w, int32_t h) {
  host.map_buffer.reset();
  host.screen_buffer.reset();
  // The size message of the creation comes before the owner binds.
  if (!host.control) return;
  map_control& map = host.control->map();
  map.set_repaint_now_callback(&MapHostRepaintNow, &host);
  map.set_invalidate_callback(&MapHostInvalidate, &host);
  if (w > 0 && h > 0) {
    host.map_buffer = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::kArgb32);
    host.screen_buffer = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::kArgb32);
  }
  host.control->resize(w, h);
  host.width = w;
  host.height = h;
}

void MapHostRelease(MapHost& host) {
  host.map_buffer.reset();
  host.screen_buffer.reset();
  if (host.control) {
    host_callback_table& slots = host.control->map().host_callbacks;
    if (slots.on_invalidate.user == &host) slots.on_invalidate.set(nullptr, nullptr);
    if (slots.on_repaint_now.user == &host) slots.on_repaint_now.set(nullptr, nullptr);
  }
  host.capture_file.clear();
  host.map_capture_file.clear();
}

void MapHostSaveMapImage(MapHost& host, const std::string& file_name) {
  host.map_capture_file = file_name;
  host.Invalidate();
  host.UpdateWindow();
  host.map_capture_file.clear();
}

void MapHostInvalidate(void* host) { static_cast<MapHost*>(host)->Invalidate(); }

void MapHostRepaintNow(void* host) {
  auto* self = static_cast<MapHost*>(host);
  self->Invalidate();
  self->UpdateWindow();
}

void MapHost::OnPaint(gfx::Graphics& g) {
  ++paints_;
  if (on_paint) on_paint();
  if (!control) {
    paint_placeholder(g);
    return;
  }
  if (!map_buffer || !screen_buffer) return;
  map_control& map = control->map();
  {
    gfx::Graphics layers(*map_buffer);
    if (map.is_map_dirty()) {
      ++layer_draws_;
      control->draw_map(layers);
    }
  }
  bool overlay = false;
  {
    gfx::Graphics screen(*screen_buffer);
    screen.draw_image(*map_buffer, 0, 0);
    write_jpeg(*map_buffer, map_capture_file);
    overlay = control->draw_overlay(screen);
  }
  const gfx::Bitmap& shown = overlay ? *screen_buffer : *map_buffer;
  g.draw_image(shown, 0, 0);
  write_jpeg(shown, capture_file);
}

void MapHost::OnSize(int32_t cx, int32_t cy) { MapHostInit(*this, cx, cy); }

bool MapHost::OnSetCursor() {
  if (cursor == 0) return false;
  SetCursor(cursor);
  return true;
}

// Each button event reaches the control at its position; nothing while no
// control is bound.
void MapHost::OnLButtonDown(uint32_t flags, ui::Point p) {
  if (!control) return;
  SetFocus();
  control->button_down(map_button::left, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnLButtonUp(uint32_t flags, ui::Point p) {
  if (control) control->button_up(map_button::left, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnRButtonDown(uint32_t flags, ui::Point p) {
  if (control) control->button_down(map_button::right, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnRButtonUp(uint32_t flags, ui::Point p) {
  if (control) control->button_up(map_button::right, flags, key_down(ui::VK_MENU), p.x, p.y);
}
// The middle button drags the map: its state goes with every move.
void MapHost::OnMButtonDown(uint32_t flags, ui::Point p) {
  if (control) control->button_down(map_button::middle, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnMButtonUp(uint32_t flags, ui::Point p) {
  if (control) control->button_up(map_button::middle, flags, key_down(ui::VK_MENU), p.x, p.y);
}
void MapHost::OnMouseMove(uint32_t flags, ui::Point p) {
  if (control) control->mouse_move(flags, key_down(ui::VK_MENU), p.x, p.y);
}

// The wheel reports screen pixels; the map works in the window's.
bool MapHost::OnMouseWheel(uint32_t flags, int16_t delta, ui::Point p) {
  if (!control) return false;
  ui::Point c = ScreenToClient(p);
  control->wheel(delta, flags, key_down(ui::VK_MENU), c.x, c.y);
  return true;
}

// Keys reach the control once, on release, through the owner's shortcut
// handling, which hands them on to it.
void MapHost::OnKeyUp(int vk, uint32_t) {
  if (on_key_up) on_key_up(vk);
}

}  // namespace velmo
