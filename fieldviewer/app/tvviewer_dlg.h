// CTvViewerDlg: the field viewer's main window, modal dialog 102
// "TolmviewV2 LT". It embeds the map control in a map host window between
// two vertical toolbars (138 left, 144 right, 2 pixels from the map on
// each side) under menu 129, with the about box on the window menu; it
// defines the sheet's layers in the map (the local layer catalogue), reads
// the decode tables of the local database folder, and turns commands and
// the map control's reports into work on the open sheet.
//
// Multi-step map work is bracketed by the sheet workspace's busy kind (0
// idle; a command that finds it set does nothing and says nothing) and the
// dialog's interaction mode (which interaction the map's reports belong
// to). The reports are dispatched by decide_point_entered and the other
// rules below; what they lead to is a map_action, carried out by the
// handler bound to it (the commands of the editing, plant, photo, GPS and
// measure work bind theirs; an action nobody bound does nothing).
//
// The workspace, the user settings and the instance slot are the
// application's and outlive the dialog; the dialog owns the map control,
// its host window, the toolbars and the secondary dialogs. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/raster/raster_mosaic.h"
#include "client/views/map_host.h"
#include "client/views/map_link.h"
#include "fieldviewer/app/gps_dialogs.h"
#include "fieldviewer/app/variety_choice.h"
#include "fieldviewer/pipes/pipe_channels.h"
#include "fieldviewer/sheet/input_co_fo_dlg.h"
#include "fieldviewer/sheet/sheet_workspace.h"
#include "mapctl/map_control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"

namespace velmo {

class settings_store;
class single_instance;

// The map host of the field viewer: the wheel zooms about the pointer, a
// notch in (towards the screen) halves the map units per pixel and a notch
// out doubles them, the map point under the pointer staying under it.
class TvMapHost : public MapHost {
 public:
  map_control* map = nullptr;

 protected:
  bool OnMouseWheel(uint32_t flags, int16_t delta, platform::ui::Point p) override;
};

// Interaction modes of the main dialog.
enum : int32_t {
  kInteractNone = 0,
  kInteractPlantDots = 1,
  kInteractPhotoPoint = 3,
  kInteractSoilDraw = 12,
  kInteractSoilCut = 13,
  kInteractPlantErase = 14,
  kInteractCondizDraw = 15,
  kInteractRefPoint = 16,
  kInteractMeasure = 17,
};

// Busy kinds of the sheet workspace.
enum : int32_t {
  kBusyIdle = 0,
  kBusySoilDraw = 1,
  kBusySoilCut = 2,
  kBusyPlants = 3,
  kBusyPlantErase = 4,
  kBusyPhotoPoint = 5,
  kBusyCondizDraw = 6,
  kBusyGpsContinuous = 7,
  kBusyGpsPoints = 8,
  kBusyRefPoint = 9,
};

// What a report of the map control leads to.
enum class map_action : int32_t {
  none,
  add_plant_point,      // a left click while dotting plants
  finish_plant_points,  // the right click that ends the dotting
  complete_soil,        // the soil polygon just drawn
  complete_condiz,      // the conditionality polygon just drawn
  add_photo_point,      // the segment of a shooting point and its direction
  erase_plants,         // the polygon drawn in "cancella_piante"
  show_measure,         // the polygon drawn in "ll_misura"
  show_parcel_record,   // a parcel or soil record picked for dialog 148
  count,
};

// The report that led to an action: the layer and record, or the point or
// segment (map units).
struct map_report {
  std::string layer;
  int32_t id = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The right button's rule for an interaction mode (the left button only
// adds a plant point while dotting): what clears and what follows.
struct point_rule {
  map_action action = map_action::none;
  bool clear_message = false;  // the map's prompt (kind 0)
  bool previous_mode = false;  // the map back to its previous mode
  bool end_busy = false;       // busy kind back to 0
};
point_rule decide_point_entered(int32_t interaction, int32_t button);
// The right-clicked record's action by layer ("cancella_piante",
// "ll_misura"); none without an id.
map_action decide_right_click(std::string_view layer, int32_t id);

// The tooltip of a command: its string-table text, the part after the
// first line break when there is one, at most 80 characters.
std::u16string tvviewer_tooltip(int32_t id);

// The shell's folder chooser "Seleziona percorso cartella locale...": the
// folder chosen (Windows-1252), "" when cancelled. The process's current
// folder stays as it was.
std::string choose_local_folder();
// The photo folder "scatti" of the local database folder, made when
// missing; nothing without a folder (no "/scatti" at the root).
void make_photo_folder(const std::string& db_folder);

// The caption with a sheet open.
std::string tvviewer_caption(std::string_view municipality, int32_t sheet);

// The direction of a shot from window point (x1, y1) to (x2, y2), window y
// growing downwards: +90 towards the top, 0 towards the right (degrees, by
// the constant 3.141592).
double shot_rotation(double x1, double y1, double x2, double y2);
// The photo file of a shooting point in the local database folder.
std::string photo_file_name(const std::string& db_folder, int32_t parcel, int32_t shot);
// The counting extent from the widened corners P1 (upper left) and P2
// (lower right), each number with round-trip precision.
std::string counting_extent_text(double x1, double y1, double x2, double y2);
// The options of the tree-crown counting.
std::string counting_options_text();
// The measure box's text for a polygon's area and perimeter.
std::u16string measure_text(double area, double perimeter);

class CTvViewerDlg : public platform::ui::Dialog {
 public:
  CTvViewerDlg(sheet_workspace& ws, settings_store& user_settings,
               single_instance* instance_slot = nullptr, platform::ui::Wnd* parent = nullptr);
  ~CTvViewerDlg() override;

