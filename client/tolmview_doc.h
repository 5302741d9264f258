// CTolmviewV2Doc: the main program's one document. It embeds the map control
// every view, dialog and entity works on, keeps the server sessions and the
// user's work context, the entity table, the footprint library's entry
// points and the editing state. It holds no file content: a ".tv2" file
// opens and nothing is read from it.
//
// Construction binds the footprint library "tarnooliar.dll" as the shared
// object tarnooliar.so by absolute path from the program's folder (never
// the current folder or the search path); absent, both entry points stay
// null and the program runs on. Destruction closes the main session when
// one was opened, resets the terrain viewer when the 3D view was opened,
// then frees the entities before the map control.
//
// Owned by the main frame (or a test). UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/naviga.h"
#include "client/dialogs/scegli_codici.h"
#include "client/dialogs/scheda_ril_vino.h"
#include "client/dialogs/unar_dettaglio.h"
#include "client/document/edit_tools_window.h"
#include "client/document/ortofoto_shift_points.h"
#include "client/document/ortofoto_slot.h"
#include "client/document/outside_operations.h"
#include "client/editing/edit_utility.h"
#include "client/entities/entita_area.h"
#include "client/entities/entita_base.h"
#include "client/entities/entita_particelle.h"
#include "client/plugins/plugin_table.h"
#include "client/views/map_link.h"
#include "client/views/ortofoto_loaders.h"
#include "client/views/ortofoto_only.h"
#include "core/geometry_build.h"
#include "mapctl/map_control.h"
#include "olivegrove/tarnooliar.h"
#include "platform/base/module.h"
#include "platform/ui/frame.h"

namespace velmo {

class CGISView;
class CReportCtrl;
class bin_store;
class MapHost;
class server_connection;

class CTolmviewV2Doc : public platform::ui::Document {
 public:
  // `library_folder` replaces the program's folder as the place of the
  // footprint library (tests).
  explicit CTolmviewV2Doc(const std::string& library_folder = {});
  ~CTolmviewV2Doc() override;

  // Title "Build 60"; every member, the session included, stays.
  bool OnNewDocument() override;
  // A ".tv2" file: succeeds without reading anything.
  bool OnOpenDocument(const std::string& path);

  // Closes the main session when one was opened (the server is told, the
  // buffer files go) and shows the login prompt; the session number stays.
  // Then deletes every entity.
  void CloseSession();
  // Ends the map's drawing and point-input modes (1, 5, 7, 8, 12, 16);
  // nothing in any other mode.
  void CancelDrawing();
  // ---- map ----
  // The login road builds the standing recordsets, layers, styles, filters
  // and themes on `map` with the set-up tables' functions right after a
  // successful login, before the campaign year is chosen.
  map_control map;
  map_link link{map};

  // ---- footprint library ----
  platform::module footprint_library;
  oli_get_ntt_ingombro_fn oli_get_ntt_ingombro = nullptr;
  oli_free_mem_ntt_fn oli_free_mem_ntt = nullptr;
  bool footprint_flag = false;

  // ---- session ----
  int32_t main_session = 0;  // the map control's server id; 0 = not logged in
  server_connection* main_connection = nullptr;
  int32_t raster_session = 0;
  server_connection* raster_connection = nullptr;
  int32_t client_number = 0;
  int32_t id_indirizzo = 0;

  // ---- work context ----
  std::string user_name;
  int32_t campaign_year = 0;
  int32_t work_list_id = 0;
  int32_t job_id = -1;
  std::string reference_province;  // PROV_RIF
  std::string technician_code;
  std::string field_check_date;

  // ---- entities (tolmview_doc_entities.cpp) ----
  // The factory: files a copy of the prototype (which stays the caller's)
  // under the next number and queues the number for the side panel; kind 6
  // and kinds outside 1 to 16 file nothing. The views are told in every
  // case but a null prototype.
  void NewEntita(const entitaBase* prototype);
  std::map<int32_t, std::unique_ptr<entitaBase>> entities;
  int32_t last_entity_number = 0;  // numbers are never reused
  std::deque<int32_t> new_entities;
  // The work-list consultation's filter, read by the island entities.
  int32_t filter_number = 0;
  std::string filter_text;
  // The document's own work-area entity, bound to the work list and year.
  entitaAreaLavFoglio work_area;

