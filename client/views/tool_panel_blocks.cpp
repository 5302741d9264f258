// The side panel's block list and the lists of tabs 1 to 3 (tool_panel.h):
// adding, removing, loading and emptying blocks, the related block's
// highlight, the entity hooks that fill and empty the tab lists, the
// parcel marks, and the selections between the lists and the map.
#include <string>
#include <vector>

#include "client/dialogs/scegli_entita.h"
#include "client/dialogs/scegli_foglio.h"
#include "client/dialogs/trova_comune.h"
#include "client/entities/entita_area.h"
#include "client/entities/entita_frame.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/tool_panel.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int kHighlightColumns = 3;
constexpr ui::Colour kWhite{255, 255, 255};
constexpr ui::Colour kYellow{255, 255, 0};
constexpr std::string_view kPicked = "_picked";

std::u16string message(std::string_view key, std::string_view section) {
  return theApp().message_catalogue.get_wstring(key, u"", section);
}

// Runs the search on the document's map and session; after OK the document
// files an entity of the found keys.
template <class Entity, class Search>
void add_found(CTolmviewV2Doc& doc, Search& search) {
  search.map = &doc.map;
  search.server_id = doc.main_session;
  if (search.DoModal() != ui::IDOK) return;
  Entity found;
  found.SetKeys(search.result.name, search.result.description, search.result.id,
                search.result.second_id);
  doc.NewEntita(&found);
}

// Kinds whose edit layers a reload would overwrite while an area is locked.
bool is_edited_layer_kind(int32_t kind) { return kind == 3 || kind == 5 || kind == 11; }

}  // namespace

// ---- blocks ----

void CToolPanel::OnAddEntity() {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->user_name.empty()) return;
  CScegliEntita choice(this);
  if (choice.DoModal() != ui::IDOK) return;
  CTolmviewV2App& app = theApp();
  switch (choice.kind) {
    case CScegliEntita::kComune: {
      CTrovaComune search(app.user_settings, this);
      add_found<entitaComune>(*doc, search);
      break;
    }
    case CScegliEntita::kFoglio: {
      CScegliFoglio search(app.user_settings, app.message_catalogue, this);
      add_found<entitaFoglio>(*doc, search);
      break;
    }
    default:
      ui::MessageBox(this, message("lbl_Working", kGlobalSection), u"Tolmview V2",
                     ui::MB_OK | ui::MB_ICONINFORMATION);
      break;
  }
}

