// The main dialog's commands on the sheet as a whole and on whole parcels:
// opening and saving the sheet, the local database folder, the processing
// flags of the worked parcels, parcel information and a parcel's tree
// units.

#include <cmath>
#include <map>
#include <set>

#include "core/date_text.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "fieldviewer/app/offline_unars.h"
#include "fieldviewer/app/parcel_info.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/sheet/sheet_files.h"
#include "mapctl/table_ops.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

// A parcel whose soil differs from its own area by more than this is not
// done (square map units).
constexpr double kCoverTolerance = 3.0;

}  // namespace

void make_photo_folder(const std::string& db_folder) {
  if (db_folder.empty()) return;
  const std::string photos = db_folder + "/scatti";
  if (!platform::is_directory(photos)) platform::make_dir(photos);
}

std::string choose_local_folder() {
  auto chosen = ui::ChooseFolder(nullptr, u"Seleziona percorso cartella locale...");
  return chosen ? platform::utf16_to_cp1252(*chosen) : std::string();
}

namespace {

// Tells the user what a save left unwritten.
void report_save(const sheet_save_result& r) {
  const std::string text = save_refusal_text(r);
  if (!text.empty()) ui::AfxMessageBox(platform::cp1252_to_utf16(text));
}

}  // namespace

void CTvViewerDlg::OnApriFoglio() {
  if (!ws_.layer_files[kSlotTolmsuolo].empty()) report_save(save_sheet_layers(ws_));
  if (m_dlgInputCoFo.DoModal() != ui::IDOK) return;
  m_comune = m_dlgInputCoFo.m_comune;
  m_foglio = m_dlgInputCoFo.m_foglio;
  m_map.show_message("", 3);
  // A click on the sheet picks its parcels first.
  choose_layer("part_lav");
  SetWindowText(tvviewer_caption(m_comune, m_foglio));
}

void CTvViewerDlg::OnSalvaFoglio() { report_save(save_sheet_layers(ws_)); }

void CTvViewerDlg::OnDbLocale() {
  const std::string folder = choose_local_folder();
  if (folder.empty()) return;
  settings_.set("db_path", folder, kGlobalSection);
  ws_.local_db_folder = folder;
  if (!hold_work_folder(ws_)) ui::AfxMessageBox(platform::cp1252_to_utf16(kFolderBusyText));
  make_photo_folder(folder);
  // The varieties and codes come from the folder: without this they stayed
  // those read at start until the program restarted.
  const std::vector<std::string> unread = load_decode_tables();
  if (unread.empty()) return;
  std::string names;
  for (const std::string& f : unread) names += (names.empty() ? "" : ", ") + f;
  ui::AfxMessageBox(u"La cartella " + platform::cp1252_to_utf16(folder) +
                    u" non contiene file di decodifica leggibili (" +
                    platform::cp1252_to_utf16(names) +
                    u"): le varietà e i codici non sono disponibili.");
}

void CTvViewerDlg::OnFlagLavorazione() {
  map_layer* parcels = m_map.find_layer("part_lav");
  map_layer* picked = m_map.find_layer("part_lav_picked");
  map_layer* soil = m_map.find_layer("suolo_lav");
  map_layer* work = m_map.find_layer("lavorazioni");
  if (!parcels || !picked || !soil || !work) return;
  if (picked->count() == 0) {
    ui::AfxMessageBox(u"Selezionare le particelle da lavorare");
    return;
  }
  // The areas seek their records, so the walks go over lists of ids.
  std::map<int32_t, double> soil_area;
  std::vector<int32_t> ids;
  soil->all_ids(ids);
  for (const int32_t id : ids) {
    const double a = soil->area(id);
    soil_area[soil->get_long("id_particella")] += a;
  }
  std::set<int32_t> undone, done;
  ids.clear();
  parcels->all_ids(ids);
  for (const int32_t id : ids) {
    const double own = parcels->area(id);
    if (!parcels->seek(id)) continue;
    const int32_t parcel = parcels->get_long("id_particella");
    const auto s = soil_area.find(parcel);
    const double covered = s == soil_area.end() ? 0.0 : s->second;
    if (std::fabs(covered - own) > kCoverTolerance) undone.insert(parcel);
    else if (picked->pick_set()->contains(id)) done.insert(parcel);
  }
  const std::string when = current_datetime_text();
  for (const auto& [set, code] : {std::pair{&undone, "N"}, std::pair{&done, "M"}}) {
    for (work->first(); !work->eof(); work->next()) {
      if (!set->count(work->get_long("id_particella"))) continue;
      work->set_text("COD_LAVORAZIONE", code);
      work->set_text("data_lav", when);
      work->set_text("cod_tecnico", ws_.cod_tecnico);
      work->update_indexes();
      work->notify();
    }
  }
  m_map.clear_layers("part_lav_picked");
  m_map.repaint_now();
}

void CTvViewerDlg::OnInfoParticella() {
  map_layer* current = m_map.current_layer;
  // The parcel layer is also what the next click picks from.
  choose_layer(current && starts_with_nocase(current->name, "part_") ? current->name : "part_lav");
  current = m_map.current_layer;
  if (!current) return;
  if (map_layer* selection = m_map.find_layer(current->name + "_picked")) selection->clear();
  if (!m_pInfoPart) {
    auto info = std::make_unique<CInfoPart>(&m_map, ws_, this);
    if (!info->Create(this, false)) return;
    m_pInfoPart = std::move(info);
  }
  m_pInfoPart->ShowWindow(true);
}

void CTvViewerDlg::OnUnarParticella() {
  map_layer* picked = m_map.find_layer("part_lav_picked");
  map_layer* all_units = m_map.find_layer("tuttounar");
  map_layer* units_picked = m_map.find_layer("tuttounar_picked");
  map_layer* units = m_map.find_layer("tolmunar");
  if (!picked || picked->count() == 0 || !all_units || !units_picked || !units) {
    choose_layer("part_lav");
    tell(u"Selezionare una particella (lav)");
    return;
  }
  picked->first();
  const int32_t parcel = picked->get_long("id_particella");
  units->clear();
  layer_index_find(std::to_string(parcel), *all_units, 1, true, units_picked->pick_set());
  layer_copy_records(*units_picked, *units);
  offline::CUnars list(ws_, parcel, this);
  if (list.DoModal() == ui::IDOK) picked->clear();
}

void CTvViewerDlg::OnEsci() { OnOK(); }

}  // namespace velmo
