// The worked parcels of a municipality and its "carica_dati" request (the
// fifteen lists are documented with the server's reader,
// gisserver/upload_services.h). A value store in marker mode; each list
// item opens with the item mark and the list closes with the end mark.
#include <string>
#include <variant>
#include <vector>

#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/files.h"
#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/table_ops.h"
#include "platform/base/fs.h"
#include "plugins/common/work_file_layouts.h"
#include "plugins/tvlt_carica/plugintv_tvlt_carica.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kTag = "dich";
// The far end of the validity of what is sent.
constexpr std::string_view kOpenEnd = "99991231000000";

// The blob of the current record's geometry, absent when there is none.
void put_geometry_or_null(bin_store& store, map_layer& layer, geometry_kind kind) {
  std::vector<uint8_t> blob;
  if (geometry_value* g = layer.current_geometry()) blob = geometry_to_new_blob(kind, *g);
  if (blob.empty()) store.put_null();
  else store.put_blob(blob.data(), uint32_t(blob.size()));
}

}  // namespace

map_layer* plugintv_tvlt_carica::load_layer(std::string_view layer, geometry_kind kind,
                                            std::string_view recordset, std::string_view columns,
                                            const std::string& path, bool keyed, bool* loaded) {
  map_control& m = map();
  if (!m.find_recordset(recordset)) m.create_recordset(recordset, columns);
  map_layer* l = m.add_layer(layer, kind, recordset);
  if (!l) return nullptr;
  const bool ok = m.load_layer_file(layer, path, "");
  if (!ok) {
    l->clear();
    if (file_exists(path)) load_failed_ = true;
  }
  if (loaded) *loaded = ok;
  if (keyed) l->recordset()->set_index_field(1, "ID_PARTICELLA");
  return l;
}

bool plugintv_tvlt_carica::extract_worked_parcels() {
  worked_parcels.clear();
  bool loaded = false;
  map_layer* l = load_layer("lavorazioni", geometry_kind::none, "lavorazioni", kCaricaWorkColumns,
                            work_list_files[current], true, &loaded);
  if (!l || !loaded) return false;
  for (l->first(); !l->eof(); l->next())
    if (l->get_text("COD_LAVORAZIONE") == "M")
      worked_parcels.emplace(l->get_long("id_particella"), l->current_id());
  return true;
}

int32_t plugintv_tvlt_carica::read_service_int(std::string_view service, const bin_store* params,
                                               std::string_view field) {
  map_control& m = map();
  int32_t value = 0;
  service_reply* reply = m.execute_service(1, session_id(), connection_name(), service, params, "");
  if (!reply) return 0;
  reply->set_handling("svc:layer", true);
  if (!m.wait_replies_default_caption()) return 0;
  if (map_layer* l = m.find_layer(service_layer_name(kTag, service))) {
    l->first();
    if (!l->eof()) value = l->get_long(field);
    l->clear();
  }
  return value;
}

void plugintv_tvlt_carica::read_id_indirizzo() {
  id_indirizzo = read_service_int("get_id_indirizzo", nullptr, "id_indirizzo");
}

void plugintv_tvlt_carica::read_id_condiz() {
  bin_store params = bin_store::init_marked();
  params.put_string("%2008%");
  params.finish();
  ovr_id = read_service_int("get_id_condiz", &params, "ovr_id");
}

void plugintv_tvlt_carica::put_work_list(bin_store& store) {
  map_layer* l = map().find_layer("lavorazioni");
  if (l)
    for (const auto& [parcel, record] : worked_parcels) {
      if (!l->seek(record)) continue;
      const std::string day = l->get_text("data_lav");
      store.put_item_mark();
      store.put_date(previous_second_text(day));
      store.put_string(user_name());
      store.put_int(parcel);
      store.put_date(day);
      store.put_date(day);
      store.put_string(l->get_text("cod_tecnico"));
    }
  store.put_end_mark();
}

void plugintv_tvlt_carica::put_parcel_layer(bin_store& store, map_layer& layer, int32_t& count,
                                            int32_t& items, const item_writer& write) {
  map_control& m = map();
  map_layer* work = m.find_layer("lavorazioni");
  map_layer* picked = m.find_layer(layer.name + "_picked");
  for (const auto& [parcel, record] : worked_parcels) {
    ++count;
    if (!picked || !work) continue;
    if (layer_index_find(int_to_string(parcel), layer, 1, true, picked->pick_set()) == 0) continue;
    if (!work->seek(record)) continue;
    const std::string day = work->get_text("data_lav");
    int32_t n = 0;
    for (picked->first(); !picked->eof(); picked->next()) {
      store.put_item_mark();
      ++items;
      write(*picked, parcel, day, ++n);
    }
  }
  store.put_end_mark();
}

