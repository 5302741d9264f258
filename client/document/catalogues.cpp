// The catalogues the user picks a cadastral map sheet or an orthophoto year
// from: "quadri_mappe" and "quadri_ortofoto", filled from the server for
// the current view, the latter completed with the server's coverages, the
// local orthophoto folders and the folder choice.
#include <string>

#include "client/document/coverage_list.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/files.h"
#include "mapctl/map_control.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kMappe = "quadri_mappe";
constexpr std::string_view kVoli = "quadri_ortofoto";

// The view's box: four doubles without markers, corners ordered.
bin_store view_box(map_control& map) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  map.get_position("COORDS:map;POS:top-left", x1, y1);
  map.get_position("COORDS:map;POS:bottom-right", x2, y2);
  bin_store params = bin_store::init_marked();
  params.put_bbox(x1, y1, x2, y2);
  return params;
}

// A kind-1 request whose reply fills the layer, emptied first; false when
// it could not be sent, else whether the wait reported no server error.
bool load_into(map_control& map, int32_t server_id, std::string_view service,
               std::string_view layer) {
  bin_store params = view_box(map);
  service_reply* reply = map.execute_service(1, server_id, kMainApplication, service, &params, "");
  if (reply == nullptr) return false;
  map.set_reply_handling(reply->id, layer, true, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  return errors == 0;
}

// A record without geometry, marked modified (the layer's callback fires),
// then both key indexes rebuilt.
void add_entry(map_layer& layer, const std::string& codice, const std::string& descrizione) {
  recordset& rs = *layer.recordset();
  const int32_t id = rs.insert_geometry(0, geometry_value{});
  if (id == 0 || !layer.seek(id)) return;
  layer.set_text("codice", codice);
  layer.set_text("descrizione", descrizione);
  rs.update_indexes(true, 0);
}

map_layer* catalogue_layer(map_control& map, std::string_view name) {
  map_layer* layer = map.find_layer(name);
  return layer != nullptr && !layer->is_selection() && layer->recordset() != nullptr ? layer
                                                                                     : nullptr;
}

}  // namespace

void CTolmviewV2Doc::LoadMappeIndex() { load_into(map, main_session, "elenco_mappe", kMappe); }

void CTolmviewV2Doc::LoadVoliIndex() {
  bin_store params = view_box(map);
  service_reply* reply =
      map.execute_service(1, main_session, kMainApplication, "elenco_voli", &params, "");
  if (reply == nullptr) return;
  map.set_reply_handling(reply->id, kVoli, true, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  if (errors == 0) {
    bin_store store(0);
    service_reply* coverages =
        map.execute_service(11, main_session, kMainApplication, "getCoverages", nullptr, "");
    if (coverages != nullptr) {
      coverages->result_store = &store;
      map.set_reply_handling(coverages->id, "to_bin_store", false, "", kDefaultWaitCaption, "");
      int32_t coverage_errors = 0;
      map.wait_replies(coverage_errors);
      map_layer* layer = catalogue_layer(map, kVoli);
      if (coverage_errors == 0 && layer != nullptr && store.size() > 0) {
        store.rewind();
        for (const coverage_entry& e : read_coverage_list(store))
          add_entry(*layer, e.codice, e.descrizione);
      }
    }
  }
  map_layer* layer = catalogue_layer(map, kVoli);
  if (layer == nullptr) return;
  if (!ortofoto_local_folder.empty())
    for (const std::string& sub : list_subfolders(ortofoto_local_folder))
      add_entry(*layer, strip_trailing_backslash(sub), "Locale");
  add_entry(*layer, "ECW", "Seleziona una cartella");
  layer->recordset()->notify();
}

}  // namespace velmo