  // ---- CXF maps and calibration (tolmview_doc_cxf.cpp) ----
  // Each makes its group of layers (client/setup/cxf_tables.h) the first
  // time; a group whose first layer exists ("cxf_particella", "puntid") is
  // taken as complete and left as it is, contents and all. The CXF layers
  // use the login's definitions cxf_particella and cxf_foglio.
  void CreateCxfLayers();
  // True when it made the calibration point layers.
  bool CreateCalibPointLayers();

  // ---- work-list consultation ----
  // The state of its check box "Filtra vassoio utente", left in the
  // document with the filter number and text above.
  bool filter_user_tray = false;

  // ---- terrain viewer ----
  // Set when the 3D view was opened; the destructor then resets the
  // terrain viewer library, closing its windows.
  bool view_3d_opened = false;

  // ---- plug-ins (tolmview_plugins.cpp) ----
  // Builds the plug-in function table from the trusted libraries under
  // `folder` (default: the program folder's "plugins"); only the first call
  // does anything.
  void LoadPlugins();
  void LoadPlugins(const std::string& folder);
  // Opens the named connection on the main session when it is missing,
  // asking the user name and password (CLoginDialog); "" when it is usable
  // or the user cancelled, else the message to show.
  std::string OpenPluginConnection(const std::string& name);
  bool PluginConnectionExists(const std::string& name) const;
  // Runs the plug-in function of menu command `command` (32798...).
  void RunPlugin(int32_t command);
  std::vector<plugin_function> plugin_functions;
  bool plugins_loaded = false;

  // ---- login content: overlay list, decode tables, entity views ----
  // The login road's steps after the year choice, in this order, on `map`
  // and the main session (client/overlays.h, client/decode_tables.h; the
  // cache file goes to the application's work folder).
  void LoadOverlayList();
  void LoadDecodeTables();
  // The side panel's standing views, once per document: the ten fixed
  // views, then one overlay view per layer-kind record of ovr_header with
  // its layers, styles and codes (client/entity_views.cpp). Sets
  // views_created to 1; later calls do nothing.
  void CreateEntityViews();
  int32_t views_created = 0;
  // Installed by CreateEntityViews on the parcel and island views; empty
  // until the side panel sets them.
  entita_hooks side_panel_hooks;

  // ---- side panel state (client/views/tool_panel.h) ----
  // The standing entity of each kind (borrowed from `entities`), set by the
  // panel as it lists them; null until then.
  entitaBase* parcel_entity = nullptr;           // kind 3
  entitaBase* holder_entity = nullptr;           // 4
  entitaBase* soil_entity = nullptr;             // 5
  entitaBase* continuous_soil_entity = nullptr;  // 7
  entitaBase* island_entity = nullptr;           // 8
  entitaBase* suspension_entity = nullptr;       // 10
  entitaBase* plant_entity = nullptr;            // 11
  entitaBase* gps_polygon_entity = nullptr;      // 12
  entitaBase* photo_point_entity = nullptr;      // 13
  entitaBase* field_photo_entity = nullptr;      // 14
  entitaBase* vine_survey_entity = nullptr;      // 16
  // The overlays in listing order and the current one (-1: none).
  std::vector<entitaBase*> overlay_entities;
  int32_t current_overlay = -1;
  // The layer list's rows: row index to layer name.
  std::map<int32_t, std::string> layer_rows;
  // The pick layer's description (GLOBAL/lbl_Nothing when there is none).
  std::u16string current_layer_description;
  // The layer in which a window drawn in map mode 9 selects; "" off.
  std::string window_select_layer;
  // The sheet whose islands were loaded last.
  int32_t current_sheet_id = 0;
  // The key of the block-list row a click coloured as related (0: none).
  int32_t highlighted_block = 0;
  // The parcel marks the panel's next update writes into its work-list
  // parcel list and then empties: parcels sent by a save ("N"), recorded
  // as worked ("L"), suspended (with the last suspension code).
  std::set<int32_t> sent_parcels;
  std::set<int32_t> worked_parcels;
  std::set<int32_t> suspended_parcels;
  std::string last_suspension_code;

