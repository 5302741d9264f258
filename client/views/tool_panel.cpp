#include "client/views/tool_panel.h"

#include <array>

#include "client/controls/tc_image_list.h"
#include "client/dialogs/work_list_browser.h"
#include "client/entities/entita_area.h"
#include "client/tolmview_doc.h"
#include "client/views/parcel_work_list.h"
#include "client/views/tool_panel_layout.h"
#include "client/views/view_resources.h"
#include "platform/ui/app.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr uint32_t kListStyle = ui::WS_BORDER | ui::LVS_SHOWSELALWAYS;

constexpr const char16_t* kBlockLayout = u"Tipo, 70; ID, 70; Descrizione, 110";
constexpr const char16_t* kLayerLayout = u"Descrizione, 150;On, 40;Snap, 40";
constexpr const char16_t* kIslandLayout =
    u"Id, 0;Label, 60;Supe mq, 80;CF, 80;Lav, 40;Tipo, 60;Stato,50;Cond, 40";
constexpr const char16_t* kWorkParcelLayout = u"Foglio, 80;Part, 80;Lav, 40;Sosp, 40";
constexpr const char16_t* kParcelLayout = u"Foglio, 80;Part, 80";

constexpr const char16_t* kTabTexts[] = {u"Layers", u"Blocks", u"P. Lav.", u"Part."};
// The layer each tab makes the pick layer ("" none).
constexpr const char* kTabPickLayers[] = {"", "ilo_azienda", "area_lav", "tolmpart"};

// The initial rectangle of the tab strip; its height stays the strip's.
constexpr ui::Rect kTabStripStart{0, 0, 100, 20};

// By entity kind: the block list's image (-1: none set), the context menu
// and the document's current entity of the kind (null: none).
struct kind_row {
  int32_t kind;
  int image;
  int32_t menu;
  entitaBase* CTolmviewV2Doc::*current;
};
using D = CTolmviewV2Doc;
constexpr kind_row kKinds[] = {
    {1, 0, IDR_MENU_COMUNE, nullptr},
    {2, 1, IDR_MENU_FOGLIO, nullptr},
    {3, 2, IDR_MENU_PARTICELLA, &D::parcel_entity},
    {4, 3, IDR_MENU_COMUNE, &D::holder_entity},
    {5, 4, IDR_MENU_SUOLO, &D::soil_entity},
    {6, -1, IDR_MENU_COMUNE, nullptr},
    {7, 5, IDR_MENU_COMUNE, &D::continuous_soil_entity},
    {8, 6, IDR_MENU_ISOLA, &D::island_entity},
    {9, 7, IDR_MENU_COMUNE, nullptr},
    {10, 8, IDR_MENU_COMUNE, &D::suspension_entity},
    {11, 9, IDR_MENU_COMUNE, &D::plant_entity},
    {12, 10, IDR_MENU_COMUNE, &D::gps_polygon_entity},
    {13, 11, IDR_MENU_SCATTO, &D::photo_point_entity},
    {14, 12, IDR_MENU_FOTO_CAMPO, &D::field_photo_entity},
    {15, 13, IDR_MENU_CXF, nullptr},
    {16, 10, IDR_MENU_RILIEVI_VINO, &D::vine_survey_entity},
};

