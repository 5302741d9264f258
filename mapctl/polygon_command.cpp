// The dispatch of the polygon command text (mapctl/polygon_command.h).

#include "mapctl/polygon_command.h"

#include <set>

#include "core/record_filter.h"
#include "mapctl/busy_bracket.h"
#include "mapctl/layer_walk.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_compose.h"
#include "mapctl/polygon_holes.h"
#include "mapctl/polygon_repair.h"
#include "mapctl/polygon_shapes.h"
#include "mapctl/table_ops.h"

namespace velmo {

int32_t layer_filter_delete(map_layer& layer, const record_filter& filter) {
  std::set<int32_t> passing;
  const geometry_kind kind = layer.recordset()->kind();
  for (int32_t id : walk_ids(layer)) {
    if (!layer.seek(id) || !layer.current_record()) continue;
    if (!filter.rejects(*layer.current_record(), layer.current_geometry(), kind))
      passing.insert(id);
  }
  if (!passing.empty()) layer.remove_ids(0, &passing);
  return int32_t(passing.size());
}

std::vector<pick_set*> map_control::pick_sets_over(const recordset& rs) const {
  std::vector<pick_set*> views;
  for (const auto& [name, slot] : layers_)
    if (slot.picks && slot.picks->source() == &rs) views.push_back(slot.picks.get());
  return views;
}

namespace {

// The filter, its fields checked against the layer it runs on.
const record_filter* find_named_filter(map_control& ctl, std::string_view name,
                                       const map_layer& layer) {
  const record_filter* filter = ctl.find_filter(name);
  if (filter) ctl.check_filter_fields(*filter, layer);
  return filter;
}

// False when the rest of the text must not run.
bool run_polygon_step(map_control& ctl, map_layer& layer, const polygon_step& step) {
  const auto views = [&] { return ctl.pick_sets_over(*layer.recordset()); };
  const auto find_layer = [&](std::string_view name) { return ctl.find_layer(name); };
  switch (step.verb) {
    case polygon_verb::min_allowed:
      layer_min_allowed(layer, step.number(0), step.number(1));
      break;
    case polygon_verb::rectify_tol:
      layer_rectify(layer, step.number(0));
      break;
    case polygon_verb::fill_holes:
      if (map_layer* source = find_layer(step.text(0)))
        layer_fill_holes(*source, layer, !step.whole_result);
      break;
    case polygon_verb::sup_compose:
      layer_compose(layer, step.number(0), find_named_filter(ctl, step.text(1), layer),
                    step.whole(2));
      break;
    case polygon_verb::filter_compose:
      if (const record_filter* filter = find_named_filter(ctl, step.text(0), layer))
        layer_compose(layer, -1.0, filter, 0);
      break;
    case polygon_verb::decompose:
      layer_decompose(layer, 0.0, views());
      break;
    case polygon_verb::decompose_clear:
      layer_decompose(layer, step.whole(0), views());
      break;
    case polygon_verb::filter_delete:
      if (const record_filter* filter = find_named_filter(ctl, step.text(0), layer))
        layer_filter_delete(layer, *filter);
      break;
    case polygon_verb::make_rectangles:
      layer_make_rectangles(layer, step.whole(0, 1));
      break;
    case polygon_verb::create_holes:
      layer_create_holes(layer);
      break;
    case polygon_verb::transform:
      if (const georef_transform* t = ctl.find_transform(step.text(0)))
        layer_transform(layer, *t);
      break;
    case polygon_verb::clear_holes:
      layer_clear_holes(layer, find_layer(step.text(0)), step.number(1), step.number(2));
      break;
    case polygon_verb::exclude_out_edit_limit:
      layer_spatial_delete(layer, ctl.options.edit_limit, false, false);
      break;
    case polygon_verb::oliarea:
      if (!ctl.olive_grove.bind(ctl.library_folder)) return false;
      if (map_layer* target = find_layer(step.text(0))) ctl.tree_footprint(layer, *target);
      break;
    case polygon_verb::resolve_intersections:
      layer_resolve_intersections(layer);
      break;
    case polygon_verb::union_polygons_same_value:
      layer_union_same_value(layer, step.text(0));
      break;
  }
  return true;
}

}  // namespace

void map_control::polygon_command(std::string_view layer_name, std::string_view text) {
  map_layer* layer = find_layer(layer_name);
  if (!layer) return;
  busy_bracket busy(*this);
  for (const polygon_step& step : parse_polygon_command(text))
    if (!run_polygon_step(*this, *layer, step)) return;
}

}  // namespace velmo
