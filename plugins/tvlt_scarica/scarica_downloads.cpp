// The downloads of plugintv_tvlt_scarica: what each asks of the server and
// the work file it writes (the order is download_municipality's).
//
// A table download defines a recordset and a layer named after the service
// from the service's columns (server_connection::source_schema), fills it
// from the reply, saves it and removes both again. A server-layer download
// lets the reply fill "svc:dich:" + the service, with the reply's own
// columns and geometry, saves that layer and empties it (the layer stays).
// Parameters are texts and integers in a store with presence markers; the
// dich downloads send the work list first, the layer downloads the
// municipality code first.
#include <algorithm>
#include <string>
#include <vector>

#include "core/bin_store.h"
#include "core/files.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_repair.h"
#include "mapctl/unanswered_hold.h"
#include "platform/base/fs.h"
#include "plugins/common/parcel_digests.h"
#include "plugins/tvlt_scarica/plugintv_tvlt_scarica.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

// The tag of the plug-in's login, which names its service layers.
constexpr std::string_view kTag = "dich";
constexpr std::string_view kShotColumns =
    "id_scatto int,cod_tecnico string,data_rec string,rotation int";
constexpr const char* kCentroidFile = "centroidi_isole.shp";

bin_store texts(std::initializer_list<std::string_view> values) {
  bin_store store = bin_store::init_marked();
  for (std::string_view v : values) store.put_string(v);
  store.finish();
  return store;
}

geometry_kind kind_of_layer(std::string_view layer) {
  if (layer == "tolmpiante") return geometry_kind::multipoint;
  if (layer == "tolmunar") return geometry_kind::none;
  return geometry_kind::polygon;  // tolmpart, tolmsuolo, fogli
}

}  // namespace

bool plugintv_tvlt_scarica::stopped_answering() {
  server_session* session = map().find_server_id(session_id());
  return session == nullptr || session->no_answer;
}

void plugintv_tvlt_scarica::note_silence(const std::string& file_name) {
  server_session* session = map().find_server_id(session_id());
  if (server_silent || session == nullptr || !session->no_answer) return;
  server_silent = true;
  write_text(1, "Il server non risponde: download interrotto a " + file_name);
}

void plugintv_tvlt_scarica::report_failure(const std::string& file_name) {
  // Every file is written beside its name and renamed over it once whole,
  // so a failed download leaves the older file as it was: the decodes every
  // municipality of the folder shares stay usable.
  write_text(1, "Download non riuscito: " + file_name);
  if (file_exists(folder + file_name)) write_text(1, "Resta il file scaricato prima: " + file_name);
}

bool plugintv_tvlt_scarica::table_download(const std::string& service, geometry_kind kind,
                                           const bin_store* params, const std::string& file_name) {
  if (server_silent) return false;
  map_control& m = map();
  const std::string connection_name =
      context() && context()->connection ? context()->connection : "";
  server_session* session = m.find_server_id(session_id());
  server_connection* connection = session ? session->find_application(connection_name) : nullptr;
  m.create_recordset(service, connection ? connection->source_schema(service) : std::string());
  m.add_layer(service, kind, service);
  bool written = false;
  if (service_reply* reply =
          m.execute_service(1, session_id(), connection_name, service, params, "")) {
    m.set_reply_handling(reply->id, service, true, "", kScaricaCaption, "");
    int32_t errors = 0;
    m.wait_replies(errors);
    map_layer* layer = m.find_layer(service);
    // A poll the server left unanswered is no error under the road's hold,
    // and its layer is empty: never written over the older file.
    if (errors == 0 && layer && !stopped_answering()) {
      if (service == "fogli") layer_rectify(*layer, 1.0);
      if (service == "tolmpart") complete_parcels();
      written = m.save_layer_file(service, folder + file_name, "");
    }
  }
  m.remove_layer(service);
  m.remove_recordset(service);
  if (!written) report_failure(file_name);
  if (!written) note_silence(file_name);
  return written;
}