void CToolPanel::OnRemoveEntity() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  if (doc->edit_tools) {
    ui::MessageBox(this, message("err_esci", "error_edit"), message("lbl_info", kGlobalSection),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  const int row = m_blockList.GetSelectionMark();
  entitaBase* e = BlockEntity(row);
  if (!e || (e->GetKind() != 2 && e->GetKind() != 15)) return;
  const bool sheet = e->GetKind() == 2;
  e->ClearLayer(doc->map);
  doc->entities.erase(static_cast<int32_t>(m_blockList.GetItemData(row)));
  m_blockList.DeleteItem(row);
  if (!sheet) return;
  // What was loaded for the sheet goes with it.
  for (entitaBase* loaded :
       {doc->parcel_entity, static_cast<entitaBase*>(&doc->work_area), doc->island_entity})
    if (loaded) loaded->ClearLayer(doc->map);
  m_islandList.DeleteAllItems();
  m_workParcelList.DeleteAllItems();
  m_parcelList.DeleteAllItems();
}

entitaBase* CToolPanel::GuardedBlock(bool load) {
  CTolmviewV2Doc* doc = document();
  if (!doc || doc->user_name.empty()) return nullptr;
  const int row = m_blockList.GetSelectionMark();
  entitaBase* e = BlockEntity(row);
  if (!e) return nullptr;
  const int32_t key = static_cast<int32_t>(m_blockList.GetItemData(row));
  if (doc->edit_lock_id == 0 || doc->entities_loaded_for_edit.count(key) == 0) return e;
  if (load && is_edited_layer_kind(e->GetKind())) return nullptr;
  const int answer =
      ui::MessageBox(this, message("perdi_tutto", "error_edit"),
                     message("lbl_info", kGlobalSection), ui::MB_YESNO | ui::MB_ICONQUESTION);
  return answer == ui::IDYES ? e : nullptr;
}

void CToolPanel::OnLoadEntity() {
  entitaBase* e = GuardedBlock(true);
  if (!e) return;
  CTolmviewV2Doc& doc = *document();
  e->Load(doc.map, doc.main_session);
  // Entities loaded by the map window are not zoomed to.
  if (e->GetMaxLoadWindow() == 0) e->ZoomTo(doc.map);
}

void CToolPanel::OnLoadEntityNoZoom() {
  entitaBase* e = GuardedBlock(true);
  if (!e) return;
  CTolmviewV2Doc& doc = *document();
  e->Load(doc.map, doc.main_session);
}

void CToolPanel::OnEmptyEntityLayer() {
  if (entitaBase* e = GuardedBlock(false)) e->ClearLayer(document()->map);
}

int CToolPanel::BlockRow(int32_t key) const {
  for (int r = 0; r < m_blockList.GetItemCount(); ++r)
    if (m_blockList.GetItemData(r) == static_cast<uint64_t>(key)) return r;
  return -1;
}

void CToolPanel::OnBlockListClick() {
  CTolmviewV2Doc* doc = document();
  const int row = m_blockList.GetSelectionMark();
  if (!doc || row < 0 || row >= m_blockList.GetItemCount()) return;
  // Rows are found by their key at every click: a removed row above the
  // highlighted one moves it.
  if (const int old = BlockRow(doc->highlighted_block); doc->highlighted_block != 0 && old >= 0)
    for (int c = 0; c < kHighlightColumns; ++c) m_blockList.SetItemBkColor(old, c, kWhite);
  doc->highlighted_block = 0;
  const entitaBase* clicked = BlockEntity(row);
  const int32_t municipality = clicked ? clicked->GetDescriptionId() : 0;
  if (municipality == 0) return;
  for (int r = 0; r < m_blockList.GetItemCount(); ++r) {
    const entitaBase* e = BlockEntity(r);
    if (!e || e->GetKind() != 1 || e->GetId() != municipality) continue;
    for (int c = 0; c < kHighlightColumns; ++c) m_blockList.SetItemBkColor(r, c, kYellow);
    doc->highlighted_block = static_cast<int32_t>(m_blockList.GetItemData(r));
    return;
  }
}

void CToolPanel::LoadSheetWorkArea(int32_t mode) {
  CTolmviewV2Doc* doc = document();
  const entitaBase* sheet = BlockEntity(m_blockList.GetSelectionMark());
  if (!doc || !sheet || sheet->GetKind() != 2) return;
  doc->work_area.load_mode = mode;
  doc->work_area.sheet_id = sheet->GetId();
  doc->work_area.Load(doc->map, doc->main_session);
}

// ---- the tab lists ----

void CToolPanel::OnEntityLoaded(void* panel, entitaBase& entity) {
  static_cast<CToolPanel*>(panel)->FillTabList(entity);
}

void CToolPanel::OnEntityCleared(void* panel, entitaBase& entity) {
  static_cast<CToolPanel*>(panel)->ClearTabList(entity);
}

void CToolPanel::FillTabList(entitaBase& entity) {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  CReportCtrl* list = nullptr;
  std::string layer_name;
  std::vector<const char*> columns;
  switch (entity.GetKind()) {
    case 3:
      list = &m_parcelList;
      layer_name = entity.GetLayerName();
      columns = {"comune", "particella"};
      break;
    case 6:
      list = &m_workParcelList;
      if (auto* area = dynamic_cast<entitaAreaLavFoglio*>(&entity)) layer_name = area->list_layer;
      columns = {"comune", "particella", "lav", "sosp"};
      break;
    case 4:
    case 8:
      doc->FillIsoleList(&m_islandList);
      return;
    default:
      return;
  }
  list->DeleteAllItems();
  if (!doc->map.prepare_layer(layer_name, false, true, "")) return;
  map_layer* layer = doc->map.find_layer(layer_name);
  for (; !layer->eof(); layer->next()) {
    std::vector<std::u16string> further;
    for (size_t c = 1; c < columns.size(); ++c) further.push_back(layer->get_wtext(columns[c]));
    const int row = list->InsertItem(kReportAppend, layer->get_wtext(columns[0]), further);
    if (row >= 0) list->SetItemData(row, static_cast<uint64_t>(layer->current_id()));
  }
}

void CToolPanel::ClearTabList(entitaBase& entity) {
  switch (entity.GetKind()) {
    case 3:
      m_parcelList.DeleteAllItems();
      break;
    case 4:
    case 8:
      m_islandList.DeleteAllItems();
      break;
    case 6:
      m_workParcelList.DeleteAllItems();
      break;
    default:
      break;
  }
}

void CToolPanel::MarkWorkParcels() {
  CTolmviewV2Doc& doc = *document();
  constexpr int kLav = 2, kSosp = 3;
  if (map_layer* list = doc.map.find_layer(doc.work_area.list_layer))
    for (int row = 0; row < m_workParcelList.GetItemCount(); ++row) {
      if (!list->seek(static_cast<int32_t>(m_workParcelList.GetItemData(row)))) continue;
      const int32_t parcel = list->get_long("id_particella");
      // In this order: "L" wins over "N", a suspension code over the emptied column.
      if (doc.sent_parcels.count(parcel)) {
        m_workParcelList.SetItemText(row, kLav, u"N");
        m_workParcelList.SetItemText(row, kSosp, u"");
      }
      if (doc.worked_parcels.count(parcel)) {
        m_workParcelList.SetItemText(row, kLav, u"L");
        m_workParcelList.SetItemText(row, kSosp, u"");
      }
      if (doc.suspended_parcels.count(parcel))
        m_workParcelList.SetItemText(row, kSosp,
                                     platform::cp1252_to_utf16(doc.last_suspension_code));
    }
  doc.sent_parcels.clear();
  doc.worked_parcels.clear();
  doc.suspended_parcels.clear();
}

// ---- reloads ----

void CToolPanel::OnReloadParcels() {
  CTolmviewV2Doc* doc = document();
  if (doc && doc->parcel_entity) doc->parcel_entity->Load(doc->map, doc->main_session);
}

void CToolPanel::OnReloadWorkArea() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  if (doc->current_sheet_id != 0) doc->work_area.sheet_id = doc->current_sheet_id;
  doc->work_area.Load(doc->map, doc->main_session);
}

