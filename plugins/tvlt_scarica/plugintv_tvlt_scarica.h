// plugintv_tvlt_scarica: the download plug-in's object. It fills a local
// work folder for the field viewer, over the steps of two commands, each
// step known by its name:
//   "scarica_particelle": chiedi_anno, chiedi_prov_rif (the work list),
//     chiedi_cod_nazionale, scarica_tutto (the municipality download);
//   any other function: chiedi_campagna, chiedi_settore, chiedi_prov_rif
//     (the reference province), scarica_cent_isole (the island centroids);
//   both: operazione_terminata.
// prepare clears the message area, writes what the earlier steps kept to
// the result area and the step's prompt to the message area; dostep reads
// the input (the folder for the download steps), refuses an empty answer
// with the step's message and keeps the text, finishing the step; status
// clears the input once a step is finished. A work list, province or
// municipality code holding "/", "\", "..", ":" or a control character is
// refused ("Valore non valido"): it would name a folder or file outside
// the chosen one.
//
// The first step connects to the console's server and connection with the
// console's user and password, logging in with the tag "dich" (the user and
// password go as fields, never into the login text; buffer files go to
// the user's temporary folder). The download step writes into the folder,
// "/", the work list or province, "/" (the one folder made when missing),
// then disconnects. Without a session it writes nothing and says so in the
// result area.
//
// Downloads (scarica_downloads.cpp) write one ".slt" work file each (the
// binary layer file, mapctl/layer_file.h) in a fixed order, or the
// centroid shapefile. Each file is written beside its name and renamed
// over it once whole: a download that fails (no reply, server errors, a
// reply cut or garbled, a failed write) leaves an older file of that name
// byte for byte, adds "Download non riuscito: " and the file name to the
// result area, and "Resta il file scaricato prima: " and the name when an
// older file stays; the others go on.
// Server errors are shown in boxes captioned "Tolmview LT".
//
// The object works on the library's map control (borrowed) and owns its
// session table; the console's UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/geometry_values.h"
#include "plugins/common/plugin_connection.h"
#include "plugins/common/plugintv_base.h"

namespace velmo {

class bin_store;

// The caption of the plug-in's server error boxes.
inline constexpr std::string_view kScaricaCaption = "Caption:Tolmview LT";

class plugintv_tvlt_scarica : public plugintv_base {
 public:
  explicit plugintv_tvlt_scarica(map_control& map);
  ~plugintv_tvlt_scarica() override;

  int32_t prepare(int32_t fid, int32_t step) override;
  int32_t dostep(int32_t fid, int32_t step) override;
  int32_t status(int32_t fid, int32_t step) override;

  // True when the session is open and logged in; the session id is 0
  // otherwise.
  bool connect(const std::string& address, int32_t port, const std::string& connection,
               const std::string& user, const std::string& password);
  void disconnect();
  int32_t session_id() const { return server_.session_id(); }

  // ---- downloads (scarica_downloads.cpp): true when the file was written ----
  bool download_table(const std::string& service, const std::string& file_name);
  bool download_subjects(const std::string& list);
  bool download_declared(const std::string& service, const std::string& list,
                         const std::string& code);
  bool download_layer(const std::string& layer, const std::string& list, const std::string& code);
  bool create_photo_file(const std::string& code);
  bool download_municipalities();
  bool download_condition_decodes();
  bool download_island_centroids();
  // The parcel holders from "svc:dich:dich_part", the parcel types from
  // "svc:dich:lavorazioni", in layer order.
  void index_parcel_holders();
  void index_parcel_types();
  // Sets "cuaa" and "tipo_particella" of every record of "tolmpart": the
  // parcel's distinct holder codes, and its distinct types, joined with ","
  // in the order they were indexed (null values are not indexed); null when
  // there are none. Empties the holders.
  void complete_parcels();
  // The whole downloads of the two commands, into `folder`. A server that
  // does not answer within one wait (the map control's reply wait limit)
  // ends them at that file: its line says so and names it, and nothing more
  // is asked (the map control holds what it would send).
  void download_municipality();
  void download_centroids();
  // Writes the download's record of the municipality's parcels
  // (plugins/common/parcel_digests.h); `fresh` names the layers this run
  // downloaded.
  void note_parcel_states(const std::string& code, const std::set<std::string>& fresh);
  // Set once the server did not answer a download; the rest are skipped.
  bool server_silent = false;

  // What the steps kept.
  std::string sector;
  std::string year;
  std::string list_or_province;
  std::string municipality_code;
  std::set<std::string> downloaded_municipalities;
  std::multimap<int32_t, std::string> parcel_holders;
  std::multimap<int32_t, std::string> parcel_types;
  std::string folder;  // ends in a separator once set

 private:
  // A table download of `service` into a layer of that name (made from
  // the service's columns) with the given geometry.
  bool table_download(const std::string& service, geometry_kind kind, const bin_store* params,
                      const std::string& file_name);
  // A server-layer download into "svc:dich:" + service.
  bool server_layer_download(const std::string& service, int32_t kind, const bin_store& params,
                             std::string_view mode, const std::string& file_name,
                             std::string_view save_options);
  // A download that wrote no file: its lines in the result area.
  void report_failure(const std::string& file_name);
  // Whether the session is gone or got no answer from the server.
  bool stopped_answering();
  // Whether the session got no answer; says so once, naming the file.
  void note_silence(const std::string& file_name);
  bool is_centroid_command() const;

  plugin_connection server_;
};

}  // namespace velmo
