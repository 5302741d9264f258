// The layer painter: background, layers in name order with their styles or
// themes and their selections, the shown working raster, the georeferenced
// image, the scale bar, the edit-limit frame and the view's frame.

#include <algorithm>
#include <vector>

#include "core/record_filter.h"
#include "mapctl/map_control.h"
#include "mapctl/map_painter.h"
#include "mapctl/raster_records.h"
#include "mapctl/record_renderers.h"

namespace velmo {

namespace {

using renderer = void (*)(const record_context&, const record&, const geometry_value&, bool);

renderer renderer_for(geometry_kind kind) {
  switch (kind) {
    case geometry_kind::point:
      return &draw_point_record;
    case geometry_kind::multipoint:
      return &draw_multipoint_record;
    case geometry_kind::line:
      return &draw_line_record;
    case geometry_kind::polygon:
      return &draw_polygon_record;
    default:
      return nullptr;
  }
}

// The slots to paint: every record in id order when the view holds the
// layer's extent, else those whose boxes overlap the view, in the R-tree's
// order.
std::vector<int32_t> visible_slots(recordset& rs, const extent& view) {
  std::vector<int32_t> slots;
  const extent v = view.normalized();
  if (rs.get_extent().normalized().within(v)) {
    slots.reserve(size_t(rs.count()));
    for (const auto& [id, slot] : rs.id_map()) slots.push_back(slot);
    return slots;
  }
  extent box = v;
  rtree_search_box(box, &rs.rtree());
  for (int32_t slot : rs.rtree().result)
    if (slot >= 0 && slot < rs.count()) slots.push_back(slot);
  return slots;
}

}  // namespace

// One layer's records (or a selection's picked ones) with a style or a
// theme: shapes first, then labels, rule by rule for a theme.
class layer_painter {
 public:
  layer_painter(map_control& ctl, map_painter& p, const map_layer& layer, recordset& rs)
      : ctl_(ctl), p_(p), layer_(layer), rs_(rs) {}

  void paint(const std::vector<int32_t>& slots) {
    if (layer_.theme) {
      const layer_theme& theme = *layer_.theme;
      for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < theme.rule_count(); ++i) {
          const layer_style* style = theme.styles[i];
          if (!style || !style->on_off) continue;
          if (pass == 1 && !style->label_on_off) continue;
          draw_pass(*style, slots, theme.filters[i], pass == 1);
        }
    } else if (layer_.style) {
      draw_pass(*layer_.style, slots, nullptr, false);
      if (layer_.style->label_on_off) draw_pass(*layer_.style, slots, nullptr, true);
    }
  }

 private:
  void draw_pass(const layer_style& style, const std::vector<int32_t>& slots,
                 const record_filter* filter, bool labels) {
    if (labels && !rs_.centroids_computed()) rs_.compute_centroids();
    const style_drawing drawing(style);
    const bool vertex_markers = ctl_.vertex_mode && ctl_.mode.layer &&
                                ctl_.mode.layer->recordset() == &rs_ && !layer_.is_selection();
    const record_context c{
        p_, ctl_.transform, drawing, ctl_.fillings, vertex_markers, &ctl_.outline_labels};
    const renderer draw = renderer_for(rs_.kind());
    const bool raster = rs_.kind() == geometry_kind::polygon && rs_.is_raster();
    for (int32_t slot : slots) {
      const record& r = *rs_.record_at(slot);
      const geometry_value* g = rs_.geometry_at(slot);
      if (!g) continue;
      if (filter && filter->rejects(r, g, rs_.kind())) continue;
      if (raster) paint_raster_record(c, rs_, r, *g, labels, ctl_.image_attributes);
      else if (draw) draw(c, r, *g, labels);
    }
  }

  map_control& ctl_;
  map_painter& p_;
  const map_layer& layer_;
  recordset& rs_;
};

void map_control::draw_map(platform::gfx::Graphics& graphics) {
  graphics_painter p(graphics);
  draw_map(p);
}

void map_control::draw_map(map_painter& p) {
  if (painting || painting_suspended) return;
  painting = true;
  const extent& win = transform.window();
  const gfx::RectF frame{win.x1, win.y1, win.x2 - win.x1, win.y2 - win.y1};
  const gfx::Pen black(gfx::colors::kBlack, 1);
  p.fill_rectangle(gfx::SolidBrush(options.background_color), frame);
  p.set_smoothing(gfx::SmoothingMode::kAntiAlias);

  if (frame.width > 4 && frame.height > 4) {
    for (const auto& [name, slot] : layers_) {
      const map_layer& layer = *slot.layer;
      if (layer.is_selection()) continue;
      recordset& rs = *layer.recordset();
      const bool drawable = rs.kind() != geometry_kind::none;
      // A layer needs a style to be drawn at all; a theme then takes its place.
      if (drawable && layer.style && rs.on_off)
        layer_painter(*this, p, layer, rs).paint(visible_slots(rs, view_extent));
      // Its selections go right over it, before the next layer.
      for (const auto& [sel_name, sel_slot] : layers_) {
        const map_layer& sel = *sel_slot.layer;
        if (!drawable || !sel.is_selection() || sel.recordset() != &rs) continue;
        if (!sel.style || !sel.pick_set()->on_off) continue;
        std::vector<int32_t> picked;
        for (int32_t id : sel.pick_set()->ids()) {
          const int32_t s = rs.slot_of(id);
          if (s >= 0) picked.push_back(s);
        }
        layer_painter(*this, p, sel, rs).paint(picked);
      }
    }
  }

  draw_working_raster(p);
  if (layers_.empty()) {
    p.draw_string(options.default_message,
                  gfx::Font("Arial", 12, gfx::kFontBold, gfx::Unit::kPixel),
                  gfx::SolidBrush(gfx::colors::kBlack), {10, 10}, gfx::StringFormat());
  } else {
    draw_georef_image(p);
    draw_scale_bar(p);
    if (options.edit_limited) {
      const extent e = options.edit_limit.normalized();
      const gfx::PointF a = map_to_window(e.x1, e.y1), b = map_to_window(e.x2, e.y2);
      const gfx::RectF r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                         std::abs(b.y - a.y)};
      gfx::Pen dotted(gfx::colors::kBlack, 3);
      dotted.set_dash_style(gfx::DashStyle::kDot);
      p.draw_rectangle(dotted, r);
      p.draw_rectangle(gfx::Pen(gfx::Color(255, 255, 255, 0), 1), r);
    }
  }
  p.draw_rectangle(black, frame);
  painting = false;
  map_dirty = false;
}

}  // namespace velmo
