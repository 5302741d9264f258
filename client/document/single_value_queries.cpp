// The document's single-value queries of the sheet prints and the island
// tree-unit dialog: each sends one kind-1 request, reads its reply layer
// from the first record to the last (the last wins where one value is
// wanted) and takes the layer away, or empties it, on every path.
#include "client/dialogs/service_table.h"
#include "client/entities/entita_base.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "server/service_reply.h"

namespace velmo {

namespace {
constexpr std::string_view kIslandParcels = "tmp_ricerca_elis";
constexpr std::string_view kDescribeFoglio = "describe_foglio";
}  // namespace

bool CTolmviewV2Doc::GetPartIloDesc(int32_t island_id, std::vector<int32_t>& ids,
                                    std::vector<std::string>& texts) {
  ids.clear();
  texts.clear();
  make_table_layer(map, kIslandParcels, "id_particella int,particella string");
  bin_store params = bin_store::init_marked();
  params.put_long(island_id);
  const bool ok = call_service_into(map, 1, main_session, "part_ilo_desc", &params,
                                    kIslandParcels) == service_table_result::loaded;
  if (ok) {
    map_layer* layer = map.find_layer(kIslandParcels);
    for (layer->first(); !layer->eof(); layer->next()) {
      ids.push_back(layer->get_long_at(0));
      texts.push_back(layer->get_text_at(1));
    }
  }
  map.remove_layer(kIslandParcels);
  map.remove_recordset(kIslandParcels);
  return ok;
}

std::string CTolmviewV2Doc::DescribeFoglio(int32_t sheet_id) {
  bin_store params = bin_store::init_marked();
  params.put_long(sheet_id);
  service_reply* reply =
      map.execute_service(1, main_session, kMainApplication, kDescribeFoglio, &params, "");
  const std::string layer_name = service_layer_name("gis", kDescribeFoglio);
  std::string description;
  if (reply != nullptr) {
    map.set_reply_handling(reply->id, "svc:layer", true, "", kDefaultWaitCaption, "");
    int32_t errors = 0;
    map.wait_replies(errors);
    map_layer* layer = map.find_layer(layer_name);
    if (errors == 0 && layer != nullptr)
      for (layer->first(); !layer->eof(); layer->next())
        description = layer->get_text("description");
  }
  // Emptied, not removed: it is the service's own layer.
  if (map.find_layer(layer_name) != nullptr) map.clear_layers(layer_name);
  return description;
}

}  // namespace velmo
