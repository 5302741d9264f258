// The view's background commands: the year of each orthophoto slot, the
// local orthophoto folder, the adjustment dialog, a scanned cadastral sheet
// from the archive "storage:mappe", and the zoom window, preset zooms and
// measure tools.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/nota.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/gis_view_archive.h"
#include "client/views/parametri_ortofoto.h"
#include "core/bin_store.h"
#include "core/files.h"
#include "core/recordset_builders.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/raster/raster.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kBackground = "BACKGROUND";
constexpr std::string_view kVoli = "quadri_ortofoto";
constexpr std::string_view kMappe = "quadri_mappe";
constexpr std::string_view kMapArchive = "storage:mappe";
constexpr std::string_view kMapLayer = "1mappa";
constexpr std::string_view kMeasureLayer = "ll_misura";
constexpr int32_t kZoomWindowMode = 2;
constexpr std::string_view kOrtofotoLayer = "0ortofoto";
constexpr std::u16string_view kReloadNote = u"  -  premere Q per ricaricare l'ortofoto";
constexpr int32_t kPolygonMode = 7;

std::string slot_key(std::string_view stem, int32_t slot) {
  return std::string(stem) + std::to_string(slot + 1);
}

// The record of the catalogue layer with that code; null when none.
map_layer* seek_code(map_control& map, std::string_view layer_name, const std::string& code) {
  map_layer* layer = map.find_layer(layer_name);
  if (layer == nullptr || layer->is_selection() || layer->recordset() == nullptr) return nullptr;
  return layer->recordset()->seek_key(code) != 0 ? layer : nullptr;
}

bool all_digits(std::string_view text) {
  return !text.empty() && is_integer(text) && text[0] != '-';
}

// One archive file's content; nullopt for a failed fetch or an empty reply.
std::optional<std::string> fetch_map_file(CTolmviewV2Doc& doc, const std::string& key) {
  bin_store result(0);
  if (doc.map.archive_fetch_file(doc.client_number, kMapArchive, 0, key, result) != 0 ||
      result.size() == 0)
    return std::nullopt;
  return fetched_archive_content(result);
}

}  // namespace

void CGISView::OnImpostaAnnualita1() { ImpostaAnnualita(0); }
void CGISView::OnImpostaAnnualita2() { ImpostaAnnualita(1); }
void CGISView::OnImpostaAnnualita3() { ImpostaAnnualita(2); }
void CGISView::OnImpostaAnnualita4() { ImpostaAnnualita(3); }

std::string CGISView::ScegliCartellaLocale() {
  const std::optional<std::u16string> folder =
      ui::ChooseFolder(nullptr, u"Seleziona percorso cartella locale...");
  if (!folder || folder->empty()) return {};
  return platform::utf16_to_cp1252(*folder);
}

void CGISView::ImpostaAnnualita(int32_t slot) {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr || slot < 0 || slot >= int32_t(doc->ortofoto_slots.size())) return;
  doc->LoadVoliIndex();
  if (!doc->outside.choose_code) return;
  const std::optional<std::string> code = doc->outside.choose_code(kVoli, this);
  if (!code) return;
  std::string description;
  if (map_layer* chosen = seek_code(doc->map, kVoli, *code))
    description = chosen->get_text("descrizione");

  ortofoto_slot& s = doc->ortofoto_slots[size_t(slot)];
  settings_store& settings = theApp().user_settings;
  std::string folder;
  // An ECW choice without a folder keeps the slot: only its description
  // is written again and the slot reloaded.
  const bool ecw = *code == "ECW";
  if (ecw) folder = ScegliCartellaLocale();
  if (ecw && !folder.empty() && !platform::raster_reads_format("ECW")) {
    // Without the driver the ECW files would only leave white areas.
    std::vector<std::string> names;
    if (find_files(nullptr, names, folder, "*.ecw", false) > 0)
      ui::MessageBox(this,
                     "La cartella contiene ortofoto ECW, ma GDAL non ha il driver ECW (il "
                     "plug-in ECW di GDAL non \xE8 installato): le ortofoto ECW non saranno "
                     "mostrate. Installare il plug-in o convertire le ortofoto in GeoTIFF.",
                     std::string("Attenzione"), ui::MB_ICONWARNING | ui::MB_OK);
  }
  if (!ecw || !folder.empty()) {
    s.shift_x = 0;
    s.shift_y = 0;
    s.ecw_flag.clear();
    if (all_digits(*code)) {
      s.raster_id = string_to_int(*code);
      s.description = description;
      s.folder.clear();
      settings.set(slot_key("orto_id_", slot), *code, kBackground);
      settings.set(slot_key("orto_cov_", slot), "", kBackground);
      settings.set(slot_key("orto_ecw_", slot), "", kBackground);
    } else {
      s.raster_id = 0;
      if (ecw) {
        ClearRasterFiles(s.mosaic);
        s.folder = folder;
        s.description = "N.D.";
        CNota note;
        if (note.DoModal() == ui::IDOK) s.description = platform::utf16_to_cp1252(note.note);
        s.ecw_flag = "Y";
        settings.set(slot_key("orto_ecw_", slot), "Y", kBackground);
        settings.set(slot_key("orto_cov_", slot), s.folder, kBackground);
      } else {
        s.folder = *code;
        s.description = *code;
        settings.set(slot_key("orto_cov_", slot), *code, kBackground);
        settings.set(slot_key("orto_ecw_", slot), "", kBackground);
      }
      settings.set(slot_key("orto_id_", slot), "0", kBackground);
    }
  }
  settings.set(slot_key("orto_des_", slot), s.description, kBackground);
  doc->LoadOrtofoto(slot, false);
}

