// CToolPanel: the side panel, the left pane of the main frame beside the
// map view, over the one document. It draws nothing itself: at the top the
// block toolbar (144) and the block list, one row per entity of the
// document; below it the toolbar and list of the shown tab and, along the
// bottom edge, the tab strip: 0 "Layers" (toolbar 156, the map's described
// layers), 1 "Blocks" (32804, the islands of "ilo_azienda"), 2 "P. Lav."
// (191, the work list's parcels), 3 "Part." (197, the parcels).
//
// Every document update refills the panel from the document's state: the
// queue of new entity keys (a block row each, with the kind's image and
// side effect), the layer list, the pending pick layer. Tabs 1 to 3 make
// their layer the pick layer at every layout. Key releases go to the
// document's shortcut keys. Its commands reach it whichever pane has the
// focus (the main frame offers every command to both); no command has an
// update handler, each checks its own preconditions. Destroying the panel
// cancels a locked edit on the server without a question. At its first
// update it installs its entity hooks in the document (tool_panel_blocks.cpp),
// so the loads and clearings of the parcels, islands and work area refill
// and empty its tab lists; it takes them away again when it goes.
//
// The members are the panel's controls, in the order that fixes their
// creation and the reverse order of their destruction; the sheet and list
// commands read them. Owned by the main frame; UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/controls/report_ctrl.h"
#include "client/views/custom_tab_ctrl.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"

namespace velmo {

class CTolmviewV2Doc;
class CLavoraElenco;
class CListaPartLavo;
class entitaBase;

class CToolPanel : public platform::ui::View {
 public:
  CToolPanel();
  ~CToolPanel() override;

  CTolmviewV2Doc* document() const;

  // Builds the toolbars, lists and tabs, lays them out and records the
  // panel in the document; a toolbar that cannot be made stops it there.
  void OnInitialUpdate() override;
  // The refill from the document; nothing before the lists exist.
  void OnUpdate(platform::ui::View* sender, int64_t hint, void* hint_object) override;
  // Places the block list, the shown tab's toolbar and list and the tab
  // strip (tool_panel_layout.h); tabs 1 to 3 make their layer the pick layer.
  void RecalcPanelLayout();

  // ---- layer list (tool_panel_layers.cpp) ----
  // Rebuilds the list and the document's row table from the map's layers
  // that have a description, in the descriptions' UTF-16 code-unit order.
  void FillLayerList();
  // Makes the layer the map's pick context when it is pickable (else none
  // is), selects its row, shows its description as the pick label and
  // drops an armed window selection; nothing while trees are being entered
  // (pending action 1).
  void SetPickLayer(const std::string& layer_name);
  // The layer commands, on the row that is the list's selection mark.
  void OnLayerOn();
  void OnLayerOff();
  void OnToggleSnap();
  void OnZoomLayer();
  void OnSelectFromWindow();
  void OnLayerListClick();

  // The islands of the selected block when it is a sheet: the sheet
  // becomes the document's current sheet, the islands entity loads them
  // (only those to work, only the user's tray when asked) and the views are
  // pointed at "ilo_azienda".
  void LoadIsoleFoglio(bool to_do, bool tray);

  // ---- block list and tab lists (tool_panel_blocks.cpp) ----
  // Adds a municipality or a sheet through its search dialog (kinds 3 and
  // 4 of the add-entity dialog only say the function is not there yet);
  // nothing without a logged-in user.
  void OnAddEntity();
  // Removes the selected sheet (emptying the parcels, work area and islands
  // with their lists) or CXF map; other kinds stay. Refused while the
  // editing tool window is open.
  void OnRemoveEntity();
  // The selected block loaded (zoomed to when loaded whole), loaded, or
  // its layer emptied. While an area is locked, an entity of the phase's
  // edit layers asks first; parcels, soil and plants are not reloaded.
  void OnLoadEntity();
  void OnLoadEntityNoZoom();
  void OnEmptyEntityLayer();
  // Colours yellow the row of the municipality whose id is the clicked
  // block's second id, the previous one white again (rows found by key).
  void OnBlockListClick();
  // Reloads of the parcels, the work area and the islands; the current
  // sheet, when there is one, becomes the work area's and islands' sheet.
  void OnReloadParcels();
  void OnReloadWorkArea();
  void OnReloadIslands();
  // The selected rows of the parcel, islands or work-list parcel list
  // become the selection of their layer on the map, zoomed to.
  void OnShowListedParcels();
  void OnZoomToBlocks();
  void OnZoomToParcels();
  // The rows of the parcels picked on the map become the parcel list's
  // selection, the list taking the focus; none picked: none selected.
  void OnFindPickedParcels();
  // The work area of the selected sheet block, in that mode (1 to 3).
  void LoadSheetWorkArea(int32_t mode);
  // The entity hooks the document installs (user data: the panel): a load
  // refills, a clearing empties the list of the entity's kind (3 parcels,
  // 6 work-list parcels, 4 and 8 islands).
  static void OnEntityLoaded(void* panel, entitaBase& entity);
  static void OnEntityCleared(void* panel, entitaBase& entity);
  // The document's parcel marks into the work-list parcel list's "Lav" and
  // "Sosp" columns; the marks are emptied.
  void MarkWorkParcels();