  // The handler of an action (an empty one unbinds it).
  void bind_map_action(map_action a, std::function<void(const map_report&)> handler);

  map_control m_map;
  map_link m_link{m_map};
  TvMapHost m_host;
  platform::ui::ToolBar m_wndToolBarLeft, m_wndToolBarRight;
  std::string m_comune;  // the open sheet's municipality and number
  int32_t m_foglio = 0;
  int32_t m_nInteraction = kInteractNone;
  int32_t m_nCodVarieta = 0;
  std::string m_strCodCondiz;
  InputCoFoDlg m_dlgInputCoFo;
  // The parcel-information dialog (148), once made; picks on parcels and
  // soil fill it while it is shown.
  std::unique_ptr<platform::ui::Dialog> m_pInfoPart;

  // GPS work (gps_capture.cpp): the GPS dialog, made by "Attiva GPS" and
  // kept; the point and polygon dialogs of one survey; the vertices of the
  // polygon being walked (national grid); the reference point correcting
  // it (record id, 0 none).
  std::unique_ptr<CGpsDialog> m_pGps;
  std::unique_ptr<CGpsPointDlg> m_pGpsPoint;
  std::unique_ptr<CGpsPolyDlg> m_pGpsPoly;
  std::vector<geo_point> m_GpsPositions;
  int32_t m_nRefPointId = 0;
  // The variety choice dialog (135), asked before a GPS polygon: its result,
  // with the code chosen in `code` after IDOK. The editing commands install
  // it; while none is, the current variety code stands as chosen.
  std::function<int(int32_t& code)> m_runVarietyChoice;
  // The pipe channels "sv_tv2" and "tv2_sv", opened at set-up.
  pipe_channels m_pipes;
  // The variety choice dialog (135) over this map (m_runVarietyChoice runs
  // it); the ids of the one-point records dotted so far, in click order.
  dlgLavorazioni m_dlgLavorazioni{&m_map, this};
  std::vector<int32_t> m_PlantPoints;
  // The orthophoto years' raster readers, filled on first display; whether
  // the raster formats have been bound. The work folder holds the
  // orthophoto caches ("" none).
  std::array<CRasterMosaic, 4> m_OrtoReaders;
  bool m_bEcwLoaded = false;
  std::string m_strWorkFolder;

  // Soil and conditionality (soil_editing.cpp).
  void OnSuoloDisegna(int32_t id);
  void OnSuoloCancella();
  void OnSuoloTaglia();
  void OnSuoloImporta();
  void OnSuoloDaPiante();
  void OnSuoloUnisci();
  void OnSuoloCodiceVarieta();
  void OnCondizDisegna();
  void OnCondizCancella();

  // Plants (plant_editing.cpp).
  void OnPiantePuntinatura();
  void OnPianteCancella();
  void OnPianteCancellaPoligono();
  void OnPianteDaOrtofoto();
  void OnPianteUnisci();
  void OnPianteDividi();
  void OnPianteImpianto();

