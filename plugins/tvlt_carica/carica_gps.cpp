// The GPS reference points and polygons of plugintv_tvlt_carica (lists 13
// to 15 of the request), the four empty cross-compliance lists, and the
// new ids both photos and points take from "get_seq_val".
#include <string>
#include <variant>
#include <vector>

#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "mapctl/map_control.h"
#include "plugins/common/work_file_layouts.h"
#include "plugins/tvlt_carica/plugintv_tvlt_carica.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

std::vector<uint8_t> current_blob(map_layer& layer, geometry_kind kind) {
  if (geometry_value* g = layer.current_geometry()) return geometry_to_new_blob(kind, *g);
  return {};
}

}  // namespace

bool plugintv_tvlt_carica::next_sequence_values(std::string_view sequence, size_t items,
                                                std::vector<int32_t>& values) {
  values.clear();
  map_control& m = map();
  bin_store request = bin_store::init_marked();
  for (size_t k = 0; k < items; ++k) {
    request.put_item_mark();
    request.put_string(sequence);
  }
  request.put_end_mark();
  request.finish();
  service_reply* reply =
      m.execute_service(13, session_id(), connection_name(), "get_seq_val", &request, "");
  if (!reply) return false;
  reply->set_handling("svc:layer", true);
  if (!m.wait_replies_default_caption()) return false;
  if (map_layer* l = m.find_layer(service_layer_name("dich", "get_seq_val"))) {
    for (l->first(); !l->eof(); l->next()) values.push_back(l->get_long_at(0));
    l->clear();
  }
  return true;
}

bool plugintv_tvlt_carica::put_condiz(int32_t&, bin_store& store) {
  for (int list = 0; list < 4; ++list) store.put_end_mark();
  return false;
}

bool plugintv_tvlt_carica::put_gps(bin_store& store, int32_t& count) {
  map_layer* points = load_layer("gps_refpoint", geometry_kind::point, "gps_refpoint",
                                 kCaricaGpsPointColumns, municipality_file("_gps_punti.slt"));
  const size_t n = points ? size_t(points->count()) : 0;
  count += int32_t(n);
  std::vector<int32_t> new_ids;
  // One id per point or nothing: a point without its own id cannot go.
  if (!next_sequence_values("POCKET_GPSPOINTS_SEQ", n, new_ids) || new_ids.size() < n) return true;

  std::map<int32_t, int32_t> pid_to_new;
  size_t k = 0;
  if (points)
    for (points->first(); !points->eof(); points->next(), ++k) {
      const int32_t id = new_ids[k];
      pid_to_new.emplace(points->get_long("pid"), id);
      ++sent.gps_points;
      geo_point at{};
      if (const auto* p = std::get_if<geo_point>(points->current_geometry())) at = *p;
      store.put_item_mark();
      store.put_int(id);
      put_blob_always(store, current_blob(*points, geometry_kind::point));
      store.put_double(points->get_double("z_orig"));
      store.put_string(points->get_text("description"));
      for (const char* f : {"x_gps_orig", "y_gps_orig", "x_gb_orig", "y_gb_orig", "z_orig"})
        store.put_double(points->get_double(f));
      store.put_int(points->get_long("positions"));
      store.put_double(at.x - points->get_double("x_gb_orig"));
      store.put_double(at.y - points->get_double("y_gb_orig"));
      store.put_string(points->get_text("cod_tecnico"));
      store.put_date(points->get_text("data_lav"));
    }
  store.put_end_mark();

  map_layer* polygons =
      load_layer("gps_poly", geometry_kind::polygon, "gps_poly", kCaricaGpsPolygonColumns,
                 municipality_file("_gps_poligoni.slt"));
  // List 14 takes the tolerances above 0 and sends them, list 15 the 0s.
  for (const bool positive : {true, false}) {
    if (polygons)
      for (polygons->first(); !polygons->eof(); polygons->next()) {
        const int32_t tolerance = polygons->get_long("tolerance_used");
        if (positive ? tolerance <= 0 : tolerance != 0) continue;
        ++count;
        ++sent.gps_polygons;
        const auto ref = pid_to_new.find(polygons->get_long("ref_point_id"));
        store.put_item_mark();
        store.put_int(ref == pid_to_new.end() ? 0 : ref->second);
        put_blob_always(store, current_blob(*polygons, geometry_kind::polygon));
        store.put_double(0.0);
        store.put_string(polygons->get_text("acquisition_mode"));
        if (positive) store.put_int(tolerance);
        store.put_int(polygons->get_long("cod_vari"));
        store.put_string(polygons->get_text("cod_tecnico"));
        store.put_date(polygons->get_text("data_lav"));
        store.put_int(polygons->get_long("num_pos_corr"));
        store.put_int(polygons->get_long("num_pos_tot"));
      }
    store.put_end_mark();
  }
  return false;
}

}  // namespace velmo
