// Parcel suspensions: a polygon of sospensioni suspends the work on every
// parcel of tolmpart under it (sospendi_particella_usr_lav), or lifts it
// again (cancella_sospensione_particella_lav).
//
// sospendi_particella_usr_lav, request kind 4, three lists (marker forms
// of core/bin_store.h, item 01 01, end 01 00):
//   1  per parcel: the work-context block (parcel, code)
//   2  per parcel: long id_particella, long work list
//   3  one item: long work list, text code, text note or null, block
//      polygon blob or null, text user
// cancella_sospensione_particella_lav, kind 4: lists 1 and 2 per parcel
// {long id_particella, long work list}, list 3 {long id_sospensione}.
// Parcels come in the order the overlap search finds them. Neither
// service answers with rows: the id of a suspension just stored is read
// back with load_sospensioni over the polygon's box.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/nota.h"
#include "client/document/find_overlapping_records.h"
#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "platform/base/codepage.h"
#include "platform/ui/dialog.h"

namespace velmo {

namespace {

constexpr int32_t kListRequestKind = 4;
constexpr std::string_view kSuspendService = "sospendi_particella_usr_lav";
constexpr std::string_view kLiftService = "cancella_sospensione_particella_lav";
constexpr std::string_view kExecution = "execute_service";
// The one code that asks for a note.
constexpr std::string_view kCodeWithNote = "G";

// The id_particella of every parcel of tolmpart under the current record
// of `area`, in search order.
std::vector<int32_t> parcels_under(map_layer& area, map_layer* parcels) {
  std::vector<int32_t> out;
  const auto* p = std::get_if<polygon>(area.current_geometry());
  if (!parcels || !p) return out;
  std::vector<polygon_overlap> found;
  FindOverlappingRecords(*parcels, *p, &found, polygon_bbox(*p));
  for (const polygon_overlap& o : found)
    if (parcels->seek(o.id)) out.push_back(parcels->get_long("id_particella"));
  return out;
}

// List of {long id_particella, long work list} items.
void put_parcel_list(bin_store& params, const std::vector<int32_t>& parcels, int32_t work_list) {
  for (int32_t id : parcels) {
    params.put_item_mark();
    params.put_long(id);
    params.put_long(work_list);
  }
  params.put_end_mark();
}

// The current record's polygon as a geometry blob; empty when it has none.
std::vector<uint8_t> current_blob(const map_layer& area) {
  geometry_value* g = area.current_geometry();
  if (!g || !std::holds_alternative<polygon>(*g)) return {};
  geometry_value copy = *g;
  return geometry_to_new_blob(geometry_kind::polygon, copy);
}

// The server's id of the work list's suspension just stored from `area`'s
// polygon: the newest one around it with the polygon's own box; 0 when the
// server shows none. The map's current layer is kept.
int32_t stored_suspension_id(map_control& map, int32_t session, int32_t work_list,
                             const polygon& area) {
  constexpr std::string_view kScratch = "tmp_sospensione_nuova";
  constexpr double kSameBox = 1e-3;
  const extent box = polygon_bbox(area).normalized();
  const std::string current = map.current_layer ? map.current_layer->name : std::string();
  map.add_layer(kScratch, geometry_kind::polygon, "sospensioni");
  bin_store params(1);
  params.put_int(work_list);
  params.put_bbox(box.x1, box.y1, box.x2, box.y2);
  int32_t id = 0;
  if (entita_request(map, session, 1, "load_sospensioni", params, kScratch, true) ==
      entita_reply::ok) {
    map_layer* found = map.find_layer(kScratch);
    for (found->first(); !found->eof(); found->next()) {
      const auto* p = std::get_if<polygon>(found->current_geometry());
      if (!p) continue;
      const extent b = polygon_bbox(*p).normalized();
      if (std::abs(b.x1 - box.x1) < kSameBox && std::abs(b.y1 - box.y1) < kSameBox &&
          std::abs(b.x2 - box.x2) < kSameBox && std::abs(b.y2 - box.y2) < kSameBox)
        id = std::max(id, found->get_long("id_sospensione"));
    }
  }
  map.remove_layer(kScratch);
  map.select_layer(current);
  return id;
}

}  // namespace

void CTolmviewV2Doc::SospendiParticelle(int32_t suspension_id, platform::ui::Wnd* parent) {
  map_layer* areas = map.find_layer("sospensioni");
  map_layer* parcels = map.find_layer("tolmpart");
  if (!areas) return;
  std::optional<std::string> code;
  if (outside.choose_code) code = outside.choose_code("cod_sospensione", parent);
  bool confirmed = code && !code->empty();
  std::string note;
  if (confirmed && *code == kCodeWithNote) {
    CNota prompt;
    confirmed = prompt.DoModal() == platform::ui::IDOK;
    if (confirmed) note = platform::utf16_to_cp1252(prompt.note);
  }
  bool recorded = false;
  std::vector<int32_t> suspended;
  if (confirmed && areas->seek(suspension_id)) {
    areas->set_text("codice_sospensione", *code);
    areas->seek(suspension_id);
    suspended = parcels_under(*areas, parcels);
    bin_store params = bin_store::init_marked();
    for (int32_t id : suspended) {
      params.put_item_mark();
      AddLavorazioneParams(params, id, *code);
    }
    params.put_end_mark();
    put_parcel_list(params, suspended, work_list_id);
    params.put_item_mark();
    params.put_long(work_list_id);
    params.put_string(*code);
    params.put_string(note, true);
    if (const std::vector<uint8_t> blob = current_blob(*areas); blob.empty()) params.put_null();
    else params.put_blob(blob.data(), uint32_t(blob.size()));
    params.put_string(user_name);
    params.put_end_mark();
    // A request that could not be sent recorded nothing on the server.
    recorded = entita_request(map, main_session, kListRequestKind, kSuspendService, params,
                              kExecution, false) == entita_reply::ok;
  }
  map.invalidate();
  if (recorded) {
    // The polygon carries the server's id, so it can be lifted at once.
    if (areas->seek(suspension_id))
      if (const auto* p = std::get_if<polygon>(areas->current_geometry())) {
        const polygon shape = *p;
        const int32_t stored = stored_suspension_id(map, main_session, work_list_id, shape);
        if (stored != 0 && areas->seek(suspension_id)) areas->set_long("id_sospensione", stored);
      }
    suspended_parcels.insert(suspended.begin(), suspended.end());
    last_suspension_code = *code;
    UpdateAllViews(nullptr);
    return;
  }
  if (areas->seek(suspension_id)) {
    areas->remove_ids(suspension_id);
    map.invalidate();
  }
}

void CTolmviewV2Doc::DeleteSospensione(int32_t suspension_id) {
  map_layer* areas = map.find_layer("sospensioni");
  map_layer* parcels = map.find_layer("tolmpart");
  if (!areas || !areas->seek(suspension_id)) return;
  const int32_t id_sospensione = areas->get_long("id_sospensione");
  const std::vector<int32_t> lifted = parcels_under(*areas, parcels);
  bin_store params = bin_store::init_marked();
  put_parcel_list(params, lifted, work_list_id);
  put_parcel_list(params, lifted, work_list_id);
  params.put_item_mark();
  params.put_long(id_sospensione);
  params.put_end_mark();
  entita_request(map, main_session, kListRequestKind, kLiftService, params, kExecution, false);
}

}  // namespace velmo