  // ---- editing state ----
  point_grid plant_grid;
  // What the next map click completes: 0 nothing, else one of kPending*.
  static constexpr int32_t kPendingTrees = 1;
  static constexpr int32_t kPendingGrid = 2;
  static constexpr int32_t kPendingScatto = 3;
  static constexpr int32_t kPendingNumberedPoint = 4;
  static constexpr int32_t kPendingVineyardSplit = 5;
  int32_t pending_action = 0;
  std::vector<int32_t> pending_tree_points;
  // The map centre when the last editing phase started; none before.
  std::optional<geo_point> edit_centre;
  // The map's current layer when the last start ran ("" none); the save
  // tells the views with it.
  std::string layer_before_edit;
  // The soil layer's fingerprint at the end of the last start
  // (take_soil_fingerprint, client/views/gis_view.h).
  uint32_t soil_fingerprint = 0;

  // ---- trees and photo shooting points (client/document/plant_photo_points.cpp) ----
  // A point of single-tree entry: with a tree group selected the selection
  // is only emptied; else a one-point record of tolmpiante, its id kept in
  // pending_tree_points.
  void AddPiantaAtPoint(double x, double y);
  // Ends single-tree entry (pending action 1; nothing otherwise): the
  // points entered become one selected multipoint record, the one-point
  // records go (ids no longer in the layer are left out), the input ends.
  void MergePianteGroups();
  // The regular plantation's points as one selected tree group.
  void AddPianteGrid();
  // Sends inserisci_scatto for the point and its direction (degrees); on
  // success the photo points are loaded again and the first one selected.
  void InsertScatto(int32_t direction, double x, double y);

  // ---- the map view and its host (client/views/gis_view.cpp) ----
  // Set by the view's first update; the view outlives every use.
  CGISView* map_view = nullptr;
  MapHost* map_host = nullptr;
  // The orthophoto year slots 1 to 4 (0 to 3 here) and the local
  // orthophoto folder, read from the user settings at the first update.
  std::array<ortofoto_slot, 4> ortofoto_slots;
  std::string ortofoto_local_folder;

  // ---- orthophoto loading and catalogues (client/document/) ----
  // Loads the slot's (0 to 3) orthophoto into "0ortofoto": from its ECW
  // folder or coverage, else from the tile grid when the server knows a
  // tile path for its id, else by id (0: the latest). Slot 0 sets the
  // reference id; a slot without folder text sets the current raster id
  // (the application's ortho_id). The caption shows the slot's
  // description as message kind 1, or 2 with message_mode. Without
  // loaders nothing is loaded, the rest is done.
  void LoadOrtofoto(int32_t slot, bool message_mode);
  // The tile path of an orthophoto from the get_tolmfotf table of the
  // login; "" without a session or for an id it does not list.
  std::string GetOrtofotoTilePath(int32_t orthophoto_id);
  // "quadri_mappe": the cadastral map sheets meeting the view.
  void LoadMappeIndex();
  // "quadri_ortofoto": the flights over the view, the server's coverages,
  // the sub-folders of the local orthophoto folder ("Locale") and the
  // folder choice ("ECW", "Seleziona una cartella").
  void LoadVoliIndex();
  // Editing refuses to start while it is negative.
  int32_t reference_orthophoto_id = -1;
  int32_t current_ortofoto_slot = 0;
  bool ecw_library_located = false;
  // The loaders of the orthophoto sources; none: nothing is loaded.
  std::unique_ptr<ortofoto_loaders> ortofoto_loader = make_ortofoto_loaders();
  // The data folder of the loads, whose slot caches of ECW tiles and of the
  // latest raster the destructor empties ("" before the first load).
  std::string ortofoto_data_folder;
  // The view's orthophoto-only display (CGISView::ToggleOrtofoto).
  ortofoto_only_state ortofoto_only;