void CToolPanel::OnReloadIslands() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->island_entity) return;
  if (auto* islands = dynamic_cast<entitaIsoleContinuo*>(doc->island_entity);
      islands && doc->current_sheet_id != 0)
    islands->sheet_id = doc->current_sheet_id;
  doc->island_entity->Load(doc->map, doc->main_session);
}

// ---- lists and the map ----

void CToolPanel::ShowListed(const CReportCtrl& list, const std::string& layer) {
  CTolmviewV2Doc& doc = *document();
  map_layer* selection = doc.map.find_layer(layer + std::string(kPicked));
  if (!selection || !selection->pick_set()) return;
  selection->clear();
  std::vector<int> rows;
  list.GetSelectedItems(rows);
  for (int row : rows)
    // Id 0 would pick every record.
    if (const int32_t id = static_cast<int32_t>(list.GetItemData(row)); id != 0)
      selection->pick_set()->add(id);
  doc.map.zoom_to_layer(selection->name);
  doc.map.invalidate();
}

void CToolPanel::OnShowListedParcels() {
  CTolmviewV2Doc* doc = document();
  if (doc && doc->parcel_entity) ShowListed(m_parcelList, doc->parcel_entity->GetLayerName());
}

void CToolPanel::OnZoomToBlocks() {
  CTolmviewV2Doc* doc = document();
  if (doc && doc->island_entity) ShowListed(m_islandList, doc->island_entity->GetLayerName());
}

void CToolPanel::OnZoomToParcels() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  const std::string& area_name = doc->work_area.layer;
  map_layer* selection = doc->map.find_layer(area_name + std::string(kPicked));
  map_layer* area = doc->map.find_layer(area_name);
  if (!selection || !selection->pick_set() || !area) return;
  selection->clear();
  map_layer* list = doc->map.find_layer(doc->work_area.list_layer);
  std::vector<int> rows;
  m_workParcelList.GetSelectedItems(rows);
  for (int row : rows) {
    if (!list || !list->seek(static_cast<int32_t>(m_workParcelList.GetItemData(row)))) continue;
    const std::string parcel = std::to_string(list->get_long("id_particella"));
    if (const int32_t id = area->recordset()->seek_key(parcel); id != 0)
      selection->pick_set()->add(id);
  }
  doc->map.zoom_to_layer(selection->name);
  doc->map.invalidate();
}

void CToolPanel::OnFindPickedParcels() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->parcel_entity) return;
  m_parcelList.UnselectAll();
  const map_layer* picked =
      doc->map.find_layer(doc->parcel_entity->GetLayerName() + std::string(kPicked));
  if (!picked || !picked->pick_set() || picked->count() == 0) return;
  for (int row = 0; row < m_parcelList.GetItemCount(); ++row)
    if (picked->pick_set()->contains(static_cast<int32_t>(m_parcelList.GetItemData(row))))
      m_parcelList.SelectItem(row);
  m_parcelList.SetFocus();
}

}  // namespace velmo
