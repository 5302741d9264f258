// The field photos of plugintv_tvlt_carica. In folder + "scatti/" a photo
// is "PARCEL_SHOT.jpg"; once stored in the archive "storage:fotocampo" it
// is replaced by the link file "PARCEL_SHOT.slt": 4 bytes, the archive's
// file id as a little-endian s32. The folder is shared by the province's
// municipalities; a municipality sends only the links of its own shooting
// points.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/bin_store.h"
#include "core/files.h"
#include "core/geometry_blob.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "plugins/common/work_file_layouts.h"
#include "plugins/tvlt_carica/plugintv_tvlt_carica.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kPhotoArchive = "storage:fotocampo";

struct photo_name {
  int32_t parcel = 0;
  int32_t shot = 0;
};

// The parcel and shooting point a photo or link file name carries; false
// when it has fewer than the two pieces.
bool parse_photo_name(std::string_view name, photo_name& out) {
  const std::vector<std::string> pieces = split(name, "_.");
  if (pieces.size() < 2 || !is_integer(pieces[0]) || !is_integer(pieces[1])) return false;
  out.parcel = string_to_int(pieces[0]);
  out.shot = string_to_int(pieces[1]);
  return true;
}

}  // namespace

void put_blob_always(bin_store& store, const std::vector<uint8_t>& blob) {
  static const uint8_t kNothing = 0;
  store.put_blob(blob.empty() ? &kNothing : blob.data(), uint32_t(blob.size()));
}

void plugintv_tvlt_carica::archive_photos() {
  map_control& m = map();
  const int32_t client =
      m.register_client(session_id(), connection_name(), "caption:Errore server remoto", "");
  const std::string scatti = folder + "scatti/";
  std::vector<std::string> folders, names;
  find_files(&folders, names, scatti, "*.jpg", false);
  const std::set<int32_t> own = own_parcels();
  for (const std::string& name : names) {
    photo_name id;
    if (!parse_photo_name(remove_extension(name), id)) {
      write_text(1, "Nome di foto non valido: " + name);
      continue;
    }
    // Another municipality's photo waits for its own upload.
    if (!own.count(id.parcel)) continue;
    const std::string photo = scatti + name;
    const std::string link = scatti + remove_extension(name) + ".slt";
    if (file_exists(link) || unlinked_photos_.count(photo)) continue;
    const std::string where = parcel_path(id.parcel);
    if (where.empty()) continue;
    bin_store params = bin_store::init_marked();
    params.put_string(where + "/" + name);
    if (!params.put_file(photo)) continue;
    params.put_string("idparticella: " + int_to_string(id.parcel));
    params.put_null();
    params.finish();
    int32_t file_id = 0;
    if (m.archive_store_file(client, kPhotoArchive, &params, file_id) != 0) continue;
    char bytes[4];
    std::memcpy(bytes, &file_id, 4);
    // The photo goes only once its link is safely on disk.
    if (platform::write_file_atomic(link, std::string_view(bytes, 4), 0644))
      platform::remove_file(photo);
    else if (unlinked_photos_.insert(photo).second)
      write_text(1, "Errore scrittura collegamento foto: " + name);
  }
}

std::set<int32_t> plugintv_tvlt_carica::own_parcels() {
  std::set<int32_t> own;
  if (map_layer* work = map().find_layer("lavorazioni"))
    for (work->first(); !work->eof(); work->next()) own.insert(work->get_long("id_particella"));
  return own;
}

std::string plugintv_tvlt_carica::parcel_path(int32_t parcel_id) {
  map_control& m = map();
  m.create_recordset("singleString", "value string");
  m.add_layer("tmp_ippart", geometry_kind::none, "singleString");
  bin_store params = bin_store::init_marked();
  params.put_int(parcel_id);
  params.finish();
  std::string result;
  if (service_reply* reply =
          m.execute_service(1, session_id(), connection_name(), "get_ip_from_idp", &params, "")) {
    m.set_reply_handling(reply->id, "tmp_ippart", true, "", kCaricaCaption, "");
    int32_t errors = 0;
    m.wait_replies(errors);
    map_layer* l = m.find_layer("tmp_ippart");
    if (errors == 0 && l)
      for (l->first(); !l->eof(); l->next()) result = l->get_text_at(0);
  }
  m.remove_layer("tmp_ippart");
  return result;
}