bool plugintv_tvlt_carica::upload_data() {
  map_control& m = map();
  read_id_indirizzo();
  read_id_condiz();
  if (id_indirizzo == 0) {
    write_text(1, "Errore lettura sorgente");
    return false;
  }
  if (ovr_id == 0) {
    write_text(1, "Errore lettura id condizionalità");
    return false;
  }
  if (!m.find_recordset("tv2_scatti")) m.create_recordset("tv2_scatti", kCaricaShotColumns);
  map_layer* soil = load_layer("tuttosuolo", geometry_kind::polygon, "tolmsuolo",
                               kCaricaSoilColumns, municipality_file("_tolmsuolo.slt"), true);
  bin_store store = bin_store::init_marked();
  int32_t count = 0;
  sent = {};
  sent.parcels = int32_t(worked_parcels.size());
  for (int list = 0; list < 3; ++list) put_work_list(store);

  const std::string user = user_name();
  const int32_t year = current_year();
  // The first values of a soil and a plant item.
  auto put_head = [&](int32_t n, const std::string& day) {
    store.put_int(n);
    store.put_date(kOpenEnd);
    store.put_int(year);
    store.put_string(user);
    store.put_date(day);
  };
  put_parcel_layer(store, *soil, count, sent.soil,
                   [&](map_layer& l, int32_t parcel, const std::string& day, int32_t n) {
                     put_head(n, day);
                     double area = 0;
                     if (const auto* p = std::get_if<polygon>(l.current_geometry()))
                       area = polygon_area(*p);
                     store.put_double(area);
                     put_geometry_or_null(store, l, geometry_kind::polygon);
                     store.put_int(l.get_long("cod_varieta"));
                     store.put_int(id_indirizzo);
                     store.put_int(parcel);
                     store.put_short(0);
                   });
  map_layer* plants = load_layer("tuttopiante", geometry_kind::multipoint, "tolmpiante",
                                 kCaricaPlantColumns, municipality_file("_tolmpiante.slt"), true);
  put_parcel_layer(store, *plants, count, sent.plants,
                   [&](map_layer& l, int32_t parcel, const std::string& day, int32_t n) {
                     put_head(n, day);
                     int32_t points = 0;
                     if (const auto* v = std::get_if<vertex_list>(l.current_geometry()))
                       points = v->count();
                     store.put_int(points);
                     put_geometry_or_null(store, l, geometry_kind::multipoint);
                     store.put_int(l.get_long("cod_varieta"));
                     store.put_int(id_indirizzo);
                     store.put_int(parcel);
                   });
  map_layer* units = load_layer("tuttounar", geometry_kind::none, "tolmunar", kCaricaUnitColumns,
                                municipality_file("_tolmunar.slt"), true);
  put_parcel_layer(
      store, *units, count, sent.units,
      [&](map_layer& l, int32_t parcel, const std::string& day, int32_t n) {
        store.put_date(day);
        store.put_string(user);
        store.put_int(parcel);
        store.put_int(n);
        store.put_int(l.get_long("tipo_unar"));
        store.put_int(0);
        for (const char* f : {"area", "SESTO_SU_FILA", "SESTO_TRA_FILE", "num_ceppi", "ANNO_IMPI"})
          store.put_int(l.get_long(f));
        store.put_string(l.get_text("FORMA_ALL"));
        for (const char* f : {"FLAG_IRRI", "COD_DEST_PROD", "COD_TIPO_COLT"})
          store.put_int(l.get_long(f));
        store.put_string(l.is_null("COD_VARIETA") ? std::string("0") : l.get_text("COD_VARIETA"));
        for (const char* f : {"num_pian_prod", "COD_TIPO_VARI", "COD_TIPO_VIGN", "TIPO_IMPI"})
          store.put_int(l.get_long(f));
        store.put_string(l.get_text("IDEN_REGI"));
        store.put_int(l.get_long("SUPPLEMENTARI"));
        store.put_int(year);
        store.put_int(id_indirizzo);
      });

  bool failed = load_failed_ || put_shots(count, store);
  if (!failed) failed = put_condiz(count, store);
  if (!failed) failed = put_gps(store, count);
  failed = failed || load_failed_;
  store.finish();

  bool sent = false;
  if (count > 0 && !failed) {
    if (service_reply* reply =
            m.execute_service(4, session_id(), connection_name(), "carica_dati", &store, "")) {
      m.set_reply_handling(reply->id, "execute_service", false, "", kCaricaCaption, "");
      int32_t errors = 0;
      m.wait_replies(errors);
      sent = errors == 0;
    }
  }
  if (!sent) {
    write_text(1, count > 0 ? "Errore caricamento dati" : "Non ho dati da caricare");
    return false;
  }
  if (map_layer* work = m.find_layer("lavorazioni"))
    for (const auto& [parcel, record] : worked_parcels)
      if (work->seek(record)) {
        work->set_text("cod_lavorazione", "L");
        work->update_indexes();
      }
  delete_uploaded_files();
  write_text(1, success_text());
  return true;
}

std::string plugintv_tvlt_carica::success_text() const {
  const std::pair<int32_t, const char*> parts[] = {{sent.parcels, "particelle"},
                                                   {sent.soil, "poligoni di suolo"},
                                                   {sent.plants, "gruppi di piante"},
                                                   {sent.units, "unit\xE0 arboree"},
                                                   {sent.photos, "foto"},
                                                   {sent.gps_points, "punti GPS"},
                                                   {sent.gps_polygons, "poligoni GPS"}};
  std::string text = "Dati caricati con successo:";
  for (size_t k = 0; k < std::size(parts); ++k)
    text += std::string(k ? ", " : " ") + int_to_string(parts[k].first) + " " + parts[k].second;
  return text;
}

bool plugintv_tvlt_carica::delete_uploaded_files() {
  for (const std::string& path : uploaded_files) platform::remove_file(path);
  return true;
}

}  // namespace velmo