  // A toolbar button's or control's tooltip: the string resource of its
  // id, from after its first line break when there is one past the first
  // character, at most 79 characters (the request's 80-character buffer).
  static std::u16string ToolTipText(int32_t id);

  // The entity of a block-list row, or null.
  entitaBase* BlockEntity(int row) const;

  // "Info superficie 3D" (client/views/terrain_view_command.h).
  void OnInfoSuperficie3D();
  // ---- sheet and work-list commands (tool_panel_sheet_commands.cpp) ----
  // Menu 181 on the selected sheet block (nothing for another kind): the
  // work area to work or whole, its islands (to work, all, the user's
  // tray), its parcels in the look-up dialog ("tmp_lista", gone after),
  // the parcel limits, the back-office report (refused while editing, after
  // the note dialog's OK), a CXF map chosen in the look-up dialog
  // ("tmp_lista_data", gone after; the first chosen opens as a block).
  void OnLoadAreaLavToDo();
  void OnLoadAreaLavAll();
  void OnLoadIsoleToDo();
  void OnLoadIsoleAll();
  void OnLoadIsoleVassoio();
  void OnElencoParticelleFoglio();
  void OnScaricaLimiteParticelle();
  void OnSegnalaBackoffice();
  void OnLoadCxf();
  // Menu 149: any selected block zoomed to. Menu 226: the selected CXF
  // map's calibration saved. 33002 (bound, offered by no menu): the
  // calibration point layers, the prompt, point purpose 4 and map mode 1.
  void OnZoomExtent();
  void OnSaveCxfCalibration();
  void OnTakeCalibPoint();
  // Menu "Lavorazione": the two work-list windows (made once, with a
  // session only; shown and activated, the browser with the document's
  // year and work list), the field survey's start and end (the end only
  // empties the technician and date), the user's tray emptied on the
  // server (nothing without a "gis" connection).
  void OnElencoLavorazione();
  void OnElencoPerParticella();
  void OnAttivaRilievoCampo();
  void OnDisattivaRilievoCampo();
  void OnSvuotaVassoio();
  // The browser's sheet callback (context: the panel) and what it runs:
  // the chosen sheet as a new, selected block with the browser's sector,
  // kind and tray; during a print run also loaded and printed.
  static void SheetCallback(void* panel);
  void OpenSheetFromWorkList();
  // The print run's two prints (width, height in pixels); empty: the map
  // view's StampaFoglio and StampaQuadroUnione.
  std::function<void(int32_t, int32_t)> print_sheet;
  std::function<void(int32_t, int32_t)> print_overview;
  // ---- parcel, island and suspension commands (tool_panel_parcel_commands.cpp,
  // tool_panel_suspensions.cpp) ----
  // The one picked object of `layer` (its "_picked" layer), else the one
  // selected row of `list`; its `id_field`, or 0. More than one of either
  // shows error_edit/`message_key`, nothing chosen stops silently.
  int32_t OneObject(const std::string& layer, const CReportCtrl& list, const char* id_field,
                    const char* message_key);
  // The selected work-list parcels marked worked on the server, each
  // refusal told in its own box (32844, offered by no menu).
  void OnMarkParticellaLavorata();
  // The tree-unit list of the one parcel (dialog 199) or the tree units of
  // the one island (221), through the document's seams; OK empties the
  // picks of the layer.
  void OnUnarParticella();
  void OnUnarIsola();
  // The picked islands or work-list parcels (through the work area's key
  // index) selected in their lists.
  void OnFindIsolaInList();
  void OnFindParticellaInList();
  // A note on the picked (or first listed) parcel, "assegna_nota_plav".
  void OnNotaParticella();
  // The web page of the picked parcel or island of the layer list's
  // chosen layer, then every selection cleared; the picked features'
  // attributes for "shapefile".
  void OnInfoEntita();
  void OnClearSelections();
  // The base addresses of the parcel and island pages: the GIS parameter,
  // else the built-in address by the server's host; each ends with "/".
  std::string HistoryBaseAddress();
  std::string IslandBaseAddress();
  // Menu 219 at the cursor, refused while an area is locked.
  void OnSospensioneMenu();
  // A new suspension over the union of the picked soil polygons, then its
  // code (the document's SospendiParticelle).
  void OnSospendiSuoloSelezionato();
  // A suspension drawn by hand in "sospensioni" (map mode 7).
  void OnFreeDrawing();
  static void StartFreeDrawing(CToolPanel& panel);
  // The picked suspensions lifted on the server, then reloaded.
  void OnDeleteSospensione();
  // ---- the shapefile layer (tool_panel_shapefile.cpp) ----
  // One shapefile from disk as the pickable layer "shapefile" (a second
  // replaces the first), zoomed to, emptied; the attributes of its first
  // five picked features as text.
  void OnLoadShapefile();
  void OnZoomShapefile();
  void OnClearShapefile();
  // Loads the file at the path (Windows-1252); false, nothing changed, for
  // a missing, unreadable or refused one.
  bool LoadShapefile(const std::string& path);
  std::string ShapefileListing();

