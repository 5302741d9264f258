// entitaBase's operations on loaded records and on server sequences.
#include <set>
#include <variant>
#include <vector>

#include "client/entities/entita_base.h"
#include "client/entities/entita_request.h"
#include "core/bin_store.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/table_ops.h"
#include "platform/clip/clip.h"

namespace velmo {

namespace {

constexpr std::string_view kEditLimitParameters = "par1=editlimit;par2=false;par3=true";
// A record counts as covered only by a candidate taking more than this share
// of its area. A record without area is measured as this small one; its
// overlaps have no area either, so it is never covered.
constexpr double kCoveredShare = 0.02;
constexpr double kZeroArea = 0.0001;

map_layer* named_layer(map_control& map, std::string_view name) {
  return name.empty() ? nullptr : map.find_layer(name);
}

// The layer that "svc:layer" fills with a sequence reply on the connection
// tagged "gis".
map_layer* sequence_layer(map_control& map, std::string_view service) {
  return map.find_layer(service_layer_name("gis", service));
}

const polygon* current_polygon(recordset& rs) {
  geometry_value* g = rs.current_geometry();
  return g ? std::get_if<polygon>(g) : nullptr;
}

}  // namespace

void entitaBase::GetModifiedExtent(map_control& map, extent& box) {
  map_layer* target = named_layer(map, layer);
  if (!target) return;
  for (target->first(); !target->eof(); target->next()) {
    const record* r = target->current_record();
    const double* b = r ? r->bbox() : nullptr;
    if (!r || !r->is_modified() || !b) continue;
    box.expand(b[0], b[1], b[2], b[3]);
  }
}

int32_t entitaBase::GetSequence(map_control& map, int32_t server_id, std::string_view sequence) {
  bin_store params = bin_store::init_marked();
  params.put_string(sequence);
  if (entita_request(map, server_id, 1, "get_sequence", params, "svc:layer", true) !=
      entita_reply::ok)
    return 0;
  map_layer* reply = sequence_layer(map, "get_sequence");
  if (!reply) return 0;
  reply->first();
  const int32_t value = reply->eof() ? 0 : reply->get_long_at(0);
  reply->clear();
  return value;
}

bool entitaBase::GetSeqValues(map_control& map, int32_t server_id, std::string_view sequence,
                              int32_t count, std::vector<int32_t>& values) {
  bin_store params = bin_store::init_marked();
  for (int32_t i = 0; i < count; ++i) {
    params.put_item_mark();
    params.put_string(sequence);
  }
  params.put_end_mark();
  if (entita_request(map, server_id, 13, "get_seq_val", params, "svc:layer", true) !=
      entita_reply::ok)
    return false;
  map_layer* reply = sequence_layer(map, "get_seq_val");
  if (!reply) return false;
  for (reply->first(); !reply->eof(); reply->next()) values.push_back(reply->get_long("seqval"));
  reply->clear();
  return true;
}

void entitaBase::SelectByValue(map_control& map, bool clear, int32_t value,
                               std::string_view field) {
  map_layer* picked = named_layer(map, layer + "_picked");
  map_layer* data = named_layer(map, layer);
  if (!picked || !data || !picked->is_selection()) return;
  pick_set& picks = *picked->pick_set();
  if (clear) picked->clear();
  if (field.empty()) {
    if (const int32_t found = data->recordset()->seek_key(int_to_string(value))) picks.add(found);
  } else {
    for (data->first(); !data->eof(); data->next())
      if (data->get_long(field) == value) picks.add(data->current_id());
  }
  picks.notify();
  map.invalidate();
}

void entitaBase::SeparateOutsideEditLimit(map_control& map) {
  // Without its layer the ext layer keeps what an earlier call set aside.
  if (ext_layer.empty() || !named_layer(map, layer)) return;
  map.clear_layers(ext_layer);
  map.table_operation(layer, "", ext_layer, "spatial_copy", kEditLimitParameters);
  map.table_operation(layer, "", "", "spatial_delete", kEditLimitParameters);
}

void entitaBase::RestoreSeparated(map_control& map) {
  map_layer* ext = named_layer(map, ext_layer);
  map_layer* target = named_layer(map, layer);
  if (!ext || !target) return;
  layer_copy_records(*ext, *target);
  ext->clear();
  map.invalidate();
}

void entitaBase::SeparateUncovered(map_control& map, std::string_view reference_layer) {
  map_layer* target = named_layer(map, layer);
  map_layer* reference = named_layer(map, reference_layer);
  if (!target || !reference) return;
  // Named but missing, the ext layer could not keep what is set aside:
  // nothing is removed then.
  map_layer* ext = ext_layer.empty() ? nullptr : map.find_layer(ext_layer);
  if (!ext_layer.empty() && (!ext || ext->is_selection())) return;

  recordset& rs = *target->recordset();
  recordset& ref_rs = *reference->recordset();
  std::vector<int32_t> ids, candidates;
  target->all_ids(ids);
  std::set<int32_t> uncovered;
  polygon overlap;
  for (int32_t rid : ids) {
    if (!rs.seek(rid)) continue;
    const polygon* p = current_polygon(rs);
    const double* b = rs.current_record() ? rs.current_record()->bbox() : nullptr;
    double area = p ? polygon_area(*p) : 0.0;
    if (area == 0.0) area = kZeroArea;
    bool covered = false;
    if (p && b) {
      candidates.clear();
      reference->ids_in_box(extent{b[0], b[1], b[2], b[3]}, candidates);
      for (int32_t cid : candidates) {
        if (!ref_rs.seek(cid)) continue;
        const polygon* q = current_polygon(ref_rs);
        if (!q) continue;
        if (!platform::clip(platform::clip_op::intersection, *p, *q, overlap,
                            geo_clip_tolerance) ||
            overlap.empty())
          continue;
        if (polygon_area(overlap) / area > kCoveredShare) {
          covered = true;  // one share over the limit decides
          break;
        }
      }
    }
    if (!covered) uncovered.insert(rid);
  }
  if (uncovered.empty()) {
    map.repaint_now();
    return;
  }
  if (ext) {
    recordset& ext_rs = *ext->recordset();
    const bool with_values = rs.schema() != nullptr;
    for (int32_t rid : uncovered) {
      if (!rs.seek(rid)) continue;
      geometry_value* g = rs.current_geometry();
      const int32_t new_id = ext_rs.add_geometry(g ? *g : geometry_value{}, 0);
      if (new_id == 0) continue;
      if (with_values && ext_rs.seek(new_id) && ext_rs.current_record() && rs.seek(rid))
        ext_rs.current_record()->copy_matching(*rs.current_record());
      ext_rs.update_indexes(false, new_id);
      ext_rs.notify();
      target->notify();
    }
  }
  target->remove_ids(0, &uncovered);
  map.repaint_now();
}

}  // namespace velmo