const kind_row* find_kind(int32_t kind) {
  for (const kind_row& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CToolPanel, View)
  on_notify(ui::TCN_SELCHANGE, IDC_PANEL_TABS, &CToolPanel::OnTabChange),
  on_notify(ui::NM_CLICK, IDC_LAYER_LIST, &CToolPanel::OnLayerListClick),
  on_notify(ui::NM_RCLICK, IDC_BLOCK_LIST, &CToolPanel::OnBlockListRightClick),
  on_notify(ui::NM_CLICK, IDC_BLOCK_LIST, &CToolPanel::OnBlockListClick),
  on_command(ID_BLOCK_ADD, &CToolPanel::OnAddEntity),
  on_command(ID_BLOCK_REMOVE, &CToolPanel::OnRemoveEntity),
  on_command(ID_BLOCK_LOAD, &CToolPanel::OnLoadEntity),
  on_command(ID_BLOCK_LOAD_NO_ZOOM, &CToolPanel::OnLoadEntityNoZoom),
  on_command(ID_BLOCK_EMPTY, &CToolPanel::OnEmptyEntityLayer),
  on_command(ID_RICARICA_PARTICELLE, &CToolPanel::OnReloadParcels),
  on_command(ID_EVIDENZIA_PARTICELLE, &CToolPanel::OnShowListedParcels),
  on_command(ID_TROVA_PARTICELLE, &CToolPanel::OnFindPickedParcels),
  on_command(ID_RICARICA_AREA_LAVORO, &CToolPanel::OnReloadWorkArea),
  on_command(ID_ZOOM_PARTICELLE_LAV, &CToolPanel::OnZoomToParcels),
  on_command(ID_RICARICA_ISOLE, &CToolPanel::OnReloadIslands),
  on_command(ID_ZOOM_BLOCCHI, &CToolPanel::OnZoomToBlocks),
  on_command(ID_LAYER_ON, &CToolPanel::OnLayerOn),
  on_command(ID_LAYER_OFF, &CToolPanel::OnLayerOff),
  on_command(ID_LAYER_SNAP, &CToolPanel::OnToggleSnap),
  on_command(ID_LAYER_ZOOM, &CToolPanel::OnZoomLayer),
  on_command(ID_LAYER_WINDOW_SELECT, &CToolPanel::OnSelectFromWindow),
  on_command(ID_CXF_CALIBRA, &CToolPanel::OnCxfIgnored),
  on_command(ID_CXF_PREVIEW, &CToolPanel::OnCxfIgnored),
  on_command(ID_INFO_SUPERFICIE_3D, &CToolPanel::OnInfoSuperficie3D),
  on_command(ID_LOAD_AREA_LAV_TODO, &CToolPanel::OnLoadAreaLavToDo),
  on_command(ID_LOAD_AREA_LAV_ALL, &CToolPanel::OnLoadAreaLavAll),
  on_command(ID_LOAD_ISOLE_TODO, &CToolPanel::OnLoadIsoleToDo),
  on_command(ID_LOAD_ISOLE_ALL, &CToolPanel::OnLoadIsoleAll),
  on_command(ID_LOAD_ISOLE_VASSOIO, &CToolPanel::OnLoadIsoleVassoio),
  on_command(ID_ELENCO_PARTICELLE_FOGLIO, &CToolPanel::OnElencoParticelleFoglio),
  on_command(ID_SCARICA_LIMITE_PARTICELLE, &CToolPanel::OnScaricaLimiteParticelle),
  on_command(ID_SEGNALA_BACKOFFICE, &CToolPanel::OnSegnalaBackoffice),
  on_command(ID_LOAD_CXF, &CToolPanel::OnLoadCxf),
  on_command(ID_ZOOM_EXTENT, &CToolPanel::OnZoomExtent),
  on_command(ID_CXF_SAVE_CALIBRATION, &CToolPanel::OnSaveCxfCalibration),
  on_command(ID_TAKE_CALIB_POINT, &CToolPanel::OnTakeCalibPoint),
  on_command(ID_ELENCO_LAVORAZIONE, &CToolPanel::OnElencoLavorazione),
  on_command(ID_ELENCO_PER_PARTICELLA, &CToolPanel::OnElencoPerParticella),
  on_command(ID_ATTIVA_RILIEVO_CAMPO, &CToolPanel::OnAttivaRilievoCampo),
  on_command(ID_DISATTIVA_RILIEVO_CAMPO, &CToolPanel::OnDisattivaRilievoCampo),
  on_command(ID_SVUOTA_VASSOIO, &CToolPanel::OnSvuotaVassoio),
  on_command(ID_MARK_PARTICELLA_LAVORATA, &CToolPanel::OnMarkParticellaLavorata),
  on_command(ID_UNAR_PARTICELLA, &CToolPanel::OnUnarParticella),
  on_command(ID_UNAR_ISOLA, &CToolPanel::OnUnarIsola),
  on_command(ID_FIND_ISOLA_IN_LIST, &CToolPanel::OnFindIsolaInList),
  on_command(ID_FIND_PARTICELLA_IN_LIST, &CToolPanel::OnFindParticellaInList),
  on_command(ID_NOTA_PARTICELLA, &CToolPanel::OnNotaParticella),
  on_command(ID_INFO_ENTITA, &CToolPanel::OnInfoEntita),
  on_command(ID_CLEAR_SELECTIONS, &CToolPanel::OnClearSelections),
  on_command(ID_DELETE_SOSPENSIONE, &CToolPanel::OnDeleteSospensione),
  on_command(ID_SOSPENSIONE_MENU, &CToolPanel::OnSospensioneMenu),
  on_command(ID_SOSPENSIONE_MENU_ISOLE, &CToolPanel::OnSospensioneMenu),
  on_command(ID_SOSPENDI_SUOLO_SELEZIONATO, &CToolPanel::OnSospendiSuoloSelezionato),
  on_command(ID_FREE_DRAWING, &CToolPanel::OnFreeDrawing),
  on_command(ID_LOAD_SHAPEFILE, &CToolPanel::OnLoadShapefile),
  on_command(ID_ZOOM_SHAPEFILE, &CToolPanel::OnZoomShapefile),
  on_command(ID_CLEAR_SHAPEFILE, &CToolPanel::OnClearShapefile),
VELMO_END_MESSAGE_MAP()

CToolPanel::CToolPanel() = default;
// clang-format on

CToolPanel::~CToolPanel() {
  if (CTolmviewV2Doc* doc = document()) {
    doc->CancelEditingOnClose();
    if (doc->side_panel == this) doc->side_panel = nullptr;
    // No entity calls into the panel once it is gone.
    auto drop = [this](entita_hooks& h) {
      if (h.after_load.context == this) h = {};
    };
    drop(doc->side_panel_hooks);
    drop(doc->work_area.hooks);
    for (auto& [key, e] : doc->entities) drop(e->hooks);
    if (doc->island_list == &m_islandList) doc->island_list = nullptr;
  }
  m_workListBrowser.reset();
  m_parcelWorkListDlg.reset();
}

CTolmviewV2Doc* CToolPanel::document() const {
  return dynamic_cast<CTolmviewV2Doc*>(GetDocument());
}

std::u16string CToolPanel::ToolTipText(int32_t id) {
  std::u16string text = ui::resources::string(id);
  if (const size_t at = text.find(u'\n'); at != std::u16string::npos && at > 0)
    text.erase(0, at + 1);
  constexpr size_t kBuffer = 80;  // with its terminating zero
  if (text.size() > kBuffer - 1) text.resize(kBuffer - 1);
  return text;
}

void CToolPanel::OnInitialUpdate() {
  View::OnInitialUpdate();
  struct bar {
    ui::ToolBar& toolbar;
    int32_t id, normal, hot;
  };
  const std::array<bar, 5> bars = {{
      {m_blockToolBar, IDR_BLOCK_TOOLBAR, IDB_BLOCK_TOOLBAR, IDB_BLOCK_TOOLBAR_HOT},
      {m_layerToolBar, IDR_LAYER_TOOLBAR, IDB_LAYER_TOOLBAR, IDB_LAYER_TOOLBAR_HOT},
      {m_islandToolBar, IDR_ISLAND_TOOLBAR, IDB_ISLAND_TOOLBAR, IDB_ISLAND_TOOLBAR_HOT},
      {m_workParcelToolBar, IDR_WORK_PARCEL_TOOLBAR, IDB_ISLAND_TOOLBAR, IDB_ISLAND_TOOLBAR_HOT},
      {m_parcelToolBar, IDR_PARCEL_TOOLBAR, IDB_PARCEL_TOOLBAR, IDB_PARCEL_TOOLBAR_HOT},
  }};
  for (const bar& b : bars)
    if (!b.toolbar.Create(this, b.id, &CToolPanel::ToolTipText)) return;
  for (const bar& b : bars) {
    SetToolBarImageList(b.toolbar, TB_SETIMAGELIST, b.normal);
    SetToolBarImageList(b.toolbar, TB_SETHOTIMAGELIST, b.hot);
  }
  LayOutBars();
  for (const bar& b : bars) b.toolbar.window().ShowWindow(true);

  m_blockList.Create(this, IDC_BLOCK_LIST, ui::Rect{}, kListStyle);
  m_blockList.SetImageListFromBitmap(IDB_BLOCK_IMAGES);
  m_blockList.SetColumnHeader(kBlockLayout);
  m_blockList.DisableHeaderSort();
  m_layerList.Create(this, IDC_LAYER_LIST, ui::Rect{}, kListStyle);
  m_layerList.SetImageListFromBitmap(IDB_LAYER_IMAGES);
  m_layerList.SetColumnHeader(kLayerLayout);
  m_layerList.DisableHeaderSort();
  m_islandList.Create(this, IDC_ISLAND_LIST, ui::Rect{}, kListStyle);
  m_islandList.SetColumnHeader(kIslandLayout);
  m_workParcelList.Create(this, IDC_WORK_PARCEL_LIST, ui::Rect{}, kListStyle);
  m_workParcelList.SetColumnHeader(kWorkParcelLayout);
  m_parcelList.Create(this, IDC_PARCEL_LIST, ui::Rect{}, kListStyle);
  m_parcelList.SetColumnHeader(kParcelLayout);

  m_tabs.Create(this, IDC_PANEL_TABS, kTabStripStart, ui::TCS_BOTTOM);
  for (int i = 0; i < 4; ++i) m_tabs.InsertItem(i, std::u16string(kTabTexts[i]));
  m_tabs.SetCurSel(0);
  m_tabs.Invalidate();

  RecalcPanelLayout();
  if (CTolmviewV2Doc* doc = document()) {
    doc->side_panel = this;
    doc->island_list = &m_islandList;
    const entita_hooks hooks{{&CToolPanel::OnEntityLoaded, this},
                             {&CToolPanel::OnEntityCleared, this}};
    doc->side_panel_hooks = hooks;
    doc->work_area.hooks = hooks;
  }
}

void CToolPanel::LayOutBars() {
  ui::Wnd& bar = m_blockToolBar.window();
  if (!bar.IsWindow()) return;
  bar.MoveWindow({0, 0, GetClientRect().Width(), bar.GetClientRect().Height()});
}

void CToolPanel::OnSize(int32_t, int32_t) {
  if (!m_blockToolBar.window().IsWindow()) return;
  LayOutBars();
  RecalcPanelLayout();
}

void CToolPanel::RecalcPanelLayout() {
  const ui::Rect bar = m_blockToolBar.window().GetClientRect();
  const ui::Rect panel = GetClientRect();
  const panel_layout at = compute_panel_layout(bar.Height(), bar.Width(), panel.Width(),
                                               panel.Height(), m_tabs.GetClientRect().Height());
  m_blockList.MoveWindow(at.block_list);
  ui::ToolBar* const toolbars[] = {&m_layerToolBar, &m_islandToolBar, &m_workParcelToolBar,
                                   &m_parcelToolBar};
  CReportCtrl* const lists[] = {&m_layerList, &m_islandList, &m_workParcelList, &m_parcelList};
  for (int i = 0; i < 4; ++i) {
    toolbars[i]->window().MoveWindow(at.tab_toolbar);
    lists[i]->MoveWindow(at.tab_list);
  }
  for (int i = 0; i < 4; ++i) {
    lists[i]->ShowWindow(false);
    toolbars[i]->window().ShowWindow(false);
  }
  const int tab = m_tabs.GetCurSel();
  if (tab >= 0 && tab < 4) {
    lists[tab]->ShowWindow(true);
    toolbars[tab]->window().ShowWindow(true);
    if (*kTabPickLayers[tab] != '\0') SetPickLayer(kTabPickLayers[tab]);
  }
  m_tabs.MoveWindow(at.tabs);
}

entitaBase* CToolPanel::BlockEntity(int row) const {
  CTolmviewV2Doc* doc = document();
  if (!doc || row < 0) return nullptr;
  auto it = doc->entities.find(static_cast<int32_t>(m_blockList.GetItemData(row)));
  return it == doc->entities.end() ? nullptr : it->second.get();
}

void CToolPanel::OnUpdate(ui::View*, int64_t, void*) {
  CTolmviewV2Doc* doc = document();
  if (!doc || !m_blockList.IsWindow()) return;
  if (doc->entities.empty()) {
    m_blockList.DeleteAllItems();
    FillLayerList();
  } else {
    // A side effect may update the views again, which drains the rest.
    while (!doc->new_entities.empty()) {
      const int32_t key = doc->new_entities.front();
      doc->new_entities.pop_front();
      auto it = doc->entities.find(key);
      if (it != doc->entities.end()) AddBlockRow(*it->second, key);
    }
    FillLayerList();
    if (doc->current_overlay == -1 && doc->overlay_entities.size() == 1) doc->current_overlay = 0;
    if (!doc->update_hint.empty()) {
      const std::string hint = doc->update_hint;
      doc->update_hint.clear();
      SetPickLayer(hint);
    }
  }
  if (m_layoutPending) RecalcPanelLayout();
  if (!doc->sent_parcels.empty() || !doc->worked_parcels.empty() || !doc->suspended_parcels.empty())
    MarkWorkParcels();
  m_layoutPending = false;
  UpdateWindow();
}

void CToolPanel::AddBlockRow(entitaBase& entity, int32_t key) {
  CTolmviewV2Doc& doc = *document();
  const int row = m_blockList.InsertItem(
      kReportAppend, entity.GetTypeLabel(),
      std::vector<std::u16string>{entity.GetDescription(), entity.GetName()});
  if (row < 0) return;
  m_lastAddedRow = row;
  entity.panel_row = row;
  entity.table_key = key;
  m_blockList.SetItemData(row, static_cast<uint64_t>(key));
  m_blockList.UnselectAll();
  m_blockList.SelectItem(row);
  const kind_row* k = find_kind(entity.GetKind());
  if (!k) return;
  if (k->image >= 0) m_blockList.SetItemImage(row, 0, k->image);
  if (k->current) doc.*(k->current) = &entity;
  if (k->kind == 9) doc.overlay_entities.push_back(&entity);
  if (k->kind == 15) doc.CreateCxfLayers();
  if (k->kind == 2) {
    // The new sheet is the selected block: it becomes current with its
    // islands to work.
    doc.SetCurrentEntita(entity);
    LoadIsoleFoglio(true, doc.filter_user_tray);
    doc.filter_user_tray = false;
  }
}

void CToolPanel::LoadIsoleFoglio(bool to_do, bool tray) {
  CTolmviewV2Doc* doc = document();
  entitaBase* sheet = BlockEntity(m_blockList.GetSelectionMark());
  if (!doc || !sheet || sheet->GetKind() != 2) return;
  doc->current_sheet_id = sheet->GetId();
  if (auto* islands = dynamic_cast<entitaIsoleContinuo*>(doc->island_entity)) {
    islands->sheet_id = sheet->GetId();
    islands->to_work = to_do;
    islands->tray = tray;
    islands->Load(doc->map, doc->main_session);
  }
  doc->NotifyViews("ilo_azienda");
}

void CToolPanel::OnTabChange() {
  m_layoutPending = true;
  OnUpdate(this, 0, nullptr);
}

void CToolPanel::OnBlockListRightClick() {
  int32_t menu_id = IDR_MENU_COMUNE;
  if (entitaBase* e = BlockEntity(m_blockList.GetSelectionMark()))
    if (const kind_row* k = find_kind(e->GetKind())) menu_id = k->menu;
  PopUpMenu(menu_id);
}

void CToolPanel::PopUpMenu(int32_t menu_id) {
  ui::Menu menu;
  if (!menu.LoadMenu(menu_id)) return;
  ui::Menu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  ui::Wnd* owner = ui::AfxGetApp() ? ui::AfxGetApp()->main_wnd() : nullptr;
  if (!owner) owner = GetParentFrame();
  const ui::Point at = ui::GetCursorPos();
  popup->TrackPopupMenu(ui::TPM_LEFTALIGN, at.x, at.y, owner);
}

void CToolPanel::OnCxfIgnored() {}

void CToolPanel::OnKeyUp(int vk, uint32_t repeat) {
  if (CTolmviewV2Doc* doc = document()) doc->OnShortcutKey(vk);
  View::OnKeyUp(vk, repeat);
}

}  // namespace velmo
