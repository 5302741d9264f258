// plugintv_tvlt_carica: the upload plug-in's object. It sends the field
// work of one download folder back to the server, over three steps known
// by their names:
//   "get_folder": prepare connects (tag "dich", the user and password as
//     fields, buffer files in the user's temporary folder); dostep offers
//     the sub-folders of the folder field as choices ("Prov. rif: NAME").
//   "carica_dati": dostep takes the chosen sub-folder, finds its work lists
//     ("*lavorazioni.slt", the municipality code the second "_" piece) and
//     uploads municipality after municipality; no choice keeps the step.
//     The folder's lock (core/work_folder_lock.h) is held throughout: while
//     the field viewer holds it the step stays, with a line that says so.
//     Parcels whose soil, plants or tree units changed since the download
//     but are not flagged "M" are named first and the step stays; "Avanti"
//     again on the same folder sends the rest.
//   "operazione_terminata": prepare closes the connection.
//
// One municipality (upload_municipality): its work list is loaded and its
// other work files checked (a file that does not load whole, or a missing
// soil or plant file of worked parcels, stops the municipality with a line
// naming it, before anything is archived or sent, and nothing changes),
// its new photos are archived (carica_photos.cpp), and one "carica_dati"
// request carries fifteen lists (carica_upload.cpp; their layout is
// documented with the server's reader, gisserver/upload_services.h): the
// worked parcels ("M") three times, their soil, plants and tree
// units, the shooting points with photos and the photo links, four empty
// cross-compliance lists, the GPS points and the polygons by tolerance
// (carica_gps.cpp). A photo link goes with the municipality whose work
// list holds its parcel, on that municipality's point of its number. On
// success the parcels become "L", the municipality's link files go, both
// GPS files are rewritten empty and the line counts what went; on any
// failure nothing local changes. Every outcome is a line in the result area.
//
// The object works on the library's map control (borrowed) and owns its
// session table; the console's UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry_values.h"
#include "plugins/common/plugin_connection.h"
#include "plugins/common/plugintv_base.h"

namespace velmo {

class bin_store;
class map_layer;

// The last line when parcels changed since the download are not flagged.
inline constexpr std::string_view kLeftBehindQuestion =
    "Premere Avanti per caricare comunque (le particelle elencate restano da inviare), Chiudi "
    "per fermarsi";

// The caption of the plug-in's server error boxes.
inline constexpr std::string_view kCaricaCaption = "Caption:Tolmview LT";

class plugintv_tvlt_carica : public plugintv_base {
 public:
  explicit plugintv_tvlt_carica(map_control& map);
  ~plugintv_tvlt_carica() override;

  int32_t prepare(int32_t fid, int32_t step) override;
  int32_t dostep(int32_t fid, int32_t step) override;
  int32_t status(int32_t fid, int32_t step) override;

  // True when the session is open and logged in; the session id is 0
  // otherwise.
  bool connect(const std::string& address, int32_t port, const std::string& connection,
               const std::string& user, const std::string& password);
  void disconnect();
  int32_t session_id() const { return server_.session_id(); }

  // Fills work_list_files and municipality_codes from folder; a name
  // without a code is skipped with a line in the result area.
  void read_work_lists();
  // Uploads every municipality of the work lists, in order.
  void upload_all();
  // A line for each photo or link whose parcel is in none of the work
  // lists read: no municipality sends it.
  void report_unlisted_photos();
  // One municipality (index current); true when its upload succeeded.
  bool upload_municipality();

  // ---- worked parcels and the request (carica_upload.cpp) ----
  // Loads the work list into "lavorazioni" and fills worked_parcels; false
  // when the file does not load.
  bool extract_worked_parcels();
  // The line that stops the municipality before anything is sent or
  // archived: a work file that does not load whole ("File danneggiato:
  // NAME"), or a soil or plant file missing while parcels are worked
  // ("File mancante: NAME"); "" when all is well (carica_checks.cpp).
  std::string work_file_fault() const;
  // One line a municipality whose soil, plants or tree units changed since
  // the download (parcel_digests.h) on parcels not flagged "M": those the
  // upload leaves behind (carica_checks.cpp).
  std::vector<std::string> unflagged_changes() const;
  // After a municipality's success: the download's record takes the sent
  // parcels' present state.
  void note_sent_states() const;
  void read_id_indirizzo();
  void read_id_condiz();
  void put_work_list(bin_store& store);
  // Builds and sends the request; true when the server accepted it.
  bool upload_data();
  bool delete_uploaded_files();

