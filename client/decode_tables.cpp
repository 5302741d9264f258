#include "client/decode_tables.h"

#include <memory>

#include "client/service_requests.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/recordset.h"
#include "platform/base/fs.h"
#include "server/server_connection.h"
#include "server/server_session.h"

namespace velmo {

namespace {

constexpr size_t kTimestampDigits = 14;
constexpr std::string_view kGisTag = "gis";
constexpr std::string_view kGisParams = "get_gisparams";
constexpr std::string_view kTileTable = "get_tolmfotf";
constexpr std::string_view kUnarTable = "tolmunar_deco";

bool offers(map_control& control, std::string_view service) {
  server_session* session = control.find_server(kGisTag);
  server_connection* gis = session ? session->find_connection(kGisTag) : nullptr;
  return gis != nullptr && gis->find_service(service) != nullptr;
}

// The server's timestamp of the tree-unit table: step 1. False when its wait
// reported a server error (the load stops).
bool read_unar_timestamp(map_control& control, int32_t server_id, std::string& timestamp) {
  timestamp = kDefaultUnarTimestamp;
  const int32_t id =
      send_tolmview_request(control, server_id, "ultima_modifica_decodifiche_unar", nullptr);
  if (id == 0) return true;
  map_layer* layer = control.add_layer("tmp_ricerca", geometry_kind::none, "singleString");
  handle_reply_into(control, id, "tmp_ricerca", true);
  int32_t errors = 0;
  control.wait_replies(errors);
  if (layer != nullptr) {
    layer->first();
    if (!layer->eof()) timestamp = unar_timestamp_or_default(layer->get_text_at(0));
  }
  control.remove_layer("tmp_ricerca");
  return errors == 0;
}

// The cached table, loaded; a file that is there but does not load with at
// least one record is deleted.
bool load_unar_cache(map_control& control, const std::string& path) {
  map_layer* layer = control.find_layer(kUnarTable);
  if (path.empty() || layer == nullptr || !platform::file_readable(path)) return false;
  if (control.load_layer_file(kUnarTable, path, "") && layer->count() > 0) return true;
  platform::remove_file(path);
  return false;
}

}  // namespace

std::string unar_timestamp_or_default(std::string_view text) {
  if (text.size() != kTimestampDigits) return std::string(kDefaultUnarTimestamp);
  for (char c : text)
    if (c < '0' || c > '9') return std::string(kDefaultUnarTimestamp);
  return std::string(text);
}

std::string unar_cache_path(const std::string& work_folder, std::string_view timestamp) {
  if (work_folder.empty() || work_folder.back() != '/') return {};
  if (unar_timestamp_or_default(timestamp) != timestamp) return {};
  return work_folder + std::string(kUnarCachePrefix) + std::string(timestamp);
}

void LoadDecodeTables(map_control& control, int32_t server_id, const std::string& work_folder) {
  std::string timestamp;
  if (!read_unar_timestamp(control, server_id, timestamp)) return;

  bin_store params = bin_store::init_marked();
  params.put_string("Sospensione");
  const int32_t sospensione = send_tolmview_request(control, server_id, "decode_overlay", &params);
  params.reset();
  const int32_t piante = send_tolmview_request(control, server_id, "get_tolmcods_piante", nullptr);
  params.put_string("Stato coltura");
  const int32_t stato = send_tolmview_request(control, server_id, "decode_overlay", &params);
  params.reset();

  const std::string cache = unar_cache_path(work_folder, timestamp);
  const bool cached = load_unar_cache(control, cache);
  const int32_t unar =
      cached ? 0 : send_tolmview_request(control, server_id, "decodifiche_unar", nullptr);

  params.put_int(1);
  const int32_t filtro = send_tolmview_request(control, server_id, "elenco_filtri_vari", &params);
  params.reset();
  const int32_t gisparams =
      offers(control, kGisParams) ? send_tolmview_request(control, server_id, kGisParams, nullptr)
                                  : 0;
  // The tile table goes to the very connection that lists it; without a
  // handling its reply fills its service layer, emptied first.
  server_connection* tiles_connection = control.find_connection(kGisTag);
  std::shared_ptr<service_descriptor> tiles =
      tiles_connection ? tiles_connection->share_service(kTileTable) : nullptr;
  const service_reply* tiles_reply = tiles ? control.send_request(1, tiles, nullptr) : nullptr;

  if (sospensione || piante || stato || unar || filtro || gisparams || tiles_reply) {
    handle_reply_into(control, sospensione, "cod_sospensione", true);
    handle_reply_into(control, stato, "cod_stato_suolo", true);
    handle_reply_into(control, unar, kUnarTable, true);
    handle_reply_into(control, filtro, "filtro_cod_controllo", true);
    handle_reply_into(control, piante, "tolmcods_piante", true);
    handle_reply_into(control, gisparams, "svc:layer", true);
    int32_t errors = 0;
    control.wait_replies(errors);
    // Only a table that came from the server in a batch without error is
    // kept: a request that could not be sent is silent.
    if (unar != 0 && errors == 0 && !cache.empty() && control.find_layer(kUnarTable) != nullptr)
      control.save_layer_file(kUnarTable, cache, "");
  }

  if (tiles) {
    // Missing when its reply failed.
    map_layer* layer = control.find_layer(service_layer_name(tiles_connection->tag, kTileTable));
    if (layer != nullptr && layer->recordset() != nullptr) {
      layer->recordset()->set_index_field(0, "id_path");
      layer->recordset()->update_index(0, true, 0);
    }
  }
}

void CTolmviewV2Doc::LoadDecodeTables() {
  velmo::LoadDecodeTables(map, main_session, theApp().work_folder);
}

}  // namespace velmo
