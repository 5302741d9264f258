// The map view's editing road: start, save and cancel of an editing phase.
// The document does each step (client/document/); the view runs them in
// order, asks the save's two questions, shows the refusals and owns the
// editing tool window's place on the screen. The start's kind 3 message
// is cleared by a single-shot timer of the view, so nothing outlives it.
#include <cmath>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "client/dialogs/part_unar.h"
#include "client/editing/edit_tools.h"
#include "client/entities/entita_request.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "core/bin_store.h"
#include "core/geometry_measures.h"
#include "core/hashes.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr uint32_t kEditMessageTimer = 57;
constexpr uint32_t kEditMessageDelayMs = 6000;
constexpr int32_t kStartMessageKind = 3;
constexpr int32_t kPartConUnarKind = 13;
constexpr ui::Point kToolsCorner{10, 140};
// A save whose reply wait ran out (Windows-1252).
constexpr const char* kSaveMayBeStored =
    "Il server non ha risposto entro il tempo di attesa, ma potrebbe aver registrato il "
    "salvataggio. Al prossimo accesso il programma mostrer\xE0 i dati presenti sul server.";

std::string catalogue(std::string_view key, std::string_view section) {
  return theApp().message_catalogue.get(key, section, "");
}

// Some id_particella of tolmpart is also one of tolmpart_ext.
bool parcel_in_both(map_control& map) {
  map_layer* part = map.find_layer("tolmpart");
  map_layer* ext = map.find_layer("tolmpart_ext");
  if (!part || !ext) return false;
  std::set<int32_t> outside;
  for (ext->first(); !ext->eof(); ext->next()) outside.insert(ext->get_long("id_particella"));
  for (part->first(); !part->eof(); part->next())
    if (outside.count(part->get_long("id_particella")) != 0) return true;
  return false;
}

// I keeps only the records its selection P holds.
void keep_chosen_islands(map_control& map, const std::string& islands) {
  map_layer* all = map.find_layer(islands);
  map_layer* chosen = map.find_layer(islands + "_picked");
  if (!all) return;
  if (!chosen || chosen->count() == 0) map.zoom_to_layer("tolmpart_picked");
  std::set<int32_t> dropped;
  for (all->first(); !all->eof(); all->next()) {
    const int32_t id = all->current_id();
    if (!chosen || !chosen->pick_set() || !chosen->pick_set()->contains(id)) dropped.insert(id);
  }
  if (!dropped.empty()) all->remove_ids(0, &dropped);
  map.invalidate();
  map.zoom_to_layer(islands);
}

// "C" or "A+C" in some island's controllo.
bool islands_need_checks(map_control& map, const std::string& islands) {
  map_layer* layer = map.find_layer(islands);
  if (!layer) return false;
  for (layer->first(); !layer->eof(); layer->next()) {
    const std::string c = layer->get_text("controllo");
    if (c == "C" || c == "A+C") return true;
  }
  return false;
}

void hide_tool_windows(CTolmviewV2Doc& doc) {
  if (auto* tools = dynamic_cast<CEditTools*>(doc.edit_tools.get())) tools->ShowWindow(false);
  if (doc.edit_utility) doc.edit_utility->ShowWindow(false);
}

void delete_tool_windows(CTolmviewV2Doc& doc) {
  doc.edit_tools.reset();
  doc.ReleaseCodePicker();
}

bool layer_modified(map_control& map, const entitaBase* entity) {
  if (!entity) return false;
  map_layer* layer = map.find_layer(entity->GetLayerName());
  return layer && layer->recordset() && layer->recordset()->modified();
}

}  // namespace

uint32_t take_soil_fingerprint(map_control& map) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  if (map_layer* soil = map.find_layer("tolmsuolo")) {
    for (soil->first(); !soil->eof(); soil->next()) {
      text << soil->get_text("cod_varieta");
      const geometry_value* g = soil->current_geometry();
      const polygon* p = g ? std::get_if<polygon>(g) : nullptr;
      text << std::trunc(p ? polygon_area(*p) : 0.0);
    }
  }
  return elf_hash_string(text.str());
}

std::string part_con_unar_label(const std::string& comune, const std::string& foglio,
                                const std::string& particella, const std::string& sub) {
  std::string label = comune + " - Foglio: " + foglio + " - Particella: " + particella;
  if (!sub.empty() && sub != " ") label += "/" + sub;
  return label;
}

