// The editing start checks: the entity layers loaded into the edit layers
// once per phase, the parcels outside the work list kept out of editing,
// and the soil and plants left without their parcel dropped.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/entities/entita_request.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "mapctl/table_ops.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace {

constexpr int32_t kParcelKind = 3;
constexpr int32_t kSoilKind = 5;
constexpr int32_t kOverlayKind = 9;
constexpr std::string_view kIslands = "ilo_azienda";
constexpr std::string_view kParcels = "tolmpart";
constexpr std::string_view kParcelsOut = "tolmpart_ext";
constexpr std::string_view kParcelsScratch = "tolmpart_work";
constexpr std::string_view kParcelKey = "id_particella";
constexpr std::string_view kWorkListService = "particella_in_elenco_moti";
constexpr std::string_view kWorkListReply = "svc:gis:particella_in_elenco_moti";
constexpr std::string_view kIslandDateService = "data_lav_isola";
constexpr std::string_view kIslandDateReply = "svc:gis:data_lav_isola";
constexpr int32_t kSurveyRequired = 2;

int32_t record_count(map_control& map, std::string_view name) {
  map_layer* l = map.find_layer(name);
  return l ? l->count() : 0;
}

// The scratch selection over the parcels, made when the set-up has not;
// the current layer stays what it was.
map_layer* parcels_scratch(map_control& map) {
  if (map_layer* l = map.find_layer(kParcelsScratch)) return l->is_selection() ? l : nullptr;
  map_layer* current = map.current_layer;
  map_layer* made = map.add_selection_layer(kParcelsScratch, kParcels);
  map.current_layer = current;
  return made;
}

// Removes the records of `layer` whose parcel `parcels` lacks.
void drop_orphans(map_layer& layer, recordset& parcels) {
  std::set<int32_t> orphans;
  for (layer.first(); !layer.eof(); layer.next())
    if (parcels.seek_key(layer.get_text(kParcelKey)) == 0) orphans.insert(layer.current_id());
  if (!orphans.empty()) layer.remove_ids(0, &orphans);
}

}  // namespace

bool CTolmviewV2Doc::CheckLayerLoaded(int32_t entity_number) {
  if (entities_loaded_for_edit.count(entity_number) != 0) return true;
  const auto found = entities.find(entity_number);
  if (found == entities.end() || !found->second) return false;
  entitaBase& e = *found->second;
  const int32_t kind = e.GetKind();
  if (kind == kSoilKind) e.SetParam(GetDataLavIsola());
  const bool loaded = e.Load(map, main_session);
  if (kind == kSoilKind) e.SetParam("");
  if (!loaded) {
    const settings_store& catalogue = theApp().message_catalogue;
    platform::ui::MessageBox(
        nullptr,
        catalogue.get_wstring("load_layer", u"Il layer non \u00E8 stato caricato: ", "error_edit") +
            e.GetName(),
        catalogue.get_wstring("lbl_error", u"Attenzione", "GLOBAL"),
        platform::ui::MB_ICONEXCLAMATION | platform::ui::MB_OK);
    return false;
  }
  e.IndexLoadedIds(map, false);
  e.SeparateOutsideEditLimit(map);
  if (kind == kParcelKind && record_count(map, kIslands) > 0) e.SeparateUncovered(map, kIslands);
  entities_loaded_for_edit.insert(entity_number);
  if (kind == kOverlayKind) {
    e.SeparateUncovered(map, kParcels);
    e.IndexLoadedIds(map, false);
  }
  return true;
}

std::string CTolmviewV2Doc::GetDataLavIsola() {
  map_layer* islands = map.find_layer(kIslands);
  if (!islands || islands->count() == 0 || work_list_id <= 0) return "";
  islands->first();
  bin_store params = bin_store::init_marked();
  params.put_long(work_list_id);
  params.put_long(islands->get_long("id_ilo"));
  if (entita_request(map, main_session, 1, kIslandDateService, params, "svc:layer", true) !=
      entita_reply::ok)
    return "";
  map_layer* reply = map.find_layer(kIslandDateReply);
  if (!reply || reply->count() == 0) return "";
  reply->first();
  return reply->get_text_at(0);
}

int32_t CTolmviewV2Doc::CheckParticelleInElenco(bool* survey_required) {
  map_layer* parcels = map.find_layer(kParcels);
  bin_store params = bin_store::init_marked();
  if (parcels) {
    for (parcels->first(); !parcels->eof(); parcels->next()) {
      params.put_item_mark();
      params.put_long(parcels->get_long(kParcelKey));
      params.put_long(work_list_id);
    }
  }
  params.put_end_mark();
  if (entita_request(map, main_session, 13, kWorkListService, params, "svc:layer", true) !=
      entita_reply::ok)
    return -1;
  map_layer* listed = map.find_layer(kWorkListReply);
  if (listed && survey_required) {
    for (listed->first(); !listed->eof(); listed->next())
      if (listed->get_long("moti_rich") == kSurveyRequired) *survey_required = true;
  }
  map_layer* scratch = parcels ? parcels_scratch(map) : nullptr;
  map_layer* out = map.find_layer(kParcelsOut);
  if (!scratch || !out || out->is_selection()) return 0;

  pick_set& unlisted = *scratch->pick_set();
  if (listed) {
    layer_alfa_difference(kParcelKey, kParcelKey, *parcels, *listed, unlisted);
  } else {
    unlisted.clear();  // a reply without rows: no parcel is listed
    for (parcels->first(); !parcels->eof(); parcels->next()) unlisted.add(parcels->current_id());
  }
  if (unlisted.count() == 0) return 0;

  recordset& from = *parcels->recordset();
  recordset& to = *out->recordset();
  std::vector<int32_t> ids;
  scratch->all_ids(ids);
  std::set<int32_t> moved;
  for (int32_t id : ids) {
    moved.insert(id);
    if (!from.seek(id)) continue;
    geometry_value* g = from.current_geometry();
    const int32_t copy = to.add_geometry(g ? *g : geometry_value{}, 0);
    if (copy != 0 && to.seek(copy) && to.current_record() && from.seek(id) && from.current_record())
      to.current_record()->copy_matching(*from.current_record());
    if (copy != 0) to.update_indexes(false, copy);
    to.notify();
    parcels->notify();
  }
  parcels->remove_ids(0, &moved);
  return int32_t(moved.size());
}

void CTolmviewV2Doc::DropOrphanSuoloPiante() {
  map_layer* parcels = map.find_layer(kParcels);
  if (!parcels) return;
  for (std::string_view name : {std::string_view("tolmsuolo"), std::string_view("tolmpiante")})
    if (map_layer* l = map.find_layer(name)) drop_orphans(*l, *parcels->recordset());
}

}  // namespace velmo