  // Shooting points (photo_points.cpp).
  void OnScattoDaMappa();
  void OnScattoDaGps();
  void OnScattoAssociaSelezionato();
  void OnScattoAssociaUltimo();
  void OnScattoCancella();

  // Display (display_commands.cpp).
  void OnEtichetta(int32_t id);
  void OnImpostaAnnualita(int32_t id);
  void OnVisualizzaOrtofoto(int32_t id);
  void OnPulisciSelezione();
  void OnMisura();
  // The zoom menu: a window dragged on the map (the map's zoom-window
  // mode), the selections of the pickable layers, the view before, the
  // whole sheet. The zoom panel over the map does the same but the
  // selection.
  void OnZoom(int32_t id);

  // Commands of the sheet and its parcels.
  void OnApriFoglio();
  void OnSalvaFoglio();
  void OnDbLocale();
  void OnFlagLavorazione();
  void OnInfoParticella();
  void OnUnarParticella();
  void OnEsci();

  // GPS commands.
  void OnAttivaGps();
  void OnCentraGps();
  void OnGpsPuntoRiferimento();
  void OnGpsPoligono(int32_t id);
  void OnVediPoligoni(int32_t id);
  void OnPosizionaRiferimento();
  // The fix taken last (its sequence number), 0 before any.
  uint64_t last_gps_fix() const { return m_nLastGpsFix; }

  // Makes the layer current for the commands; a described, pickable one
  // becomes what a click on the map picks from, as the layer list's row
  // chosen would make it.
  void choose_layer(std::string_view name);

  // The map control's reports (also the host callbacks' targets).
  void OnPointEntered(int32_t button, double x, double y);
  void OnRightClick(const std::string& layer, int32_t id);
  void OnObjectPicked(const std::string& layer);
  void OnSegmentDrawn(double x1, double y1, double x2, double y2);
  void OnRecordsSelected(map_layer* selection, int32_t id);

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void OnSize(int32_t cx, int32_t cy) override;
  void OnSysCommand(uint32_t id, int64_t l) override;

 private:
  int64_t OnActivateInstance(uint64_t, int64_t);
  // Each fix (kGpsFixMessage from the GPS dialog).
  int64_t OnGpsFix(uint64_t, int64_t);
  // The receiver silent or gone (kGpsLinkMessage): the surveys wait, a
  // port gone is said in the message bar.
  int64_t OnGpsLink(uint64_t, int64_t);
  void show_gps_point(double x, double y);
  void show_gps_point_dialog();
  void append_gps_position(double x, double y);
  void record_reference_point(const gps_sums& average, int32_t count);
  void finish_gps_polygon();
  void finish_gps_walk();
  void abandon_gps_survey();
  // True, with the reason in the message bar, while another work is under way.
  bool refuse_while_busy();
  // Why a command cannot run: in a box (a selection missing) or in the
  // message bar (the GPS, the map).
  void tell(const char16_t* text);
  void tell_in_bar(const std::string& text);
  // True, saying so in the message bar, while there is no GPS dialog.
  bool refuse_without_gps();
  void run(map_action a, const map_report& r) const;
  // The editing work's handlers of the map's reports, bound at set-up.
  void bind_editing_actions();
  // The variety choice; on IDOK its code is the current one.
  bool choose_variety();
  void complete_soil();
  void complete_condiz();
  void give_null_code(map_layer& layer, std::string_view column, bool text_code);
  void divide_by_parcels(std::string_view layer);
  void finish_plant_points();
  void delete_picked_plants();
  void erase_plants();
  void add_photo_point(double x1, double y1, double x2, double y2);
  void attach_photo();
  void show_measure(int32_t id);
  void install_host_callbacks();
  // The decode files of the folder that could not be read.
  std::vector<std::string> load_decode_tables();

  sheet_workspace& ws_;
  settings_store& settings_;
  single_instance* instance_slot_;
  uint64_t m_nLastGpsFix = 0;
  // The drawn layer's last record id when a soil or conditionality drawing
  // began: only records above it are new.
  uint32_t m_nDrawFrom = 0;
  std::array<std::function<void(const map_report&)>, size_t(map_action::count)> actions_;
};

}  // namespace velmo
