// Layers and their registry: look-up, creation with the selection layer,
// removal, emptying, column definitions and server sources.

#include "mapctl/map_control.h"

#include "core/record_schema.h"
#include "core/text_utils.h"
#include "server/server_connection.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kSelectionSuffix = "_picked";
constexpr std::string_view kServicePrefix = "svc:";

}  // namespace

std::string service_layer_name(std::string_view tag, std::string_view service) {
  std::string name(kServicePrefix);
  name += tag;
  name += ':';
  name += service;
  return name;
}

map_layer* map_control::find_layer(std::string_view name) const {
  if (name.empty()) return current_layer;
  if (current_layer && compare_nocase(name, current_layer->name) == 0) return current_layer;
  auto it = layers_.find(name);
  return it == layers_.end() ? nullptr : it->second.layer.get();
}

bool map_control::select_layer(std::string_view name) {
  if (current_layer && compare_nocase(name, current_layer->name) == 0) return true;
  current_layer = find_layer(name);
  // Tool panels: the layer list marks the layer's row, and a pickable layer
  // it lists becomes the pick context.
  if (current_layer && tools_select_row(current_layer) && current_layer->is_pickable())
    pick_context = current_layer;
  return current_layer != nullptr;
}

map_layer* map_control::add_layer(std::string_view name, geometry_kind kind,
                                  std::string_view source) {
  if (select_layer(name)) {
    map_dirty = true;
    return current_layer;
  }
  const std::string layer_name(name);
  layer_slot slot;
  slot.records = std::make_unique<velmo::recordset>(kind, layer_name, std::string_view());
  slot.records->set_callback(&map_control::on_layer_changed, this);
  slot.layer = std::make_unique<map_layer>(layer_name, slot.records.get());
  map_layer* layer = slot.layer.get();
  layer->set_progress_counter(&progress_counter);
  layer->set_progress_callback(host_callbacks.on_layer_progress.fn,
                               host_callbacks.on_layer_progress.user);
  layers_.emplace(layer_name, std::move(slot));
  current_layer = layer;
  if (!source.empty()) bind_layer_recordset(source, layer_name);
  add_selection_layer(layer_name + std::string(kSelectionSuffix), layer_name);
  // Reply layers and plain tables cannot be picked.
  if (starts_with(layer_name, kServicePrefix) || kind == geometry_kind::none)
    set_env(layer_name, "is_not:pickable");
  tools_layer_described(layer);  // tool panels: the layer list
  current_layer = layer;
  map_dirty = true;
  return layer;
}

map_layer* map_control::add_selection_layer(std::string_view selection_name,
                                            std::string_view data_name) {
  auto data = layers_.find(data_name);
  if (data == layers_.end() || data->second.layer->is_selection()) return nullptr;
  auto existing = layers_.find(selection_name);
  if (existing == layers_.end()) {
    const std::string name(selection_name);
    layer_slot slot;
    slot.picks = std::make_unique<velmo::pick_set>(name, *data->second.layer->recordset());
    slot.layer = std::make_unique<map_layer>(name, slot.picks.get());
    map_layer* layer = slot.layer.get();
    layer->set_progress_counter(&progress_counter);
    layer->set_progress_callback(host_callbacks.on_layer_progress.fn,
                                 host_callbacks.on_layer_progress.user);
    existing = layers_.emplace(name, std::move(slot)).first;
  }
  map_layer* layer = existing->second.layer.get();
  if (!layer->is_selection()) return nullptr;
  // Asked again, the selection starts empty.
  layer->pick_set()->clear();
  layer->first();
  current_layer = layer;
  map_dirty = true;
  return layer;
}

void map_control::forget_layer(const map_layer* layer) {
  if (current_layer == layer) current_layer = nullptr;
  if (pick_context == layer) pick_context = nullptr;
  tools_forget_layer(layer);  // tool panels: the layer list and the picker
  if (mode.layer == layer) mode.layer = nullptr;
  for (mode_record& m : mode_stack)
    if (m.layer == layer) m.layer = nullptr;
}

void map_control::remove_selection_layer(std::string_view name) {
  map_dirty = true;
  auto it = layers_.find(name);
  if (it == layers_.end() || !it->second.layer->is_selection()) return;
  forget_layer(it->second.layer.get());
  layers_.erase(it);  // the layer, then its pick set (which unregisters)
}

