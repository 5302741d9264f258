// Marking a parcel as worked: the work-context block every
// lavora_particella_lav request carries, and the check that a parcel's soil
// covers it before the side panel's command records it as worked.
#include <string>
#include <string_view>

#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kOutline = "tmp_graf_p";
constexpr std::string_view kCover = "tmp_graf_s";
constexpr double kTolerance = 2.0;  // square map units, every comparison
constexpr int32_t kMarkRequestKind = 4;

// Copies the record under the parcel's key of `from` into `to`; false when
// `from` has none.
bool copy_by_key(map_control& map, std::string_view from, map_layer& to, int32_t parcel) {
  map_layer* source = map.find_layer(from);
  if (!source || source->is_selection()) return false;
  const int32_t id = source->recordset()->seek_key(int_to_string(parcel));
  if (id == 0) return false;
  source->copy_record(to, id, 0);
  return true;
}

// The check's result: 0 when the soil covers the parcel.
int32_t coverage(map_control& map, map_layer& outline, map_layer& cover, int32_t parcel) {
  if (!copy_by_key(map, "tolmpart", outline, parcel)) copy_by_key(map, "area_lav", outline, parcel);
  if (outline.count() == 0) return 1;
  if (map_layer* soil = map.find_layer("tolmsuolo"); soil && !soil->is_selection())
    for (soil->first(); !soil->eof(); soil->next())
      if (soil->get_long("id_particella") == parcel)
        soil->copy_record(cover, soil->current_id(), 0);
  if (cover.count() == 0) return 2;
  const double parcel_area = outline.area(0), soil_area = cover.area(0);
  if (parcel_area - soil_area > kTolerance) return 3;
  map.spatial_operation(kCover, kCover, "type:union_all;clear:source");
  if (soil_area - cover.area(0) > kTolerance) return 4;
  map.spatial_operation(kOutline, kCover, "type:difference");
  return outline.area(0) > kTolerance ? 5 : 0;
}

}  // namespace

void CTolmviewV2Doc::AddLavorazioneParams(bin_store& store, int32_t parcel, std::string_view text) {
  store.put_null();
  store.put_string(user_name);  // never null, also when empty
  const bool check = !technician_code.empty() && !field_check_date.empty();
  store.put_string(check ? technician_code : std::string(), !check);
  store.put_string(check ? field_check_date : std::string(), !check);
  store.put_string(text, true);
  store.put_string(text.empty() ? std::string() : current_date_text(), true);
  store.put_long(parcel);
  store.put_long(work_list_id);
}

int32_t CTolmviewV2Doc::MarkParticellaLavorata(int32_t parcel) {
  map_layer* const current = map.current_layer;
  map_layer* outline = map.add_layer(kOutline, geometry_kind::polygon);
  map_layer* cover = map.add_layer(kCover, geometry_kind::polygon);
  const int32_t result = outline && cover ? coverage(map, *outline, *cover, parcel) : 1;
  map.remove_layer(kOutline);
  map.remove_layer(kCover);
  if (current && current != outline && current != cover) map.select_layer(current->name);
  if (result != 0) return result;

  bin_store params = bin_store::init_marked();
  for (int list = 0; list < 2; ++list) {
    params.put_item_mark();
    AddLavorazioneParams(params, parcel, "");
    params.put_end_mark();
  }
  params.put_item_mark();
  params.put_long(parcel);
  params.put_end_mark();
  if (entita_request(map, main_session, kMarkRequestKind, "lavora_particella_lav", params,
                     "execute_service", false) == entita_reply::ok)
    worked_parcels.insert(parcel);
  return 0;
}

}  // namespace velmo