  CLavoraElenco* work_list_browser() const { return m_workListBrowser.get(); }
  CListaPartLavo* parcel_work_list() const { return m_parcelWorkListDlg.get(); }

  // ---- members, in declaration order ----
  platform::ui::ToolBar m_blockToolBar;
  platform::ui::ToolBar m_layerToolBar;
  platform::ui::ToolBar m_islandToolBar;
  platform::ui::ToolBar m_workParcelToolBar;
  platform::ui::ToolBar m_parcelToolBar;
  CCustomTabCtrl m_tabs;
  CReportCtrl m_blockList;
  CReportCtrl m_layerList;
  CReportCtrl m_workParcelList;
  CReportCtrl m_parcelList;
  bool m_layoutPending = false;
  // The two work-list windows, made by their commands on first use.
  std::unique_ptr<CLavoraElenco> m_workListBrowser;
  std::unique_ptr<CListaPartLavo> m_parcelWorkListDlg;
  CReportCtrl m_islandList;
  // The block-list row the last update added; -1 before any.
  int m_lastAddedRow = -1;

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  void OnSize(int32_t cx, int32_t cy) override;
  void OnKeyUp(int vk, uint32_t repeat) override;

 private:
  // Appends the row of one new entity and applies its kind's side effect.
  void AddBlockRow(entitaBase& entity, int32_t key);
  // The block toolbar along the top, as wide as the panel.
  void LayOutBars();
  // The layer-list row holding the selection mark and its layer; nullopt
  // for none.
  std::optional<std::pair<int, std::string>> SelectedLayer() const;
  void OnTabChange();
  void OnBlockListRightClick();
  // The first popup of the menu at the cursor, left-aligned, owned by the
  // main window (the choice comes back through the frame's routing).
  void PopUpMenu(int32_t menu_id);
  // Commands 33000 and 33004 of the CXF menu: taken and ignored.
  void OnCxfIgnored();
  // The selected block when a block command may act on it after the
  // editing guard; null otherwise. `load`: the command loads.
  entitaBase* GuardedBlock(bool load);
  // The block-list row whose value is the entity key; -1 for none.
  int BlockRow(int32_t key) const;
  void FillTabList(entitaBase& entity);
  void ClearTabList(entitaBase& entity);
  // The rows selected in `list` into the selection of `layer`, zoomed to.
  void ShowListed(const CReportCtrl& list, const std::string& layer);
};

}  // namespace velmo