  // ---- document utilities (client/document/) ----
  // The key released in the map view, the tool window or the main frame:
  // the map control's keys (both keyboard options switched on), then the
  // document's own (A and Z through the control; Q reloads the current
  // orthophoto slot; W the zoom menu; S, D, F on the editing tool window
  // while it exists).
  void OnShortcutKey(int32_t key);
  // Menu 216 at the cursor, owned by the main window: the choice goes to
  // the active view.
  void ShowZoomMenu();
  // The sheet's description ("<COMUNE>  -  Foglio <n>"); "" when the
  // server gives none.
  std::string DescribeFoglio(int32_t sheet_id);
  // The parcels of an island: ids and texts, in the server's order; false
  // (both lists empty) when the query failed.
  bool GetPartIloDesc(int32_t island_id, std::vector<int32_t>& ids,
                      std::vector<std::string>& texts);
  // The value of a parameter of get_gisparams as loaded at login; "" when
  // the list was never loaded or holds no such name.
  std::string GetGisParam(std::string_view name);
  // The rows of ilo_azienda into the list (null: the side panel's island
  // list), each row's data its record id; ilo_azienda becomes current.
  void FillIsoleList(CReportCtrl* list);
  // Makes the entity current: the cadastral map goes, the entity's layer
  // is emptied, loaded and zoomed to.
  void SetCurrentEntita(entitaBase& entity);
  // Empties the selection of every pickable layer, then repaints.
  void ClearPicked();
  // Tells every view, the hint kept in update_hint.
  void NotifyViews(std::string_view hint);
  // Hands an http or https address to the desktop's browser through the
  // web page window, made over `parent` at the first call and kept ("&x=x"
  // on its first page); any other address (the server gives them) is
  // refused with a warning box.
  void ShowWebPage(platform::ui::Wnd* parent, std::string_view address);
  std::unique_ptr<CNaviga> web_page;
  // The edit palette: made, shown and placed at (10, 80) the first time,
  // only shown after.
  void ShowEditUtility();
  // The soil view's modifications split into single polygons, small ones
  // merged, what lies outside the edit limit removed.
  void DecomposeLayer();

  // The editing tool window while editing is active, else null.
  std::unique_ptr<edit_tools_window> edit_tools;
  std::unique_ptr<CEditUtility> edit_utility;
  // The hint of the last NotifyViews: the layer the side panel's next
  // update makes the pick layer ("" none).
  std::string update_hint;
  int32_t current_entity_id = 0;
  // The side panel's island list, when the panel has one.
  CReportCtrl* island_list = nullptr;

  // ---- editing phase: area lock, start checks, cancel (client/document/) ----
  // The lock id the server granted; 0 outside an editing phase.
  int32_t edit_lock_id = 0;
  // The entity numbers loaded into the edit layers in this phase.
  std::set<int32_t> entities_loaded_for_edit;
  // The side panel, recorded by the panel; owner of the lock's box and of
  // the clipboard copy (null: none).
  platform::ui::Wnd* side_panel = nullptr;
  // needed_lock becomes the selected islands (ilo_azienda_picked) as their
  // boxes grown by 1.1 about their centres, united, one record per part.
  void BuildLockArea();
  // Asks rectangle_lock for needed_lock's extent, or the view when it is
  // empty. A grant ("LOCKED_OK" with a positive id after "ID:") stores the
  // id, limits editing to the current view and empties
  // entities_loaded_for_edit: true. A refusal ("ALREADY_LOCKED") shows
  // area_in_lock with the holder, date and id, the id also on the
  // clipboard; any other reply, a server error or no reply a "Lock error"
  // box with its text: false, lock id 0. With a lock held: false, nothing
  // sent.
  bool LockEditArea();
  // The entity of that number loaded into the edit layers once per phase:
  // soil with the islands' work date as parameter (reset afterwards), its
  // ids indexed, what lies outside the edit limit set aside, parcels set
  // aside where islands do not cover them (when ilo_azienda has records),
  // overlays where parcels do not. A failed load shows load_layer and is
  // tried again next time. False for a failure or an unknown number.
  bool CheckLayerLoaded(int32_t entity_number);
  // The working date of the first island of ilo_azienda (data_lav_isola);
  // "" without islands, work list or answer.
  std::string GetDataLavIsola();
  // The parcels of tolmpart that the work list does not hold move to
  // tolmpart_ext; their number, -1 (nothing moved) when the service
  // failed. Sets *survey_required when a listed parcel has moti_rich 2.
  int32_t CheckParticelleInElenco(bool* survey_required);
  // Soil polygons and plant groups whose id_particella no parcel of
  // tolmpart has are removed.
  void DropOrphanSuoloPiante();
  // Sends cancella_editing_parcels for the phase's lock; without a server
  // error the edit limit goes off and the lock id to 0 (each error is
  // shown in a box). True when no phase was open or it ended; false when
  // the lock stays.
  bool CancelEditing();
  // The same when the side panel is destroyed, the outcome ignored.
  void CancelEditingOnClose();

