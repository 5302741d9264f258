// CGISView: the map view, the right pane of the main frame. Its own toolbar
// (151) runs along its top and the map host fills the rest, showing the
// document's map control. The first update binds the host to the control,
// installs the control's five interaction callbacks, has the document look
// for plug-ins (the main frame names their menu items when
// WM_PLUGINS_LOADED arrives) and reads the orthophoto slots from the user
// settings (section BACKGROUND).
//
// Its command table holds the zooms, the search menu and parcel search,
// the plug-in commands, the themes, labels and fillings, the zoom presets,
// the drawing commands that reach the editing tool window, and the key
// releases (the document's shortcut keys).
//
// Owned by the main frame. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "client/views/map_host.h"
#include "platform/ui/frame.h"

namespace velmo {

class CDeltaFoto;
class CTolmviewV2Doc;
class map_control;

// The soil layer's fingerprint: the ELF hash of, per record of tolmsuolo in
// record order, its cod_varieta and the whole part of its area written as
// a stream writes a double ("C" locale, six significant digits).
uint32_t take_soil_fingerprint(map_control& map);
// A line of the parcels with tree units: "<comune> - Foglio: <f> -
// Particella: <p>", with "/<sub>" unless sub is empty or one blank.
std::string part_con_unar_label(const std::string& comune, const std::string& foglio,
                                const std::string& particella, const std::string& sub);

// Registers the view's toolbar, images, strings, menus 203 and 216, the
// map cursor and the edit palette's dialog; again replaces them.
void register_gis_view_resources();

// The tooltip of a toolbar button from its string resource: the text after
// the first line break when there is one past the first character, else
// the whole text; at most 80 characters.
std::u16string OnToolTipText(int32_t command_id);

class CGISView : public platform::ui::View {
 public:
  CGISView();
  ~CGISView() override;

  CTolmviewV2Doc* document() const;
  MapHost* host() { return &map_host_; }
  platform::ui::ToolBar* toolbar() { return toolbar_.get(); }

  void OnInitialUpdate() override;
  // The host below the toolbar, across the toolbar's width.
  void PlaceMapHost();

  // File/Login (32771): the document's login road, then, unless the job
  // chosen is 0, the island theme "isola_lavorata" and the island labels
  // by TIPO_ISOLA.
  void OnLogin();

  // ---- the editing road (gis_view_editing.cpp) ----
  // Commands 32810 and 32989.
  void OnEditStart();
  // The whole start: the tool window, the lock, the start checks, the soil
  // made clean and its fingerprint taken; nothing before the first login.
  void StartEditing();
  // The lock (islands kept and area built when no phase is open) and the
  // tool windows shown; true while a phase is open.
  bool EnterEditing();
  // Command 32813: preparation, validation, the two questions, the save,
  // then the tool windows go and the parcels with tree units are listed.
  // A refusal keeps the phase, its windows and edits.
  void OnEditSave();
  // Command 32833: the server ends the phase, the modified layers are
  // loaded again and the tool windows go.
  void OnEditCancel();
  // The saved parcels with tree units (part_con_unar), listed in dialog
  // 230 when the server names one.
  void CheckParticelleConUnar();
  // Plug-in commands 32798-32802: the document runs the function.
  void OnPlugin(int32_t command);

  void OnZoomIn();
  void OnZoomOut();
  void OnZoomPrecedente();
  // Centres on the map centre of the last editing start; nothing before one.
  void OnZoomUltimoEditing();
  void OnZoomIsole();
  void OnZoomLimiteFoglio();
  void OnZoomScala1500();
  // Menu 203 at the cursor.
  void OnCercaOggetto();
  // Dialog 204, then FindParticellaById with the text typed.
  void OnCercaParticellaId();
  // Nothing for a text that is not a whole number; "Nessun risultato" for
  // a parcel the server does not know; else centres the map on it, reloads
  // the parcels when the server was asked and selects it.
  void FindParticellaById(const std::u16string& text);
  // Menu 203's "Particella lista": a sheet chosen in dialog 150, its
  // parcels listed in "tmp_lista" for the look-up, where a double click
  // loads and shows one; the list goes when the look-up closes.
  void OnCercaParticellaLista();

