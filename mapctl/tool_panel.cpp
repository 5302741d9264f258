// The panel base: geometry, callbacks and the caption drawing every kind
// but the progress disc starts with.

#include "mapctl/tool_panel.h"

#include <cmath>

#include "core/settings_store.h"
#include "mapctl/map_layer.h"
#include "mapctl/tool_panel_icons.h"

namespace velmo::tarno_ui {

namespace {

constexpr gfx::Color kGlyphGrey{120, 120, 120};

gfx::PointF pt(double x, double y) { return {x, y}; }

}  // namespace

gfx::Font caption_font() { return gfx::Font("Tahoma", 10, gfx::kFontRegular, gfx::Unit::kPoint); }

basic_tool::basic_tool(int32_t kind_number, const settings_store* store,
                       std::string_view text_section, std::u16string_view default_caption)
    : text_store(store), kind(kind_number) {
  caption = text(text_section, "caption", default_caption);
}

basic_tool::~basic_tool() = default;

std::u16string basic_tool::text(std::string_view section, std::string_view key,
                                std::u16string_view def) const {
  if (!text_store) return std::u16string(def);
  return text_store->get_wstring(key, def, section);
}

tool_button& basic_tool::add_button(std::string_view command, std::string_view section,
                                    std::u16string_view default_tooltip, int32_t code) {
  auto b = std::make_unique<tool_button>();
  b->command = std::string(command);
  b->tooltip = text(section, command, default_tooltip);
  b->code = code;
  buttons.push_back(std::move(b));
  return *buttons.back();
}

std::u16string basic_tool::status_text() const {
  return value_b ? value_b->description : std::u16string();
}

int basic_tool::hit_test(int32_t x, int32_t y) {
  const double px = x, py = y;
  bool inside = left <= px && px <= right && top <= py && py <= bottom;
  if (collapsed) inside = inside && py <= top + (kCaptionRows - 1);
  if (inside) {
    pointer_x = x;
    pointer_y = y;
    hovered = true;
    return 1;
  }
  if (hovered) {
    hovered = false;
    return 1;
  }
  return 0;
}

int basic_tool::click(int32_t, int32_t, int32_t) { return 0; }

int basic_tool::caption_click(int32_t x, int32_t y) {
  if (!hovered || y >= int32_t(std::trunc(top)) + (kCaptionRows - 1)) return 0;
  const int32_t r = int32_t(std::trunc(right));
  if (x > r - 21) {
    collapsed = !collapsed;
    return 1;
  }
  if (x > r - 37) {
    auto_collapse = !auto_collapse;
    return 1;
  }
  return 0;
}

void basic_tool::load_bitmap(int32_t resource_id) {
  strip = tool_strip_bitmap(resource_id);
  strip_width = strip ? strip->width() : 0;
  strip_height = icon_size = strip ? strip->height() : 0;
}

int basic_tool::button_at() const {
  if (pointer_y < top + kCaptionRows) return -1;
  if (pointer_x < left + 2 || pointer_x > left + 2 + strip_width) return -1;
  if (icon_size <= 0) return -1;
  const double index = std::floor(double(pointer_x - int32_t(std::trunc(left)) - 2) / icon_size);
  return index >= 0 && index < double(buttons.size()) ? int(index) : -1;
}

void basic_tool::fire_command(tool_button& button) {
  if (command_callback) command_callback(this, &button, button.code, command_context);
}

void basic_tool::set_visible(bool on) {
  visible = on;
  notify_change();
}

void basic_tool::notify_change() const {
  if (change_callback) change_callback(change_context);
}

void basic_tool::move_to(double x, double y) {
  left = x;
  top = y;
  right = left + panel_width();
  bottom = top + panel_height();
}

double basic_tool::width_px() const { return std::ceil(std::fabs(right - left)); }
double basic_tool::height_px() const { return std::ceil(std::fabs(bottom - top)); }

void basic_tool::draw_caption(map_painter& p, bool) {
  const double W = width_px(), H = height_px();
  const double L = std::trunc(left), T = std::trunc(top), R = std::trunc(right),
               B = std::trunc(bottom);
  const std::u16string status = status_text();
  const double S = status.empty() ? 0 : 20;
  const gfx::Pen pen(gfx::colors::kBlack, 1);
  const gfx::StringFormat near;

  p.fill_rectangle(gfx::SolidBrush(gfx::colors::kWhite),
                   collapsed ? gfx::RectF{L, T + 1, W, 20} : gfx::RectF{L, T + 1, W, H + S - 1});
  const gfx::RectF upper{L + 1, T + 1, W - 2, 9};
  if (bk_hatch)
    p.fill_rectangle(gfx::LinearGradientBrush(pt(L, T), pt(L, T + 9), gfx::colors::kBlack,
                                              gfx::Color(90, 90, 90)),
                     upper);
  else
    p.fill_rectangle(gfx::SolidBrush(gfx::Color(210, 210, 210)), upper);
  p.fill_rectangle(gfx::SolidBrush(gfx::colors::kBlack), {L + 1, T + 10, W - 2, 10});
  const gfx::Font font = caption_font();
  p.draw_string(caption, font, gfx::SolidBrush(gfx::colors::kWhite), pt(left + 3, top + 2), near);

  if (collapsed) {
    p.draw_rectangle(pen, {L, T, W - 1, 20});
  } else {
    if (S > 0) {
      p.fill_rectangle(gfx::SolidBrush(gfx::Color(240, 240, 240)), {L + 2, B + S - 19, W - 4, 17});
      p.draw_string(status, font, gfx::SolidBrush(gfx::Color(75, 75, 75)),
                    pt(left + 3, bottom + S - 19), near);
    }
    p.draw_rectangle(pen, {L, T, W - 1, H + S});
    if (strip && kind != kToolLayers) {
      gfx::ImageAttributes white_clear;
      white_clear.set_remap_table({{gfx::colors::kWhite, gfx::Color(0, 255, 255, 255)}});
      const double w = strip->width(), h = strip->height();
      p.draw_image(*strip, gfx::RectF{L + 2, T + 21, w, h}, gfx::RectF{0, 0, w, h}, &white_clear);
    }
  }

  // The collapse triangle, pointing down when collapsed, and the pin.
  const double cx = R - 13, cy = T + 9, d = collapsed ? 1 : -1;
  gfx::GraphicsPath triangle;
  const gfx::PointF corners[] = {pt(cx - 4 * d, cy - 4 * d), pt(cx + 4 * d, cy - 4 * d),
                                 pt(cx, cy + 4 * d)};
  triangle.add_polygon(corners);
  p.fill_path(gfx::SolidBrush(kGlyphGrey), triangle);
  const gfx::Pen white(gfx::colors::kWhite, 1);
  p.draw_path(white, triangle);
  if (!auto_collapse) {
    p.draw_rectangle(white, {cx - 19, cy - 4, 4, 6});
    p.draw_line(white, pt(cx - 20, cy + 2), pt(cx - 14, cy + 2));
    p.draw_line(white, pt(cx - 17, cy + 2), pt(cx - 17, cy + 6));
  } else {
    p.draw_rectangle(white, {cx - 16, cy - 3, 6, 4});
    p.draw_line(white, pt(cx - 16, cy - 4), pt(cx - 16, cy + 2));
    p.draw_line(white, pt(cx - 20, cy - 1), pt(cx - 16, cy - 1));
  }
}

// ---- icon strip kinds ----

int icon_strip_tool::click(int32_t mouse_button, int32_t x, int32_t y) {
  hit_test(x, y);
  if (!hovered || mouse_button != 0) return 0;
  const int index = button_at();
  if (index < 0) return 0;
  fire_command(*buttons[size_t(index)]);
  return 1;
}

void icon_strip_tool::draw(map_painter& p) {
  draw_caption(p, false);
  const int index = button_at();
  if (collapsed || !hovered || index < 0) return;
  const double l = std::trunc(left), t = std::trunc(top);
  p.fill_rectangle(gfx::SolidBrush(gfx::Color(80, 255, 255, 255)),
                   {l + 2 + index * icon_size, t + kCaptionRows, double(icon_size),
                    double(icon_size)});
}

}  // namespace velmo::tarno_ui
