// The overlay lists of the save request (its lists 7 to 10): the closed
// overlay polygons, their new versions, the parcels under the saved pieces
// and those pieces; and the rules of client/document/save_support.h for
// which records a save re-sends.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "client/document/save_support.h"
#include "client/entities/entita_overlay.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace save_support {

extent edit_window(const map_control& map) {
  const extent& e = map.options.edit_limit;
  return {std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
}

bool inside(const extent& w, const double* box) {
  if (box == nullptr) return false;
  auto holds = [&w](double x, double y) {
    return w.x1 <= x && x <= w.x2 && w.y1 <= y && y <= w.y2;
  };
  return holds(box[0], box[1]) && holds(box[2], box[3]);
}

int32_t loaded_pkid(const std::map<int32_t, int32_t>* origins, int32_t pkid) {
  if (origins == nullptr) return pkid;
  const auto found = origins->find(pkid);
  return found == origins->end() ? pkid : found->second;
}

const std::map<int32_t, int32_t>* key_origins(const CTolmviewV2Doc& doc, std::string_view layer) {
  if (doc.overlay_keys.lock_id != doc.edit_lock_id) return nullptr;
  const auto found = doc.overlay_keys.by_layer.find(layer);
  return found == doc.overlay_keys.by_layer.end() ? nullptr : &found->second;
}

std::vector<int32_t> resent_records(map_layer& overlay, const std::map<int32_t, int32_t>* origins,
                                    const extent& window) {
  struct entry {
    int32_t id, key;
    bool in;
  };
  std::vector<entry> records;
  std::map<int32_t, bool> whole_inside;  // by loaded pkid: every piece inside W
  for (overlay.first(); !overlay.eof(); overlay.next()) {
    const record* r = overlay.current_record();
    const entry e{overlay.current_id(), loaded_pkid(origins, overlay.get_long("pkid")),
                  inside(window, r ? r->bbox() : nullptr)};
    if (e.key > 0) {
      auto [it, first] = whole_inside.emplace(e.key, e.in);
      if (!first) it->second = it->second && e.in;
    }
    records.push_back(e);
  }
  std::vector<int32_t> out;
  for (const entry& e : records)
    if (e.key > 0 ? whole_inside[e.key] : e.in) out.push_back(e.id);
  return out;
}

entitaOverlay* as_overlay(entitaBase* entry) { return dynamic_cast<entitaOverlay*>(entry); }

}  // namespace save_support

namespace {

// One overlay of the call: its entity, layer, key origins and the records
// it re-sends.
struct overlay_pass {
  entitaOverlay* entity;
  map_layer* layer;
  const std::map<int32_t, int32_t>* origins;
  std::vector<int32_t> resent;
};

// The polygon area of the current record, truncated toward zero.
int32_t whole_area(map_layer& layer) {
  return static_cast<int32_t>(std::trunc(layer.area(layer.current_id())));
}

}  // namespace

void CTolmviewV2Doc::WriteOverlaySaveLists(const std::string& closing_date, bin_store& store,
                                           const std::string& save_date) {
  const extent window = save_support::edit_window(map);
  std::vector<overlay_pass> passes;
  for (entitaBase* entry : overlay_entities) {
    entitaOverlay* e = save_support::as_overlay(entry);
    map_layer* layer = e ? map.find_layer(e->GetLayerName()) : nullptr;
    if (!layer || layer->is_selection()) continue;
    e->IndexLoadedIds(map, true);
    const auto* origins = save_support::key_origins(*this, layer->name);
    passes.push_back({e, layer, origins, save_support::resent_records(*layer, origins, window)});
  }

  // 7: closed polygons, each loaded pkid once: those deleted since loading,
  // then those the save sends again.
  std::set<int32_t> closed;
  auto close = [&](int32_t pkid) {
    if (pkid <= 0 || !closed.insert(pkid).second) return;
    store.put_item_mark();
    store.put_string(closing_date);
    store.put_string(user_name);
    store.put_long(pkid);
  };
  for (const overlay_pass& o : passes) {
    std::set<int32_t> present;
    for (int32_t pkid : o.entity->second_ids)
      present.insert(save_support::loaded_pkid(o.origins, pkid));
    for (int32_t pkid : o.entity->first_ids)
      if (present.count(pkid) == 0) close(pkid);
    for (int32_t id : o.resent)
      if (o.layer->seek(id)) close(save_support::loaded_pkid(o.origins, o.layer->get_long("pkid")));
  }
  store.put_end_mark();

  // 8: the new versions; their pieces on a parcel are flagged to be saved.
  blob_buffer blob;
  std::set<int32_t> piece_parcels;
  for (const overlay_pass& o : passes) {
    const std::set<int32_t> sent(o.resent.begin(), o.resent.end());
    for (int32_t id : o.resent) {
      if (!o.layer->seek(id)) continue;
      store.put_item_mark();
      store.put_long(o.layer->get_long("pkid"));
      store.put_long(o.entity->GetId());
      geometry_value shape =
          o.layer->current_geometry() ? *o.layer->current_geometry() : geometry_value{};
      if (!geometry_to_blob_holder(geometry_kind::polygon, shape, blob)) blob.size = 0;
      store.put_blob(blob.data.get(), blob.size);
      store.put_string(save_date);
      store.put_string(user_name);
      store.put_string(o.layer->get_text("codice"));
      store.put_string(o.layer->get_text("codice_dettaglio"));
    }
    map_layer* pieces = map.find_layer(o.layer->name + "_part");
    if (!pieces || pieces->is_selection()) continue;
    for (pieces->first(); !pieces->eof(); pieces->next()) {
      const int32_t parcel = pieces->get_long("id_particella");
      if (sent.count(pieces->get_long("derivada")) == 0 || parcel <= 0) continue;
      pieces->set_long("salvami", 1);
      piece_parcels.insert(parcel);
    }
  }
  store.put_end_mark();

  // 9: the parcels under saved pieces.
  for (int32_t parcel : piece_parcels) {
    store.put_item_mark();
    store.put_string(closing_date);
    store.put_long(parcel);
  }
  store.put_end_mark();

  // 10: the pieces to save.
  for (const overlay_pass& o : passes) {
    map_layer* pieces = map.find_layer(o.layer->name + "_part");
    if (!pieces || pieces->is_selection()) continue;
    for (pieces->first(); !pieces->eof(); pieces->next()) {
      if (pieces->get_long("salvami") != 1) continue;
      store.put_item_mark();
      store.put_long(o.entity->GetId());
      store.put_long(pieces->get_long("id_particella"));
      store.put_string(pieces->get_text("codice"));
      store.put_string(pieces->get_text("codice_dettaglio"));
      store.put_long(whole_area(*pieces));
      store.put_long(pieces->get_long("pkid"));
    }
  }
  store.put_end_mark();
}

}  // namespace velmo