void CGISView::OnEditStart() { StartEditing(); }

void CGISView::StartEditing() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->soil_entity) return;
  map_control& map = doc->map;
  doc->layer_before_edit = map.current_layer ? map.current_layer->name : std::string();
  if (!EnterEditing()) return;
  geo_point centre;
  map.get_position("COORDS:map;POS:center", centre.x, centre.y);
  doc->edit_centre = centre;
  for (entitaBase* e : {doc->soil_entity, doc->plant_entity, doc->parcel_entity})
    if (e) doc->CheckLayerLoaded(entity_number_of(*doc, e));
  bool survey_required = false;
  const int32_t excluded = doc->CheckParticelleInElenco(&survey_required);
  if (parcel_in_both(map)) {
    ui::AfxMessageBox(catalogue("err_avvio_editing", "warning"),
                      ui::MB_OK | ui::MB_ICONEXCLAMATION);
    OnEditCancel();
    return;
  }
  const bool field_check = !doc->field_check_date.empty();
  if (!field_check && survey_required) {
    ui::AfxMessageBox(catalogue("err_data_campo_vuota", "warning"),
                      ui::MB_OK | ui::MB_ICONEXCLAMATION);
    OnEditCancel();
    return;
  }
  if (field_check && !survey_required)
    ui::AfxMessageBox(catalogue("err_data_campo_impostata", "warning"),
                      ui::MB_OK | ui::MB_ICONEXCLAMATION);
  if (excluded > 0) {
    doc->link.show_message(catalogue("part_elenco", "info_edit"), kStartMessageKind);
    SetTimer(kEditMessageTimer, kEditMessageDelayMs);
  }
  doc->DropOrphanSuoloPiante();
  const std::string soil = doc->soil_entity->GetLayerName();
  map.polygon_command(soil, "resolve_intersections");
  map.polygon_command(soil, "sup_compose:10");
  map.table_operation("tolmpart", "", "tolmpart_save", "copy_context", "par1=true");
  doc->NotifyViews("tolmsuolo");
  doc->soil_fingerprint = take_soil_fingerprint(map);
  doc->LoadOrtofoto(doc->current_ortofoto_slot, false);
}

void CGISView::OnTimer(uint32_t id) {
  if (id != kEditMessageTimer) return View::OnTimer(id);
  KillTimer(kEditMessageTimer);
  if (CTolmviewV2Doc* doc = document()) doc->link.show_message("", kStartMessageKind);
}

bool CGISView::EnterEditing() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return false;
  map_control& map = doc->map;
  doc->pending_action = 0;
  doc->CancelDrawing();
  doc->link.show_message("", 0);
  if (doc->reference_orthophoto_id < 0) {
    ui::MessageBox(this, catalogue("sceglio_ortofoto", "error_edit"), std::string("Editing error"),
                   ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return false;
  }
  if (doc->edit_lock_id == 0) {
    const std::string islands =
        doc->island_entity ? doc->island_entity->GetLayerName() : std::string("ilo_azienda");
    keep_chosen_islands(map, islands);
    doc->FillIsoleList(nullptr);
    doc->BuildLockArea();
    map.clear_layers(islands + "_picked");
  }
  doc->LockEditArea();
  if (doc->edit_lock_id == 0) return false;
  if (!doc->edit_tools) {
    auto tools = std::make_unique<CEditTools>(this, doc, map_host_.cursor);
    CEditTools* window = tools.get();
    doc->edit_tools = std::move(tools);
    if (window->Create(this, true)) {
      window->SetPosition(kToolsCorner);
      window->BringWindowToTop();
    }
  } else if (auto* window = dynamic_cast<CEditTools*>(doc->edit_tools.get())) {
    window->ShowWindow(true);
    map_host_.set_cursor(kMapCursor);
  }
  doc->ShowEditUtility();
  if (auto* window = dynamic_cast<CEditTools*>(doc->edit_tools.get()))
    if (window->IsWindow()) window->BringWindowToTop();
  map.set_options("right_pick_clear:on");
  return true;
}