bool plugintv_tvlt_scarica::server_layer_download(const std::string& service, int32_t kind,
                                                  const bin_store& params, std::string_view mode,
                                                  const std::string& file_name,
                                                  std::string_view save_options) {
  if (server_silent) return false;
  map_control& m = map();
  const std::string connection_name =
      context() && context()->connection ? context()->connection : "";
  bool written = false;
  if (service_reply* reply =
          m.execute_service(kind, session_id(), connection_name, service, &params, "")) {
    reply->set_handling(mode, true);
    if (m.wait_replies_default_caption() && !stopped_answering()) {
      if (map_layer* layer = m.find_layer(service_layer_name(kTag, service))) {
        written = m.save_layer_file(layer->name, folder + file_name, save_options);
        if (service == "dich_part") index_parcel_holders();
        if (service == "lavorazioni") index_parcel_types();
        layer->clear();
      }
    }
  }
  if (!written) report_failure(file_name);
  if (!written) note_silence(file_name);
  return written;
}

bool plugintv_tvlt_scarica::download_table(const std::string& service,
                                           const std::string& file_name) {
  return table_download(service, geometry_kind::none, nullptr, file_name);
}

bool plugintv_tvlt_scarica::download_subjects(const std::string& list) {
  const bin_store params = texts({list});
  return table_download("scaricaSoggetti", geometry_kind::none, &params, list + "_soggetti.slt");
}

bool plugintv_tvlt_scarica::download_declared(const std::string& service, const std::string& list,
                                              const std::string& code) {
  return server_layer_download(service, 1, texts({list, code}), "svc:layer",
                               list + "_" + code + "_" + service + ".slt", "");
}

bool plugintv_tvlt_scarica::download_layer(const std::string& layer, const std::string& list,
                                           const std::string& code) {
  const bin_store params = texts({code, list});
  return table_download(layer, kind_of_layer(layer), &params, code + "_" + layer + ".slt");
}

bool plugintv_tvlt_scarica::create_photo_file(const std::string& code) {
  if (server_silent) return false;
  map_control& m = map();
  m.create_recordset("tv2_scatti", kShotColumns);
  m.add_layer("tv2_scatti", geometry_kind::point, "tv2_scatti");
  const std::string file_name = code + "_tv2_scatti.slt";
  const bool written = m.save_layer_file("tv2_scatti", folder + file_name, "");
  m.remove_layer("tv2_scatti");
  m.remove_recordset("tv2_scatti");
  if (!written) report_failure(file_name);
  return written;
}

bool plugintv_tvlt_scarica::download_municipalities() {
  bin_store params = bin_store::init_marked();
  for (const std::string& code : downloaded_municipalities) {
    params.put_item_mark();
    params.put_string(code);
  }
  params.put_end_mark();
  params.finish();
  return server_layer_download("scaricaDecodificheComu", 13, params, "svc:layer", "comuni.slt", "");
}

bool plugintv_tvlt_scarica::download_condition_decodes() {
  return server_layer_download("decode_overlay", 1, texts({"DETAIL Condiz. " + year}), "svc:layer",
                               "cods_cond.slt", "");
}

bool plugintv_tvlt_scarica::download_island_centroids() {
  bin_store params = bin_store::init_marked();
  // Texts that are not numbers go as 0.
  params.put_int(string_to_int(sector));
  params.put_int(string_to_int(year));
  params.put_string(list_or_province);
  params.finish();
  return server_layer_download("centroidi_isole", 1, params, "svc:layer:point", kCentroidFile,
                               "shape_file");
}

namespace {

// Every record's key and value in the service layer, in layer order; null
// values are left out.
void index_layer(map_control& map, std::string_view service, std::string_view key,
                 std::string_view value, std::multimap<int32_t, std::string>& out) {
  out.clear();
  map_layer* layer = map.find_layer(service_layer_name(kTag, service));
  if (!layer) return;
  for (layer->first(); !layer->eof(); layer->next())
    if (!layer->is_null(value)) out.emplace(layer->get_long(key), layer->get_text(value));
}

// The distinct values under the key joined with ",", in map order; empty
// when the key has none.
std::string joined(const std::multimap<int32_t, std::string>& values, int32_t key) {
  std::vector<std::string> parts;
  const auto [from, to] = values.equal_range(key);
  for (auto it = from; it != to; ++it)
    if (std::find(parts.begin(), parts.end(), it->second) == parts.end())
      parts.push_back(it->second);
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
  return text;
}

}  // namespace

void plugintv_tvlt_scarica::index_parcel_holders() {
  index_layer(map(), "dich_part", "ID_PARTICELLA_TOLM", "codi_fisc", parcel_holders);
}

