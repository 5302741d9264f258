#include "client/entities/entita_base.h"

#include <cmath>
#include <set>

#include "client/entities/entita_kinds.h"
#include "client/entities/entita_request.h"
#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"

namespace velmo {

entitaBase::entitaBase(int32_t class_kind) : row_(find_entita_kind(class_kind)) {
  kind = class_kind;
  if (!row_) return;
  layer = row_->layer;
  style = row_->style;
  loader = row_->loader;
  ext_layer = row_->ext_layer;
  second_loader = row_->second_loader;
}

std::u16string entitaBase::GetTypeLabel() const {
  return row_ ? std::u16string(row_->type_label) : std::u16string();
}

int32_t entitaBase::GetMaxLoadWindow() const { return row_ ? row_->max_window : 0; }

void entitaBase::SetKeys(std::u16string_view new_name, std::u16string_view new_description,
                         int32_t new_id, int32_t new_second_id) {
  name = new_name;
  description = new_description;
  id = new_id;
  second_id = new_second_id;
  if (compare_nocase(layer, "overlayFromId") == 0) layer = "overlay" + int_to_string(id);
  instance_layer = layer + "_" + int_to_string(id);
}

entitaBase& entitaBase::CopyFrom(const entitaBase& other) {
  kind = other.kind;
  name = other.name;
  id = other.id;
  description = other.description;
  second_id = other.second_id;
  instance_layer = other.instance_layer;
  layer = other.layer;
  return *this;
}

bool entitaBase::Load(map_control& map, int32_t server_id) {
  bin_store params = bin_store::init_marked();
  params.put_long(id);
  // The shared layer loses this entity's earlier records only.
  if (layer.empty() || !map.prepare_layer(layer, false, true, "")) return false;
  map_layer* target = map.find_layer(layer);
  std::set<int32_t> own;
  for (target->first(); !target->eof(); target->next())
    if (target->get_long_at(0) == id) own.insert(target->current_id());
  if (!own.empty()) target->remove_ids(0, &own);

  if (!map.find_layer(instance_layer)) map.add_selection_layer(instance_layer, layer);
  map.set_layer_style(style, instance_layer);
  map.clear_layers(instance_layer);

  if (entita_request(map, server_id, 1, loader, params, layer, false) != entita_reply::ok)
    return false;

  if (!map.prepare_layer(layer, false, true, "")) return false;
  map_layer* instance = map.find_layer(instance_layer);
  target = map.find_layer(layer);
  if (!instance || !instance->is_selection() || !target) return false;
  for (target->first(); !target->eof(); target->next())
    if (target->get_long_at(0) == id) instance->pick_set()->add(target->current_id());
  return true;
}

void entitaBase::ZoomTo(map_control& map) {
  const bool to_layer = row_ && row_->zoom == entita_zoom::layer;
  map.zoom_to_layer(to_layer ? layer : instance_layer);
}

bool entitaBase::FitsLoadWindow(map_control& map) {
  double width = 0, height = 0;
  map.get_position("COORDS:map;POS:delta", width, height);
  const double limit = GetMaxLoadWindow();
  return std::fabs(width) <= limit && std::fabs(height) <= limit;
}

extent entitaBase::GetViewCorners(map_control& map) {
  extent view;
  map.get_position("COORDS:map;POS:top-left", view.x1, view.y1);
  map.get_position("COORDS:map;POS:bottom-right", view.x2, view.y2);
  if (!map.options.edit_limited) return view;
  const extent& saved = map.options.edit_limit;
  if (view.y2 > view.y1) return saved;
  return {saved.x1, saved.y2, saved.x2, saved.y1};
}

void entitaBase::ClearLayer(map_control& map) {
  map_layer* target = layer.empty() ? nullptr : map.find_layer(layer);
  if (!target) return;
  target->clear();
  map.invalidate();
  hooks.on_clear(*this);
}

}  // namespace velmo