  // ---- editing phase: preparation, validation and save (client/document/) ----
  // Preparation (presave.cpp), in the save command's order. The parcels the
  // save may touch: with islands in ilo_azienda those get_particelle_isole
  // gives for them (false when it failed), else those of tolmpart.
  bool CollectEditedParticelle();
  // The parcels of the islands into `parcels` and `islands_of` (parcel ->
  // its first island in the reply); false when the request was not sent or
  // failed.
  bool GetParticelleIsole(const std::vector<int32_t>& islands, std::set<int32_t>& parcels,
                          std::map<int32_t, int32_t>& islands_of);
  // The overlays divided (DivideOverlays), then soil and plant groups
  // divided by the parcels of tolmpart, each piece taking its parcel's
  // values; false, soil and plants left alone, when the overlays failed.
  bool DivideSuoloPiante();
  // Each overlay layer divided by the islands (its pieces keep their pkid),
  // fresh keys for what the save re-sends (AssignOverlayPkid), then its
  // "_part" layer rebuilt from it and divided by the parcels; false, no
  // "_part" layer rebuilt, when a key request failed.
  bool DivideOverlays();
  // One get_ovr_seq request per overlay layer for the records the save
  // re-sends: those of a loaded polygon whose every piece lies inside the
  // edit window (and new ones inside it); each takes a fresh pkid, and the
  // pkid it was loaded with is remembered for the closing list. False when
  // any request failed; the others are still made.
  bool AssignOverlayPkid();
  // Soil and plants of parcels outside edit_parcels, overlay records of no
  // island and overlay pieces outside edit_parcels are removed.
  void PruneOutsideParticelle();
  // The drawn or changed soil polygons and plant groups that meet no parcel
  // of tolmpart the save may touch (edit_parcels when islands gave it): the
  // division and the pruning would drop them whole. Their count.
  int32_t drawn_outside_particelle();
  // parcels_to_save becomes every id_particella of tolmpart, tolmsuolo and
  // tolmpiante; parcel_dates is emptied.
  void CollectSaveParticelle();
  // One check of the edits (validation.cpp): 0 crop codes, 1 soil area of
  // each parcel within 5.0 of its own, 2 no code 655 or 666 on coupled
  // islands, 3 overlay codes; true when nothing offends, the offenders left
  // selected in tolmsuolo_picked, tolmpart_picked, tolmpiante_picked or the
  // overlay's selection.
  bool ValidateEdits(int32_t selector);
  // The save (save_editing.cpp): true without a lock (nothing sent) or when
  // save_editing_parcels came back without a server error; then the lock
  // is forgotten, the edit limit lifted and lavora_particella_lav sent for
  // the saved parcels. False with the lock, the edit limit and the layers
  // kept, every error shown by the map control.
  bool SaveEditing();
  // The server's clock (che_ore_sono) as 14 digits; "" on any failure.
  std::string GetServerTime();
  // Lists 1 and 2 of the save: two empty lists.
  void WriteParcelSaveLists(bin_store& store);
  // Lists 3 and 4 (soil closing and new soil, prog_poligono renumbered by
  // parcel first) and 5 and 6 (plant closing and plant groups, numbered 1,
  // 2, ... per parcel) of the save (save_lists.cpp).
  void PutSuoloSaveRecords(bin_store& store);
  void PutPianteSaveRecords(bin_store& store);
  // Lists 7 to 10 of the save (overlay_save.cpp): closed overlay polygons
  // (deleted since loading, and the loaded key of each re-sent one, once
  // each), the re-sent polygons, the parcels under their pieces and the
  // pieces (salvami set to 1); dates P and D.
  void WriteOverlaySaveLists(const std::string& closing_date, bin_store& store,
                             const std::string& save_date);
  // The eight values of the work context of `parcel` (mark_worked.cpp):
  // null, user, technician and check date (null unless both are set), the
  // caller's text and today's date (null for an empty text), parcel, work
  // list.
  void AddLavorazioneParams(bin_store& store, int32_t parcel, std::string_view text);
  // Checks that the parcel's soil covers it (1 no parcel, 2 no soil, 3 soil
  // short of the parcel, 4 soil overlapping, 5 parcel not covered; by more
  // than 2.0 each) and then sends lavora_particella_lav: 0.
  int32_t MarkParticellaLavorata(int32_t parcel);

