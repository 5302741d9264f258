// The layer list and the point picker panels.

#include "mapctl/tool_panel_layers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/record_filter.h"
#include "mapctl/map_layer.h"
#include "mapctl/polygon_command.h"

namespace velmo::tarno_ui {

namespace {

constexpr std::string_view kLayerSection = "tarno.layer";
constexpr std::string_view kPickerSection = "tarno.tool.ppicker";

// What of the text fits on one line of the width, as a layout box shows
// it: the longest run of whole words, else of characters.
std::u16string first_line(const map_painter& p, const std::u16string& text, const gfx::Font& font,
                          double width) {
  const gfx::StringFormat near;
  const auto fits = [&](size_t n) {
    return p.measure_string(std::u16string_view(text).substr(0, n), font, {0, 0}, near).width <=
           width;
  };
  if (fits(text.size())) return text;
  for (size_t space = text.rfind(u' '); space != std::u16string::npos && space > 0;
       space = text.rfind(u' ', space - 1))
    if (fits(space)) return text.substr(0, space);
  size_t n = text.size();
  while (n > 1 && !fits(n)) --n;
  return text.substr(0, n);
}

}  // namespace

// ---- layer list ----

tool_layers::tool_layers(const settings_store* store)
    : basic_tool(kToolLayers, store, "tarno.tool.layer", u"Layers") {
  auto_collapse = true;
  add_button("layer.sel", kLayerSection, u"Layer selected", 100012);
  add_button("layer.zoom", kLayerSection, u"Zoom to selected Layer", 100011);
  add_button("layer.cfg", kLayerSection, u"Config Layer", 100013);
}

void tool_layers::sort_rows() {
  std::stable_sort(rows.begin(), rows.end(), [](const map_layer* a, const map_layer* b) {
    return a->description < b->description;
  });
}

void tool_layers::remove_layer(map_layer* layer) {
  const auto it = std::find(rows.rbegin(), rows.rend(), layer);
  if (it != rows.rend()) rows.erase(std::next(it).base());
  sort_rows();
}

void tool_layers::add_layer(map_layer* layer) {
  if (!layer || layer->description.empty()) return;
  // A listed layer may have a new description: it is only sorted again.
  if (std::find(rows.begin(), rows.end(), layer) == rows.end()) rows.push_back(layer);
  sort_rows();
}

void tool_layers::add_layers(const std::vector<map_layer*>& layers_by_name) {
  for (map_layer* layer : layers_by_name)
    if (layer && !layer->description.empty()) rows.push_back(layer);
  sort_rows();
}

int tool_layers::layer_row_at(bool& visibility_zone, bool& zoom_zone, bool& configure_zone) const {
  if (pointer_y < top + kCaptionRows || pointer_x < left || pointer_x > right) return -1;
  const double row = std::floor(double(pointer_y - int32_t(std::trunc(top)) - kCaptionRows) /
                                kLayerRowHeight);
  if (row < 0 || row >= double(rows.size())) return -1;
  const int32_t s = zone_width();
  if (pointer_x < left + 1 + s)
    visibility_zone = true;
  else if (pointer_x < left + 1 + 2 * s)
    zoom_zone = true;
  else if (pointer_x < left + 1 + 3 * s)
    configure_zone = true;
  return int(row);
}

bool tool_layers::select_row(map_layer* layer) {
  if (current_row != kNoRow && current_row >= 0 && size_t(current_row) < rows.size() &&
      rows[size_t(current_row)] == layer)
    return true;
  const auto it = std::find(rows.begin(), rows.end(), layer);
  if (it == rows.end()) return false;
  current_row = int32_t(it - rows.begin());
  last_row = kNoRow;
  return true;
}

map_layer* tool_layers::current_layer() const {
  if (current_row == kNoRow || current_row < 0 || size_t(current_row) >= rows.size()) return nullptr;
  return rows[size_t(current_row)];
}

int tool_layers::click(int32_t mouse_button, int32_t x, int32_t y) {
  hit_test(x, y);
  if (!hovered || mouse_button != 0) return 0;
  if (pointer_x > right - 11) {
    wide = !wide;
    right = left + panel_width();
    return 1;
  }
  bool visibility = false, zoom = false, configure = false;
  const int row = layer_row_at(visibility, zoom, configure);
  if (row < 0) return 0;
  current_row = row;
  if (row != last_row) {
    last_row = row;
    fire_command(*buttons[0]);
  }
  // The command may have changed the rows: act on them only while the row
  // is still there.
  if (size_t(row) < rows.size()) {
    if (visibility) {
      recordset& rs = *rows[size_t(row)]->recordset();
      rs.set_on_off(!rs.on_off);
    } else if (zoom) {
      fire_command(*buttons[1]);
    } else if (configure) {
      fire_command(*buttons[2]);
    }
  }
  return 1;
}

void tool_layers::draw(map_painter& p) {
  const double wanted = top + kCaptionRows + kLayerRowHeight * double(rows.size()) + 2;
  if (bottom < wanted) bottom = wanted;
  draw_caption(p, false);
  if (collapsed) return;

  const double L = std::trunc(left);
  const int32_t s = zone_width();
  const gfx::Font font("Tahoma", 11, gfx::kFontRegular, gfx::Unit::kPoint);
  const gfx::StringFormat near;
  gfx::ImageAttributes black_clear;
  black_clear.set_remap_table({{gfx::colors::kBlack, gfx::colors::kTransparent}});
  for (size_t i = 0; i < rows.size(); ++i) {
    const map_layer& layer = *rows[i];
    const double y = top + kCaptionRows + kLayerRowHeight * double(i);
    const bool current = int32_t(i) == current_row;
    if (current)
      p.fill_rectangle(gfx::SolidBrush(gfx::Color(33, 0, 127)),
                       {L + 1, y, right - 11 - (L + 1), double(kLayerRowHeight)});
    const double text_left = left + 51, text_width = right - 3 - text_left;
    if (text_width > 0)
      p.draw_string(first_line(p, layer.description, font, text_width), font,
                    gfx::SolidBrush(current ? gfx::colors::kWhite : gfx::colors::kBlack),
                    {text_left, y}, near);

    const bool shown = layer.recordset()->on_off;
    const double zy = y + (kLayerRowHeight - s) / 2;
    if (strip) {
      const double h = strip->height();
      const double sources[] = {shown ? 16.0 : 0.0, 32, 48};
      for (int z = 0; z < 3; ++z)
        p.draw_image(*strip, gfx::RectF{L + 1 + z * s, zy, h, h}, gfx::RectF{sources[z], 0, h, h},
                     &black_clear);
    } else {
      const gfx::RectF square{L + 3, y + 3, 12, 12};
      p.fill_rectangle(gfx::SolidBrush(shown ? gfx::Color(0, 255, 33) : gfx::Color(200, 0, 0)),
                       square);
      p.draw_rectangle(gfx::Pen(shown ? gfx::Color(0, 130, 0) : gfx::Color(80, 0, 0), 1), square);
      // Zoom: a small frame with a diagonal; configure: three bars.
      const gfx::Pen glyph(gfx::Color(60, 60, 60), 1);
      const double zx = L + 1 + s;
      p.draw_rectangle(glyph, {zx + 3, y + 4, 8, 8});
      p.draw_line(glyph, {zx + 9, y + 10}, {zx + 14, y + 15});
      const double cx = L + 1 + 2 * s;
      for (int bar = 0; bar < 3; ++bar)
        p.draw_line(glyph, {cx + 3, y + 5 + 4 * bar}, {cx + 13, y + 5 + 4 * bar});
    }
  }

  // The widen column with its triangle.
  p.fill_rectangle(gfx::SolidBrush(gfx::Color(210, 210, 210)),
                   {right - 11, top + kCaptionRows, 10, bottom - 1 - (top + kCaptionRows)});
  const double tx = std::trunc(right - 6), ty = std::trunc(bottom - 10), d = wide ? -1 : 1;
  gfx::GraphicsPath triangle;
  const gfx::PointF corners[] = {{tx - 2 * d, ty - 4}, {tx - 2 * d, ty + 4}, {tx + 2 * d, ty}};
  triangle.add_polygon(corners);
  p.fill_path(gfx::SolidBrush(gfx::Color(120, 120, 120)), triangle);
  p.draw_path(gfx::Pen(gfx::colors::kBlack, 1), triangle);
}

// ---- point picker ----

tool_ppicker::tool_ppicker(const settings_store* store)
    : icon_strip_tool(kToolPointPicker, store, kPickerSection, u"Pick Points") {
  add_button("pick", kPickerSection, u"Pick point", 100006);
  add_button("edit", kPickerSection, u"Edit point", 100007);
  add_button("del.one", kPickerSection, u"Delete single point", 100008);
  add_button("del.all", kPickerSection, u"Delete all points", 100009);
  add_button("next.layer", kPickerSection, u"Change pick layer", 100010);
}

uint32_t tool_ppicker::largest_pid() const {
  uint32_t largest = 0;
  for (value_b->first(); !value_b->eof(); value_b->next())
    largest = std::max(largest, uint32_t(value_b->get_long("pid")));
  return largest;
}

bool tool_ppicker::add_point(double x, double y) {
  if (!value_b || value_b->recordset()->kind() != geometry_kind::point) return false;
  recordset& rs = *value_b->recordset();
  const uint32_t pid = largest_pid() + 1;
  const int32_t id = rs.add_point(0, x, y);
  if (id == 0) return false;
  value_b->seek(id);
  value_b->set_long("pid", int32_t(pid));  // marks it modified and fires the layer
  rs.set_modified(true);
  rs.update_indexes(false, id);
  rs.notify();
  return true;
}

void tool_ppicker::move_point(int32_t record_id, double x, double y) {
  if (!value_b) return;
  recordset& rs = *value_b->recordset();
  const int32_t slot = rs.slot_of(record_id);
  if (slot < 0) return;
  geometry_value* g = rs.geometry_at(slot);
  auto* point = g ? std::get_if<geo_point>(g) : nullptr;
  if (!point) return;
  rs.remove_from_rtree(slot);
  *point = geo_point{x, y};
  rs.set_geometry(slot, nullptr);
}

void tool_ppicker::delete_last_point() {
  if (!value_b || value_b->count() == 0) return;
  const uint32_t largest = largest_pid();
  if (largest == 0) return;
  const auto filter = record_filter::compile("pid = " + std::to_string(largest));
  layer_filter_delete(*value_b, *filter);
}

void tool_ppicker::clear_points() {
  if (value_b) value_b->recordset()->clear();
}

}  // namespace velmo::tarno_ui
