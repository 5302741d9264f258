// The soil, plant and orthophoto-shift lists of the save request (its lists
// 3 to 6 and 12). Each parcel's date comes from parcel_dates, its closing
// date one second before it; the orthophoto's shift is the integer deltax
// and deltay of the raster layer "0ortofoto".
#include <map>
#include <string>

#include "client/unar/prog_poligono.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kOpenEnd = "99991231000000";
constexpr std::string_view kParcelKey = "id_particella";

struct shift {
  int32_t dx = 0, dy = 0;
};

shift orthophoto_shift(const map_control& map) {
  return {string_to_int(map.get_env("0ortofoto", "deltax")),
          string_to_int(map.get_env("0ortofoto", "deltay"))};
}

std::string date_of(const CTolmviewV2Doc& doc, int32_t parcel) {
  const auto found = doc.parcel_dates.find(parcel);
  return found == doc.parcel_dates.end() ? std::string() : found->second;
}

// The closing list shared by soil and plants: per parcel to save its
// closing date, the user and the id, and for soil the date twice more.
void put_closing_list(const CTolmviewV2Doc& doc, bin_store& store, bool soil) {
  for (int32_t parcel : doc.parcels_to_save) {
    const std::string date = date_of(doc, parcel);
    store.put_item_mark();
    store.put_string(previous_second_text(date));
    store.put_string(doc.user_name);
    store.put_long(parcel);
    if (soil) {
      store.put_string(date);
      store.put_string(date);
    }
  }
  store.put_end_mark();
}

// The record's parcel when the save writes it, else 0.
int32_t saved_parcel(const CTolmviewV2Doc& doc, const map_layer& layer) {
  const int32_t parcel = layer.get_long(kParcelKey);
  return parcel > 0 && doc.parcels_to_save.count(parcel) != 0 ? parcel : 0;
}

}  // namespace

void CTolmviewV2Doc::PutSuoloSaveRecords(bin_store& store) {
  put_closing_list(*this, store, true);
  const shift s = orthophoto_shift(map);
  map_layer* soil = map.find_layer("tolmsuolo");
  if (soil && !soil->is_selection()) {
    ProgPoligonoState numbering;
    AssignProgPoligonoByParticella(numbering, *soil);
    blob_buffer blob;
    for (soil->first(); !soil->eof(); soil->next()) {
      const int32_t parcel = saved_parcel(*this, *soil);
      if (parcel == 0) continue;
      const int32_t number = soil->get_long("prog_poligono");
      geometry_value shape =
          soil->current_geometry() ? *soil->current_geometry() : geometry_value{};
      const polygon* p = std::get_if<polygon>(&shape);
      const double area = p ? polygon_area(*p) : 0.0;
      if (!geometry_to_blob_holder(geometry_kind::polygon, shape, blob)) blob.size = 0;
      store.put_item_mark();
      store.put_long(number);
      store.put_long(number);
      store.put_string(kOpenEnd);
      store.put_long(campaign_year);
      store.put_string(user_name);
      store.put_string(date_of(*this, parcel));
      store.put_double(area);
      store.put_blob(blob.data.get(), blob.size);  // also when empty
      store.put_long(soil->get_long("cod_varieta"));
      store.put_long(id_indirizzo);
      store.put_long(parcel);
      store.put_short(static_cast<uint16_t>(soil->get_long("stato_colt")));
      store.put_long(reference_orthophoto_id);
      store.put_long(s.dx);
      store.put_long(s.dy);
    }
  }
  store.put_end_mark();
}

void CTolmviewV2Doc::PutPianteSaveRecords(bin_store& store) {
  put_closing_list(*this, store, false);
  const shift s = orthophoto_shift(map);
  map_layer* plants = map.find_layer("tolmpiante");
  if (plants && !plants->is_selection()) {
    std::map<int32_t, int32_t> last_number;  // by parcel
    blob_buffer blob;
    for (plants->first(); !plants->eof(); plants->next()) {
      const int32_t parcel = saved_parcel(*this, *plants);
      if (parcel == 0) continue;
      const int32_t number = ++last_number[parcel];
      plants->set_long("prog_poligono", number);
      geometry_value shape =
          plants->current_geometry() ? *plants->current_geometry() : geometry_value{};
      const vertex_list* trees = std::get_if<vertex_list>(&shape);
      const int32_t count = trees ? int32_t(trees->count()) : 0;
      store.put_item_mark();
      store.put_long(number);
      store.put_string(kOpenEnd);
      store.put_long(campaign_year);
      store.put_string(user_name);
      store.put_string(date_of(*this, parcel));
      store.put_long(count);
      if (count > 0 && geometry_to_blob_holder(geometry_kind::multipoint, shape, blob))
        store.put_blob(blob.data.get(), blob.size);
      else store.put_null();
      store.put_long(plants->get_long("cod_varieta"));
      store.put_long(id_indirizzo);
      store.put_long(parcel);
      store.put_long(reference_orthophoto_id);
      store.put_long(s.dx);
      store.put_long(s.dy);
    }
  }
  store.put_end_mark();
}

void PutOrtofotoShiftList(bin_store& store, CTolmviewV2Doc& doc) {
  const int32_t raster_id = theApp().ortho_id;
  const shift s = raster_id > 0 ? orthophoto_shift(doc.map) : shift{};
  if (map_layer* parcels = doc.map.find_layer("tolmpart")) {
    for (parcels->first(); !parcels->eof(); parcels->next()) {
      store.put_item_mark();
      store.put_long(parcels->get_long(kParcelKey));
      store.put_long(raster_id);
      store.put_long(s.dx);
      store.put_long(s.dy);
    }
  }
  store.put_end_mark();
}

}  // namespace velmo
