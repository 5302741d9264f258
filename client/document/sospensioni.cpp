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
// Parcels come in the order the overlap search finds them.
#include <optional>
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