  std::set<int32_t> edit_parcels;
  std::map<int32_t, int32_t> parcel_islands;
  std::set<int32_t> parcels_to_save;
  std::map<int32_t, std::string> parcel_dates;
  // A successful save fills sent_parcels and worked_parcels (above). A
  // failed one whose reply wait ran out sets save_may_be_stored: the server
  // had the request and may have stored it (a retry is refused then), so
  // the user is told so, never that it was not saved.
  bool save_may_be_stored = false;
  // The save also reports overlay_entities, reference_orthophoto_id and the
  // application's ortho_id (the slot last loaded without a folder text).
  // The pkid each fresh overlay key replaced, as loaded, per overlay layer;
  // it belongs to the phase of `lock_id` and is forgotten in another.
  struct overlay_key_origins {
    int32_t lock_id = 0;
    std::map<std::string, std::map<int32_t, int32_t>, std::less<>> by_layer;
  } overlay_keys;
  // ---- tree-unit dialogs and the code picker (client/document/unar_document.cpp) ----
  // What the tree-unit detail dialog reads of the document: the map, the
  // message catalogue, whether an editing phase holds its area lock, the
  // campaign year and the field survey's technician.
  unar_detail_context UnarDetailContext();
  // What the vineyard survey card and its browser read of the document
  // (client/views/rilievi_commands.cpp): map, main server, catalogue, the
  // field survey's date and technician, the editing-area lock.
  rilievo_context RilievoContext();
  // The code picker of the editing phase: made hidden over `parent` (the
  // editing tool window) for the current work at the first call, kept
  // after; each call reloads its lists when they were not loaded yet, sets
  // the callback, then shows and raises it.
  CScegliCodici& ShowCodePicker(platform::ui::Wnd* parent, chosen_code_callback fn, void* user);
  // Destroys the picker (editing saved or cancelled); the next choice of a
  // code makes a new one. The document's end destroys it too.
  void ReleaseCodePicker();
  std::unique_ptr<CScegliCodici> code_picker;
  // ---- the tree-unit save (client/document/rebuild_unar.cpp) ----
  // Appends the three lists of inserisci_unar to `store` (marked): the
  // closing date C, the user and the parcel; one item per record of layer
  // tolmunar, valid from S; the parcel. Sends nothing, changes no layer.
  static void RebuildUnar(const std::string& closing_date, bin_store& store, CTolmviewV2Doc& doc,
                          const std::string& start_date, int32_t parcel);
  // The tree-unit list's save for `parcel`: nothing while the editing tool
  // window is open or without a server time; S is the parcel's data_inizio
  // of get_data_inizio_unar (asked only when the gis connection lists it)
  // when not null, else the server time, C one
  // second before; then inserisci_unar. True when it came back without a
  // server error.
  bool SaveUnars(int32_t parcel);
  // The tree-unit list (dialog 199) for a parcel and one of its soil
  // polygons (0: all its units), modal; true when it ended with OK. Bound
  // by the dialog's own code; while empty the commands open nothing.
  std::function<bool(int32_t parcel, int32_t soil_polygon)> show_unars;
  // The tree units over the parcels of island `id_ilo` (dialog 221),
  // modal; true when it ended with OK. Bound like show_unars.
  std::function<bool(int32_t id_ilo)> show_unar_isola;
  // ---- suspensions, vineyard splitting, map completions (client/document/) ----
  // After a new polygon `suspension_id` of sospensioni: the code among
  // cod_sospensione (outside.choose_code, owned by `parent`), for "G" a note
  // (CNota), then sospendi_particella_usr_lav for the parcels of tolmpart
  // under it. Only a reply without server errors records the parcels and
  // the code; a cancelled code or note, a server error or a request that
  // could not be sent take the polygon off again.
  void SospendiParticelle(int32_t suspension_id, platform::ui::Wnd* parent);
  // cancella_sospensione_particella_lav for the suspension record and the
  // parcels under it; nothing for an id sospensioni does not hold.
  void DeleteSospensione(int32_t suspension_id);
  // After "Vuoi salvare il risultato della scomposizione?" is answered Yes:
  // the soil of svc:gis:suolo_da_scomporre split along ll_misura grown by
  // half the row spacing (at most 3 m) into code 418 inside and 417 outside,
  // sent with scomposizione_vigneti; after success the parcel is recorded as
  // worked. The soil is reloaded whenever the split was sent.
  void ScomponiVigneti();
  // The orthophoto adjustment dialog while it exists (borrowed), else null.
  ortofoto_shift_points* delta_foto = nullptr;
  outside_operations outside;