void CGISView::OnEditSave() {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->edit_lock_id == 0) return;
  map_control& map = doc->map;
  doc->CancelDrawing();
  if (!doc->CollectEditedParticelle()) return;
  // The division below would drop them without a word.
  if (const int32_t lost = doc->drawn_outside_particelle(); lost > 0) {
    ui::MessageBox(this,
                   "Poligoni disegnati fuori dalle particelle in editing: " + std::to_string(lost) +
                       ".\nSalvando andrebbero persi: il salvataggio non \xE8 stato eseguito.",
                   std::string("Save error"), ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  if (!doc->DivideSuoloPiante()) return;
  doc->PruneOutsideParticelle();
  struct check {
    int32_t selector;
    const char* key;
  };
  static constexpr check kChecks[] = {{0, "err_codice"},
                                      {3, "err_ovr_codice"},
                                      {1, "err_superficie_part"},
                                      {2, "err_codice_tipo_isola"}};
  for (const check& c : kChecks) {
    if (doc->ValidateEdits(c.selector)) continue;
    ui::MessageBox(this, catalogue(c.key, "error_edit"), std::string("Save error"),
                   ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  const std::string islands =
      doc->island_entity ? doc->island_entity->GetLayerName() : std::string("ilo_azienda");
  const std::string info = catalogue("lbl_info", "GLOBAL");
  if (islands_need_checks(map, islands) &&
      ui::MessageBox(this, catalogue("controllo_condiz", "info_edit"), info,
                     ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
    return;
  doc->CollectSaveParticelle();
  if (take_soil_fingerprint(map) == doc->soil_fingerprint &&
      ui::MessageBox(this, catalogue("controllo_nomodi", "info_edit"), info,
                     ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
    return;
  if (!doc->SaveEditing()) {
    ui::MessageBox(
        this, doc->save_may_be_stored ? std::string(kSaveMayBeStored) : std::string("Server error"),
        std::string("Save error"), ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  hide_tool_windows(*doc);
  SetFocus();
  doc->NotifyViews(doc->layer_before_edit.empty() ? std::string("ilo_azienda")
                                                  : doc->layer_before_edit);
  if (doc->parcel_entity) doc->parcel_entity->RestoreSeparated(map);
  doc->UpdateAllViews(nullptr);
  delete_tool_windows(*doc);
  CheckParticelleConUnar();
  doc->parcels_to_save.clear();
}

void CGISView::OnEditCancel() {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->edit_lock_id == 0) return;
  map_control& map = doc->map;
  doc->CancelDrawing();
  if (!doc->CancelEditing()) return;
  if (doc->parcel_entity) doc->parcel_entity->RestoreSeparated(map);
  std::vector<entitaBase*> reload = {doc->parcel_entity, doc->soil_entity, doc->plant_entity};
  reload.insert(reload.end(), doc->overlay_entities.begin(), doc->overlay_entities.end());
  for (entitaBase* e : reload)
    if (layer_modified(map, e)) e->Load(map, doc->main_session);
  hide_tool_windows(*doc);
  delete_tool_windows(*doc);
  SetFocus();
  doc->parcels_to_save.clear();
}

void CGISView::CheckParticelleConUnar() {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->parcels_to_save.empty()) return;
  map_control& map = doc->map;
  bin_store params = bin_store::init_marked();
  for (int32_t id : doc->parcels_to_save) {  // a set: ascending
    params.put_item_mark();
    params.put_long(id);
  }
  params.put_end_mark();
  if (entita_request(map, doc->main_session, kPartConUnarKind, "part_con_unar", params, "svc:layer",
                     true) != entita_reply::ok)
    return;
  map_layer* rows = map.find_layer("svc:gis:part_con_unar");
  if (!rows) return;
  std::map<int32_t, std::string> parcels;
  for (rows->first(); !rows->eof(); rows->next())
    parcels.emplace(rows->get_long("id_particella"),
                    part_con_unar_label(rows->get_text("nome_comune"), rows->get_text("foglio"),
                                        rows->get_text("particella"), rows->get_text("sub")));
  if (parcels.empty()) return;
  CPartUnarDlg dialog(
      [doc](int32_t parcel) {
        if (doc->show_unars) doc->show_unars(parcel, 0);
      },
      parcels, nullptr);
  dialog.DoModal();
}

}  // namespace velmo