  void OnTemaTipoIsola();
  void OnTemaTipoLavorazione();
  void OnTemaIsoleLavorate();
  void OnNessunTemaIsole();
  void OnTemaSuoloTemporale();
  void OnNessunTemaSuolo();
  void OnEtichettaTipoIsola();
  void OnEtichettaTipoLavorazione();
  void OnEtichettaControllo();
  void OnNessunaEtichettaIsole();
  void OnEtichettaCodVarieta();
  void OnNessunaEtichettaSuolo();
  void OnEtichettaParticella();
  void OnNessunaEtichettaParticelle();
  void OnAccendiCampiture();
  void OnSpegniCampiture();
  // Through the editing tool window; nothing without one.
  void OnPoligonoDaLineaStart();
  void OnPoligonoDaLineaStop();
  void OnRisolviSovrapposizioniSuolo();
  // The last point of the drawing in progress goes; the map redraws.
  void OnAnnullaUltimoVertice();
  // Menu 233's vineyard survey commands (client/views/rilievi_commands.h).
  void OnGeneraUnarVino();
  void OnCancellaUnarVino();
  void OnRilievoDaPoligonoGps();
  // Between the document's map with all its layers and the orthophoto alone
  // (client/views/ortofoto_only.h).
  void ToggleOrtofoto();
  // Command 32927 (gis_view_multifoto.cpp): per slot with an orthophoto (a
  // raster id above 0 or a folder text) that slot loaded in the capture
  // mode and the map's layers saved as "screen" + slot + ".jpg" in the
  // program's data folder; the other slots' snapshots deleted. Then the
  // slot shown before is loaded again and dialog 212 opens on the folder.
  void OnMultiFinestraOrtofoto();

  // ---- orthophoto and map-sheet commands (gis_view_ortofoto.cpp) ----
  // The year of slot 0 to 3 from "quadri_ortofoto" (the document's code
  // look-up): a flight by its number, a coverage or local folder by its
  // text, or an ECW folder chosen here with a note as its description; the
  // slot's shift goes back to 0, its BACKGROUND keys are written and the
  // slot is loaded. A cancelled look-up changes nothing.
  void ImpostaAnnualita(int32_t slot);
  void OnImpostaAnnualita1();
  void OnImpostaAnnualita2();
  void OnImpostaAnnualita3();
  void OnImpostaAnnualita4();
  // Toolbar 151's slot buttons: the document loads slot 0 to 3 as it
  // stands (its year, folder and shift).
  void OnVisualizzaOrtofoto1();
  void OnVisualizzaOrtofoto2();
  void OnVisualizzaOrtofoto3();
  void OnVisualizzaOrtofoto4();
  // The local orthophoto folder (orto_local); a cancel stores "".
  void OnImpostaPercorsoLocale();
  // The folder chooser "Seleziona percorso cartella locale..." as an
  // absolute path in the code page; "" when cancelled. The current folder
  // stays as it is.
  std::string ScegliCartellaLocale();
  // Dialog 209, made once and kept, pointed at the slot last shown.
  void OnDeltaOrtofoto();
  CDeltaFoto* delta_foto_dialog() const { return delta_foto_.get(); }
  // A scanned sheet of "quadri_mappe" fetched from "storage:mappe" as
  // "mappa.tif" and "mappa.tfw" in the program's data folder and shown in
  // "1mappa"; a failed or empty reply ends the command.
  void OnCaricaMappa();
  void OnZoomFinestra();
  // The orthophoto caption tells to press Q while the view leaves the
  // loaded mosaic (gis_view_ortofoto.cpp).
  void NoteOrtofotoOutOfView();
  void OnZoomPredefiniti();
  // A polygon drawn on "ll_misura"; twice does not stack a second mode.
  void OnMisura();