  // ---- login road (client/tolmview_login.cpp) ----
  // File/Login: Connect, then the user's address id, the campaign year, the
  // year's content, the work list (its province saved to the registry at
  // once) and the job. A cancelled year or work list shows one "Login error"
  // box and ends the road; what was done stays. A refused login is told in
  // one box of the login library. A main server that stops answering ends
  // the road after that step with one box naming it; nothing more is sent
  // to it meanwhile. One that forgot the login on the way gets a fresh one.
  void Login();
  // Logs in: the login dialog, the main connection ("gis"), the standing
  // layers, then the raster connection ("gis_r") with the same credentials,
  // and the client registration, once per run. With a main session open it
  // first asks the server for it again: kept, nothing more happens; forgotten
  // or refused, the logins are dropped and made afresh on the same sessions;
  // no answer, one box tells and the result is false. True when a main
  // session is open afterwards.
  bool Connect();
  // The user's address id from the server; 0 when there is none.
  int32_t GetIdIndirizzo();
  // Tells the server a field check starts (technician and date); false when
  // it did not record one.
  bool SetRilievoCampo();
  // The technician and the date of a field check, then SetRilievoCampo;
  // both are cleared when it fails, nothing changes on a cancel.
  void StartRilievoCampo();
};

// List 12 of the save: per parcel of tolmpart, its id, the current raster
// id and the orthophoto's shift (0, 0 unless a raster id is current).
void PutOrtofotoShiftList(bin_store& store, CTolmviewV2Doc& doc);

// The number under which the document's entity table holds `entity` (the
// side panel's key when it listed it); 0 for null or an entity it does not
// hold.
int32_t entity_number_of(const CTolmviewV2Doc& doc, const entitaBase* entity);

// The message for a refused plug-in connection by the map control's answer
// (0 ends with the answer's code); "" for success and unknown answers.
std::string plugin_connection_message(int32_t answer);

}  // namespace velmo