void plugintv_tvlt_scarica::index_parcel_types() {
  index_layer(map(), "lavorazioni", "id_particella", "tipo_particella", parcel_types);
}

void plugintv_tvlt_scarica::complete_parcels() {
  map_layer* layer = map().find_layer("tolmpart");
  if (layer) {
    for (layer->first(); !layer->eof(); layer->next()) {
      const int32_t id = layer->get_long("ID_PARTICELLA");
      const std::string holders = joined(parcel_holders, id);
      const std::string types = joined(parcel_types, id);
      if (holders.empty()) layer->set_null("cuaa");
      else layer->set_text("cuaa", holders);
      if (types.empty()) layer->set_null("tipo_particella");
      else layer->set_text("tipo_particella", types);
      layer->update_indexes();
    }
  }
  parcel_holders.clear();
}

void plugintv_tvlt_scarica::download_municipality() {
  // The road stops at the first server that does not answer.
  const unanswered_hold road(map());
  server_silent = false;
  const std::string& list = list_or_province;
  const std::string& code = municipality_code;
  write_text(0, "Download in corso...");
  write_text(0, "Decodifiche");
  download_table("scaricaDecodificheELVA", "cods_elva.slt");
  download_table("scaricaDecodificheVARI", "cods_vari.slt");
  download_table("scaricaDecodificheUTIL", "cods_util.slt");
  write_text(0, "Cod.Unar");
  download_table("decodifiche_unar", "cods_unar.slt");
  write_text(0, "Anagrafica");
  download_subjects(list);
  downloaded_municipalities.insert(code);
  const std::pair<const char*, const char*> declared[] = {
      {"Part.dich", "dich_part"}, {"Part.lavo", "lavorazioni"}, {"Colt.dich", "dich_colt"}};
  for (const auto& [line, service] : declared) {
    write_text(0, line);
    download_declared(service, list, code);
  }
  const std::pair<const char*, const char*> layers[] = {{"Part.limite", "tolmpart"},
                                                        {"Part.suolo", "tolmsuolo"},
                                                        {"Part.piante", "tolmpiante"},
                                                        {"Part.unar", "tolmunar"},
                                                        {"Part.fogli", "fogli"}};
  std::set<std::string> fresh;
  for (const auto& [line, layer] : layers) {
    write_text(0, line);
    if (download_layer(layer, list, code)) fresh.insert(layer);
  }
  note_parcel_states(code, fresh);
  create_photo_file(code);
  write_text(0, "Deco.comuni");
  download_municipalities();
  write_text(0, "Deco.condiz");
  download_condition_decodes();
}

void plugintv_tvlt_scarica::note_parcel_states(const std::string& code,
                                               const std::set<std::string>& fresh) {
  // What the field starts from: the upload names the parcels changed since
  // but not flagged as worked. A layer whose download failed keeps the
  // older file, so it keeps what the older record said of it: the field's
  // changes to that file stay changes. Without an older record nothing is
  // known of a kept file, and no record is claimed.
  auto known = [&](const char* layer) {
    return fresh.count(layer) > 0 || !file_exists(folder + code + "_" + layer + ".slt");
  };
  const bool soil = known("tolmsuolo"), plants = known("tolmpiante"), units = known("tolmunar");
  const std::string path = digest_file_path(folder, code);
  parcel_states now, then;
  if (!current_parcel_states(folder, code, now)) {
    platform::remove_file(path);
    return;
  }
  if (soil && plants && units) {
    write_parcel_states(path, now);
    return;
  }
  if (!read_parcel_states(path, then)) {
    platform::remove_file(path);
    return;
  }
  parcel_states merged;
  for (const parcel_states* side : {&now, &then})
    for (const auto& [parcel, state] : *side) {
      const parcel_state nothing;
      const auto n = now.find(parcel), t = then.find(parcel);
      const parcel_state& a = n == now.end() ? nothing : n->second;
      const parcel_state& b = t == then.end() ? nothing : t->second;
      merged[parcel] = {soil ? a.soil : b.soil, plants ? a.plants : b.plants,
                        units ? a.units : b.units};
    }
  write_parcel_states(path, merged);
}

void plugintv_tvlt_scarica::download_centroids() {
  // The road stops at the first server that does not answer.
  const unanswered_hold road(map());
  server_silent = false;
  write_text(0, "Download in corso...");
  download_island_centroids();
}

}  // namespace velmo