bool plugintv_tvlt_carica::put_shots(int32_t& count, bin_store& store) {
  uploaded_files.clear();
  if (!map().find_recordset("tv2_scatti")) map().create_recordset("tv2_scatti", kCaricaShotColumns);
  map_layer* points = load_layer("tv2_scatti", geometry_kind::point, "tv2_scatti",
                                 kCaricaShotColumns, municipality_file("_tv2_scatti.slt"));
  // The links, and the municipality's points that have one.
  const std::string scatti = folder + "scatti/";
  std::vector<std::string> folders, names;
  find_files(&folders, names, scatti, "*.slt", false);
  // The folder is the province's: a link is this municipality's when its
  // parcel is in the municipality's work list (the server takes photos of
  // those parcels only), and then goes with the point of its number here.
  const std::set<int32_t> own = own_parcels();
  std::vector<std::pair<std::string, photo_name>> links;
  for (const std::string& name : names) {
    photo_name id;
    if (!parse_photo_name(name, id)) write_text(1, "Nome di collegamento foto non valido: " + name);
    else if (own.count(id.parcel)) links.emplace_back(scatti + name, id);
  }
  auto has_link = [&](int32_t shot) {
    return std::any_of(links.begin(), links.end(),
                       [&](const auto& l) { return l.second.shot == shot; });
  };
  std::set<int32_t> own_points;
  if (points)
    for (points->first(); !points->eof(); points->next())
      own_points.insert(points->get_long("id_scatto"));
  for (const auto& [path, id] : links)
    if (!own_points.count(id.shot))
      write_text(1, "Foto senza punto di scatto nel comune " + code() +
                        ", non inviata: " + file_name_of(path));
  std::vector<int32_t> with_photo;  // record ids, in layer order
  if (points)
    for (points->first(); !points->eof(); points->next())
      if (has_link(points->get_long("id_scatto"))) with_photo.push_back(points->current_id());
  if (with_photo.empty()) {
    // Points without photos send nothing, and are no failure.
    store.put_end_mark();
    store.put_end_mark();
    return false;
  }
  std::vector<int32_t> new_ids;
  if (!next_sequence_values("CAMPO_SEQ", with_photo.size(), new_ids) ||
      new_ids.size() < with_photo.size())
    return true;
  std::sort(new_ids.begin(), new_ids.end());

  const std::string user = user_name();
  std::map<int32_t, int32_t> shot_to_new;
  for (size_t k = 0; k < with_photo.size(); ++k) {
    points->seek(with_photo[k]);
    store.put_item_mark();
    store.put_date(points->get_text("data_rec"));
    store.put_string(points->get_text("cod_tecnico"));
    store.put_int(points->get_long("rotation"));
    store.put_string(user);
    std::vector<uint8_t> blob;
    if (geometry_value* g = points->current_geometry())
      blob = geometry_to_new_blob(geometry_kind::point, *g);
    put_blob_always(store, blob);
    store.put_int(new_ids[k]);
    shot_to_new.emplace(points->get_long("id_scatto"), new_ids[k]);
  }
  store.put_end_mark();

  bool failed = false;
  for (const auto& [path, id] : links) {
    const auto found = shot_to_new.find(id.shot);
    if (found == shot_to_new.end()) continue;  // told above
    uploaded_files.push_back(path);
    std::string bytes;
    if (!platform::read_file(path, bytes) || bytes.size() != 4) {
      failed = true;
      continue;
    }
    int32_t file_id = 0;
    std::memcpy(&file_id, bytes.data(), 4);
    ++count;
    ++sent.photos;
    store.put_item_mark();
    store.put_int(id.parcel);
    store.put_int(found->second);
    store.put_int(file_id);
    store.put_string(user);
    store.put_string("arc" + int_to_string(file_id) + ".jpg");
  }
  store.put_end_mark();
  return failed;
}

}  // namespace velmo
