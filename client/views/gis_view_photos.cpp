// Photo shooting points (tv2_scatti) and field photos (tolmfotc): the
// commands of menus 220 and 222. The photos' images live in the archive
// "storage:fotocampo" of the program's client entry.
//
// Services (request kind 2, marker forms of core/bin_store.h, no list
// marks), each handled as execution:
//   canc_scatto      text user, long id_scatto
//   canc_foto_campo  text user, long SE_ROW_ID
//   inse_foto_campo  long id_particella, long id_scatto, long archive file
//                    id, text user, text "arc" + file id + ".jpg"
// Archive keys: stored as the parcel's identifier text + "/" + the chosen
// file's name; fetched as ISTATP padded to 3 digits + "\" + NOME_FOTO.
//
// A fetched photo is a server's file: it is written only under a plain
// name ending in ".jpg" (any case) and holding JPEG data, into the photos
// folder of the program's data folder, and then handed to the desktop's
// viewer; anything else is refused with a message.
#include <string>

#include "client/entities/entita_particelle.h"
#include "client/entities/entita_request.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/gis_view_archive.h"
#include "core/bin_store.h"
#include "core/files.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int32_t kSegmentMode = 14;
constexpr int32_t kFlatRequestKind = 2;
constexpr std::string_view kExecution = "execute_service";
constexpr std::string_view kPhotoArchive = "storage:fotocampo";
constexpr std::string_view kPhotosFolder = "foto_campo/";

std::string catalogue(const char* key, const char* section, const char* fallback = "") {
  return theApp().message_catalogue.get(key, section, fallback);
}

// The first selected record of the selection layer, current; null when
// nothing is selected.
map_layer* first_selected(map_control& map, std::string_view selection) {
  map_layer* picked = map.find_layer(selection);
  if (!picked || !picked->is_selection() || picked->count() == 0) return nullptr;
  picked->first();
  return picked;
}

// One execution request of kind 2; true when answered without errors.
bool execute(CTolmviewV2Doc& doc, std::string_view service, const bin_store& params) {
  return entita_request(doc.map, doc.main_session, kFlatRequestKind, service, params, kExecution,
                        false) == entita_reply::ok;
}

// The delete commands: the first selected record's key column sent with
// the user; the entity reloaded after success.
void delete_first(CTolmviewV2Doc& doc, std::string_view selection, std::string_view column,
                  std::string_view service, entitaBase* entity) {
  map_layer* picked = first_selected(doc.map, selection);
  if (!picked) return;
  bin_store params = bin_store::init_marked();
  params.put_string(doc.user_name);
  params.put_long(picked->get_long(column));
  if (execute(doc, service, params) && entity) entity->Load(doc.map, doc.main_session);
}

bool is_jpeg_name(std::string_view name) {
  return is_plain_file_name(name) && compare_nocase(extension_of(name), "jpg") == 0;
}

bool is_jpeg_data(std::string_view bytes) {
  return bytes.size() >= 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8 &&
         uint8_t(bytes[2]) == 0xFF;
}

}  // namespace

void CGISView::OnAggiungiScatto() {
  CTolmviewV2Doc* doc = document();
  if (doc->photo_point_entity) doc->photo_point_entity->Load(doc->map, doc->main_session);
  doc->NotifyViews("tv2_scatti");
  doc->link.show_message(catalogue("punto_scatto", "error_edit"), 0);
  doc->pending_action = CTolmviewV2Doc::kPendingScatto;
  if (doc->link.mode() != kSegmentMode) doc->link.set_mode(kSegmentMode, 0);
  doc->map.clear_layers("tv2_scatti_picked");
}

void CGISView::OnCancellaScatto() {
  CTolmviewV2Doc* doc = document();
  delete_first(*doc, "tv2_scatti_picked", "id_scatto", "canc_scatto", doc->photo_point_entity);
}

void CGISView::OnCancellaFotoCampo() {
  CTolmviewV2Doc* doc = document();
  delete_first(*doc, "tolmfotc_picked", "SE_ROW_ID", "canc_foto_campo", doc->field_photo_entity);
}

void CGISView::OnVisualizzaFotoCampo() {
  CTolmviewV2Doc* doc = document();
  map_layer* photo = first_selected(doc->map, "tolmfotc_picked");
  if (!photo) return;
  const std::string name = photo->get_text("NOME_FOTO");
  const std::string refused =
      "La foto \"" + name + "\" non \xE8 un'immagine JPEG: non viene aperta.";
  const std::string caption = catalogue("lbl_error", "GLOBAL", "Attenzione");
  if (!is_jpeg_name(name)) {
    ui::MessageBox(this, refused, caption, ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  const std::string key = lpad_zero(photo->get_text("ISTATP"), 3) + "\\" + name;
  bin_store result(0);
  if (doc->map.archive_fetch_file(doc->client_number, kPhotoArchive, 0, key, result) != 0 ||
      result.size() == 0)
    return;
  const std::optional<std::string> content = fetched_archive_content(result);
  if (!content) return;
  if (!is_jpeg_data(*content)) {
    ui::MessageBox(this, refused, caption, ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  const std::string folder = theApp().work_folder + std::string(kPhotosFolder);
  const std::string path = folder + name;
  if (!make_path(folder) || !platform::write_file_atomic(path, *content) || !file_exists(path))
    return;
  ui::OpenUrl(platform::cp1252_to_utf16(path));
}

void CGISView::OnAssociaFotoScatto() {
  CTolmviewV2Doc* doc = document();
  map_control& map = doc->map;
  map_layer* point = map.find_layer("tv2_scatti_picked");
  map_layer* parcel = map.find_layer("tolmpart_picked");
  if (!point || !parcel || point->count() != 1 || parcel->count() != 1) {
    ui::MessageBox(this, catalogue("seleziona_fotocampo", "error_edit"),
                   std::string("Editing error"), ui::MB_ICONWARNING | ui::MB_OK);
    return;
  }
  ui::FileDialogOptions options;
  options.must_exist = true;
  const std::optional<std::u16string> chosen = ui::ChooseOpenFile(this, options);
  if (!chosen) return;
  const std::string path = platform::utf16_to_cp1252(*chosen);
  if (compare_nocase(extension_of(path), "jpg") != 0) return;
  parcel->first();
  point->first();
  const int32_t parcel_id = parcel->get_long("id_particella");
  const int32_t shot_id = point->get_long("id_scatto");
  auto* parcels = dynamic_cast<entitaParticelle*>(doc->parcel_entity);
  if (!parcels) return;
  const std::string where = parcels->GetIpFromId(map, doc->main_session, parcel_id);

  bin_store request = bin_store::init_marked();
  request.put_string(where + "/" + file_name_of(path));
  if (!request.put_file(path)) return;
  request.put_string("idparticella: " + std::to_string(parcel_id));
  request.put_null();
  int32_t file_id = 0;
  if (map.archive_store_file(doc->client_number, kPhotoArchive, &request, file_id) != 0) return;

  bin_store params = bin_store::init_marked();
  params.put_long(parcel_id);
  params.put_long(shot_id);
  params.put_long(file_id);
  params.put_string(doc->user_name);
  params.put_string("arc" + std::to_string(file_id) + ".jpg");
  if (!execute(*doc, "inse_foto_campo", params)) return;
  map.clear_layers("tv2_scatti_picked;tolmpart_picked");
  doc->NotifyViews("tv2_scatti");
}

}  // namespace velmo