  // ---- photos and shooting points (carica_photos.cpp) ----
  // Only the photos of the municipality's own parcels (its work list).
  void archive_photos();
  std::set<int32_t> own_parcels();
  std::string parcel_path(int32_t parcel_id);
  // Lists 7 and 8; true on failure.
  bool put_shots(int32_t& count, bin_store& store);

  // ---- GPS (carica_gps.cpp) ----
  // Lists 9 to 12, always empty; false.
  bool put_condiz(int32_t& count, bin_store& store);
  // Lists 13 to 15; true on failure.
  bool put_gps(bin_store& store, int32_t& count);

  int32_t id_indirizzo = 0;
  int32_t ovr_id = 0;
  std::string folder;  // ends in a separator once set
  uint32_t current = 0;
  std::vector<std::string> work_list_files;
  std::vector<std::string> uploaded_files;
  std::vector<std::string> municipality_codes;
  std::map<int32_t, int32_t> worked_parcels;  // id_particella -> record id
  // What the municipality's request carries, for the success line.
  struct sent_counts {
    int32_t parcels = 0, soil = 0, plants = 0, units = 0, photos = 0, gps_points = 0,
            gps_polygons = 0;
  } sent;
  // "Dati caricati con successo: N particelle, ..." from `sent`.
  std::string success_text() const;

 private:
  std::string connection_name() const;
  std::string user_name() const;
  const std::string& code() const { return municipality_codes[current]; }
  // folder + code + suffix.
  std::string municipality_file(std::string_view suffix) const;
  // The recordset and layer, made when missing, loaded from the file (an
  // absent or unreadable file leaves the layer empty, `loaded` false; a
  // file there that does not load sets load_failed_);
  // keyed: index 1 on "ID_PARTICELLA". The layer.
  map_layer* load_layer(std::string_view layer, geometry_kind kind, std::string_view recordset,
                        std::string_view columns, const std::string& path, bool keyed = false,
                        bool* loaded = nullptr);
  // The integer field of the first reply record of a kind 1 service; 0
  // when there is none.
  int32_t read_service_int(std::string_view service, const bin_store* params,
                           std::string_view field);
  // Writes one item's values for the current record of a selection.
  using item_writer =
      std::function<void(map_layer& picked, int32_t parcel, const std::string& day, int32_t n)>;
  // One list over the layer's records of each worked parcel, n counting
  // within the parcel; count + 1 per worked parcel.
  void put_parcel_layer(bin_store& store, map_layer& layer, int32_t& count, int32_t& items,
                        const item_writer& write);
  // Sends a "get_seq_val" request of `items` items of `sequence` and gives
  // the values in reply order; false when the request failed.
  bool next_sequence_values(std::string_view sequence, size_t items, std::vector<int32_t>& values);

  plugin_connection server_;
  // A work file of the municipality did not load: nothing may be sent.
  bool load_failed_ = false;
  // The parcels of the work lists read by this upload, and whether every
  // list could be read.
  std::set<int32_t> listed_parcels_;
  bool every_list_read_ = true;
  // The folder field's folder, as the first step read it.
  std::string root_folder_;
  // The folder whose left-behind parcels the user was told of.
  std::string confirmed_folder_;
  // Photos whose link could not be written: every municipality walks the
  // shared folder, and one stored copy per run is enough.
  std::set<std::string> unlinked_photos_;
};

// The current year, as the local date gives it.
int32_t current_year();
// A block with its length, also when empty.
void put_blob_always(bin_store& store, const std::vector<uint8_t>& blob);

}  // namespace velmo