void map_control::remove_layer(std::string_view name) {
  map_dirty = true;
  auto it = layers_.find(name);
  if (it == layers_.end() || it->second.layer->is_selection()) return;
  layer_slot slot = std::move(layers_.extract(it).mapped());
  forget_layer(slot.layer.get());
  std::vector<std::string> selections;
  for (const auto& [other, entry] : layers_)
    if (entry.layer->is_selection() && entry.layer->recordset() == slot.records.get())
      selections.push_back(other);
  for (const std::string& s : selections) remove_selection_layer(s);
  slot.records.reset();
  slot.layer.reset();
}

void map_control::empty_layer(map_layer& layer) {
  layer.clear();
  map_dirty = true;
}

void map_control::clear_layers(std::string_view selector) {
  painting_suspended = true;
  if (!selector.empty() && selector.front() == '*') {
    const bool selections_only = ends_with_nocase(selector, "S");
    const bool data_only = !selections_only && ends_with_nocase(selector, "L");
    for (auto& [name, slot] : layers_) {
      map_layer& layer = *slot.layer;
      if ((selections_only && !layer.is_selection()) || (data_only && layer.is_selection()))
        continue;
      if (layer.count() > 0) empty_layer(layer);
    }
  } else {
    for (const std::string& name : split(selector, ";,"))
      if (map_layer* layer = find_layer(name)) empty_layer(*layer);
  }
  painting_suspended = false;
  invalidate();
}

bool map_control::prepare_layer(std::string_view name, bool clear, bool go_first,
                                std::string_view env_text) {
  if (!select_layer(name)) return false;
  map_layer* layer = current_layer;
  if (clear) {
    painting_suspended = true;
    empty_layer(*layer);
    painting_suspended = false;
    invalidate();
  }
  if (go_first) layer->first();
  set_env(layer->name, env_text);
  return true;
}

// ---- column definitions ----

record_schema* map_control::create_recordset(std::string_view name, std::string_view column_spec) {
  map_dirty = true;
  auto it = recordset_defs_.find(name);
  if (it != recordset_defs_.end()) return it->second.get();
  auto schema = std::make_shared<record_schema>(column_spec);
  schema->set_name(std::string(name));
  return recordset_defs_.emplace(std::string(name), std::move(schema)).first->second.get();
}

void map_control::remove_recordset(std::string_view name) {
  auto it = recordset_defs_.find(name);
  if (it != recordset_defs_.end()) recordset_defs_.erase(it);
}

record_schema* map_control::find_recordset(std::string_view name) const {
  auto it = recordset_defs_.find(name);
  return it == recordset_defs_.end() ? nullptr : it->second.get();
}

record_schema* map_control::attach_source(std::string_view source) {
  if (record_schema* known = find_recordset(source)) return known;
  if (!starts_with(source, kServicePrefix)) return nullptr;
  std::string_view rest = source.substr(kServicePrefix.size());
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return nullptr;
  const server_connection* connection = find_connection(rest.substr(0, colon));
  if (!connection) return nullptr;
  const std::string spec = connection->source_schema(rest.substr(colon + 1));
  return spec.empty() ? nullptr : create_recordset(source, spec);
}

record_schema* map_control::bind_layer_recordset(std::string_view source,
                                                 std::string_view layer_name) {
  select_layer(layer_name);
  map_dirty = true;
  if (!current_layer || current_layer->is_selection()) return nullptr;
  record_schema* schema = attach_source(source);
  // attach_source registers what it resolves under the source's own name.
  if (schema) current_layer->recordset()->set_schema(recordset_defs_.find(source)->second);
  return schema;
}

map_layer* map_control::add_service_layer(geometry_kind kind, const service_descriptor& service) {
  const server_connection* connection = service.connection;
  if (!connection) return nullptr;
  const std::string name = service_layer_name(connection->tag, service.name);
  map_layer* layer = add_layer(name, kind, name);
  auto source = std::make_shared<source_description>();
  source->name = service.name;
  for (const typed_value& column : service.columns)
    source->columns.emplace_back(column, connection->field_name(column.name_index));
  layer->recordset()->bind_source(std::move(source));
  return layer;
}

map_layer* map_control::find_service_layer(const service_reply& request) const {
  if (!request.connection || !request.service) return nullptr;
  return find_layer(service_layer_name(request.connection->tag, request.service->name));
}

}  // namespace velmo