void CGISView::OnImpostaPercorsoLocale() {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr) return;
  doc->ortofoto_local_folder = ScegliCartellaLocale();
  theApp().user_settings.set("orto_local", doc->ortofoto_local_folder, kBackground);
}

void CGISView::OnDeltaOrtofoto() {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr) return;
  if (!delta_foto_) {
    delta_foto_ = std::make_unique<CDeltaFoto>(doc->link, doc->main_session, this);
    if (!delta_foto_->Create(this, false)) {
      delta_foto_.reset();
      return;
    }
    doc->delta_foto = delta_foto_.get();
  }
  const int32_t slot = doc->current_ortofoto_slot;
  ortofoto_slot& s = doc->ortofoto_slots[size_t(slot)];
  delta_foto_->PointAtSlot(slot, &s.shift_x, &s.shift_y);
  delta_foto_->RefreshFromLayer();
  delta_foto_->ShowWindow(true);
  delta_foto_->BringWindowToTop();
}

void CGISView::OnCaricaMappa() {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr) return;
  doc->LoadMappeIndex();
  if (!doc->outside.choose_code) return;
  const std::optional<std::string> code = doc->outside.choose_code(kMappe, this);
  if (!code) return;
  map_layer* chosen = seek_code(doc->map, kMappe, *code);
  if (chosen == nullptr) return;
  std::string key = chosen->get_text("provincia") + "\\" + chosen->get_text("descrizione");

  const std::string folder = theApp().work_folder;
  const std::string image = folder + "mappa.tif";
  const std::string world = folder + "mappa.tfw";
  // A sheet that does not arrive must not show the one fetched before.
  platform::remove_file(image);
  platform::remove_file(world);
  const std::optional<std::string> image_bytes = fetch_map_file(*doc, key);
  if (!image_bytes || image_bytes->empty() || !platform::write_file_atomic(image, *image_bytes))
    return;
  if (const size_t at = key.rfind(".tif"); at != std::string::npos) key.replace(at, 4, ".tfw");
  const std::optional<std::string> world_bytes = fetch_map_file(*doc, key);
  if (!world_bytes || world_bytes->empty() || !platform::write_file_atomic(world, *world_bytes))
    return;

  platform::raster_image raster;
  if (!file_exists(image) || !raster.open(image)) return;
  const int32_t width = raster.width(), height = raster.height();
  raster.close();
  if (!doc->map.select_layer(kMapLayer)) return;
  doc->map.clear_layers(kMapLayer);
  map_layer* layer = doc->map.find_layer(kMapLayer);
  if (layer == nullptr || layer->recordset() == nullptr) return;
  layer->recordset()->add_raster_world_file(image, width, height);
  layer->recordset()->notify();
  doc->map.invalidate();
}

void CGISView::OnZoomFinestra() {
  CTolmviewV2Doc* doc = document();
  // One window, then the mode the user was in, as the zoom panel's button
  // does: a repeating zoom took every later click for another window.
  if (doc != nullptr && doc->link.mode() != kZoomWindowMode) doc->link.set_mode(kZoomWindowMode, 0);
}

// The orthophoto is loaded for the view of its load only; a later zoom or
// pan leaves white around it until Q (or the year's button) loads it
// again, which the caption then says.
void CGISView::NoteOrtofotoOutOfView() {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr) return;
  map_control& map = doc->map;
  std::u16string caption = map.bottom_message;
  const bool noted = caption.ends_with(kReloadNote);
  if (noted) caption.resize(caption.size() - kReloadNote.size());
  bool out = false;
  map_layer* ortho = map.find_layer(kOrtofotoLayer);
  if (ortho != nullptr && ortho->recordset() != nullptr && ortho->recordset()->count() > 0 &&
      !map.bottom_message_bold && !caption.empty()) {
    const extent r = ortho->recordset()->get_extent();
    const extent& v = map.view_extent;
    const double west = std::min(v.x1, v.x2), east = std::max(v.x1, v.x2);
    const double south = std::min(v.y1, v.y2), north = std::max(v.y1, v.y2);
    const double slack = (east - west) / 100;
    out = west < std::min(r.x1, r.x2) - slack || east > std::max(r.x1, r.x2) + slack ||
          south < std::min(r.y1, r.y2) - slack || north > std::max(r.y1, r.y2) + slack;
  }
  if (out != noted) map.set_message(out ? caption + std::u16string(kReloadNote) : caption, 1);
}

void CGISView::OnZoomPredefiniti() {
  if (CTolmviewV2Doc* doc = document()) doc->ShowZoomMenu();
}

void CGISView::OnMisura() {
  CTolmviewV2Doc* doc = document();
  if (doc == nullptr) return;
  doc->map.select_layer(kMeasureLayer);
  const int32_t mode = doc->link.mode();
  if (mode != kPolygonMode) doc->link.set_mode(kPolygonMode, mode);
}

}  // namespace velmo