  // ---- map prints (gis_view_prints.cpp) ----
  // The JPEG prints of the work list into <data>/controlli_v2/DD-MM-YYYY/,
  // drawn off screen at width x height pixels: the current sheet with its
  // islands, parcels and the orthophoto of slot 0, appended to "gis_qu";
  // then the overview of the sheets of "gis_qu" over "gis_comu", which
  // empties "gis_qu". Nothing is reported; the document's map keeps its view.
  void StampaFoglio(int width, int height);
  void StampaQuadroUnione(int width, int height);
  // Command 33015: the desktop opens <data>/controlli_v2/.
  void OnApriCartellaStampe();

  // ---- the map's interaction callbacks (gis_view_callbacks.cpp) ----
  // Installed at the first update with the view as user data; each calls
  // the handler of the same name.
  static void WindowSelectedCallback(void* view, double x1, double y1, double x2, double y2);
  static void SegmentDrawnCallback(void* view, double x1, double y1, double x2, double y2);
  static void RightClickCallback(void* view, std::string layer, int32_t id);
  static void ObjectPickedCallback(void* view, std::string layer);
  static void PointEnteredCallback(void* view, int32_t kind, double x, double y);
  // A window drawn in mode 9 adds what lies in it to the selection of
  // window_select_layer (nothing while that is empty).
  void OnWindowSelected(double x1, double y1, double x2, double y2);
  // With pending action 3, a photo shooting point at the segment's start
  // looking along it (degrees of the on-screen direction, map orientation);
  // then the parcels are reloaded.
  void OnSegmentDrawn(double x1, double y1, double x2, double y2);
  // A drawing closed with the right button on the layer (id 0: nothing):
  // a soil polygon gets code 0, the next prog_poligono and the selection;
  // a parcel loses what overlaps the parcels kept out of editing; a
  // suspension area asks its code; a measure polygon shows its area and
  // perimeter or, with pending action 5, splits the vineyard; an area on
  // cancella_piante deletes the selected trees inside it; a survey outline
  // opens its card. Other layers are ignored.
  void OnRightClick(const std::string& layer, int32_t id);
  // While editing, a pick or cut on tolmpart splits multi-part parcels; only
  // the first part of each keeps the parcel's identity.
  void OnObjectPicked(const std::string& layer);
  // A point for the orthophoto's two-point shift goes there and no
  // further. Otherwise, while editing: trees, the grid origin, the end of a
  // drawing; outside editing: the end of a drawing (measures cleared) and
  // numbered points on "puntid".
  void OnPointEntered(int32_t kind, double x, double y);

  // ---- photo shooting points and field photos (gis_view_photos.cpp) ----
  // Menu 220: a shooting point drawn as a segment (pending action 3, mode
  // 14); the first selected point deleted; a JPEG file attached to the one
  // selected point and parcel.
  void OnAggiungiScatto();
  void OnCancellaScatto();
  void OnAssociaFotoScatto();
  // Menu 222: the first selected photo fetched into the photos folder and
  // handed to the desktop's viewer, or deleted.
  void OnVisualizzaFotoCampo();
  void OnCancellaFotoCampo();

  // ---- vineyard survey commands (gis_view_surveys.cpp) ----
  // Menu 233: a survey outline drawn on rili_sche_vino; the card of the
  // one selected survey; while editing, soil of code 410 from the selected
  // surveys, divided by the parcels.
  void OnNuovoRilievoVino();
  void OnSchedaRilievoVino();
  void OnSuoloDaRilievoVino();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  void OnSize(int32_t cx, int32_t cy) override;
  void OnKeyUp(int vk, uint32_t repeat) override;
  // The start's map message of kind 3 leaves six seconds after it came.
  void OnTimer(uint32_t id) override;

 private:
  // A theme or label command of the document's map, then the repaint.
  void run_display_command(int32_t id);
  void read_background_settings();
  // Step 8 of the first update: the five interaction callbacks.
  void install_map_callbacks();

  std::unique_ptr<platform::ui::ToolBar> toolbar_;
  MapHost map_host_;
  std::unique_ptr<CDeltaFoto> delta_foto_;
  // The print names written since the last overview.
  std::set<std::string> print_names_;
};

}  // namespace velmo
