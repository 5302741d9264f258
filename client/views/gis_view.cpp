#include "client/views/gis_view.h"

#include <optional>
#include <string_view>
#include <vector>

#include "client/controls/tc_image_list.h"
#include "client/dialogs/find_id.h"
#include "client/dialogs/lookups.h"
#include "client/dialogs/scegli_foglio.h"
#include "client/entities/entita_frame.h"
#include "client/entities/entita_lookup.h"
#include "client/setup/label_switches.h"
#include "client/setup/map_commands.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_resources.h"
#include "client/user_settings.h"
#include "client/views/parametri_ortofoto.h"
#include "client/views/view_commands.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr size_t kToolTipLength = 80;
constexpr double kPresetScale = 1500;
constexpr std::string_view kBackground = "BACKGROUND";
constexpr const char* kParcelList = "tmp_lista";

// A whole decimal number, optionally negative.
bool is_whole_number(std::string_view text) {
  const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  return !digits.empty() && is_integer(digits) && digits[0] != '-';
}

// A settings value read as a decimal integer; 0 when it is not one.
int32_t setting_int(std::string_view text) {
  return is_whole_number(text) ? string_to_int(text) : 0;
}

std::vector<ui::MapEntry> view_entries() {
  using V = CGISView;
  return {
      ui::on_command(ID_FILE_LOGIN, &V::OnLogin),
      ui::on_command(ID_EDIT_START, &V::OnEditStart),
      ui::on_command(ID_EDIT_START_VARIAZIONE, &V::OnEditStart),
      ui::on_command(ID_EDIT_SAVE, &V::OnEditSave),
      ui::on_command(ID_EDIT_CANCEL, &V::OnEditCancel),
      ui::on_command(ID_CERCA_OGGETTO, &V::OnCercaOggetto),
      ui::on_command(ID_CERCA_PARTICELLA_ID, &V::OnCercaParticellaId),
      ui::on_command(ID_CERCA_PARTICELLA_LISTA, &V::OnCercaParticellaLista),
      ui::on_command(ID_ZOOM_ULTIMO_EDITING, &V::OnZoomUltimoEditing),
      ui::on_command(ID_ZOOM_IN, &V::OnZoomIn),
      ui::on_command(ID_ZOOM_OUT, &V::OnZoomOut),
      ui::on_command(ID_ZOOM_PRECEDENTE, &V::OnZoomPrecedente),
      ui::on_command_range(ID_PLUGIN_FIRST, ID_PLUGIN_LAST, &V::OnPlugin),
      ui::on_command(ID_TEMA_TIPO_ISOLA, &V::OnTemaTipoIsola),
      ui::on_command(ID_TEMA_TIPO_LAVORAZIONE, &V::OnTemaTipoLavorazione),
      ui::on_command(ID_NESSUN_TEMA_ISOLE, &V::OnNessunTemaIsole),
      ui::on_command(ID_NESSUN_TEMA_SUOLO, &V::OnNessunTemaSuolo),
      ui::on_command(ID_TEMA_SUOLO_TEMPORALE, &V::OnTemaSuoloTemporale),
      ui::on_command(ID_ETICHETTA_COD_VARIETA, &V::OnEtichettaCodVarieta),
      ui::on_command(ID_NESSUNA_ETICHETTA_SUOLO, &V::OnNessunaEtichettaSuolo),
      ui::on_command(ID_NESSUNA_ETICHETTA_ISOLE, &V::OnNessunaEtichettaIsole),
      ui::on_command(ID_ETICHETTA_TIPO_ISOLA, &V::OnEtichettaTipoIsola),
      ui::on_command(ID_ETICHETTA_TIPO_LAVORAZIONE, &V::OnEtichettaTipoLavorazione),
      ui::on_command(ID_ETICHETTA_CONTROLLO, &V::OnEtichettaControllo),
      ui::on_command(ID_SPEGNI_CAMPITURE, &V::OnSpegniCampiture),
      ui::on_command(ID_ACCENDI_CAMPITURE, &V::OnAccendiCampiture),
      ui::on_command(ID_ETICHETTA_PARTICELLA, &V::OnEtichettaParticella),
      ui::on_command(ID_NESSUNA_ETICHETTA_PARTICELLE, &V::OnNessunaEtichettaParticelle),
      ui::on_command(ID_TEMA_ISOLE_LAVORATE, &V::OnTemaIsoleLavorate),
      ui::on_command(ID_POLIGONO_DA_LINEA_START, &V::OnPoligonoDaLineaStart),
      ui::on_command(ID_POLIGONO_DA_LINEA_STOP, &V::OnPoligonoDaLineaStop),
      ui::on_command(ID_RISOLVI_SOVRAPPOSIZIONI_SUOLO, &V::OnRisolviSovrapposizioniSuolo),
      ui::on_command(ID_ANNULLA_ULTIMO_VERTICE, &V::OnAnnullaUltimoVertice),
      ui::on_command(ID_ZOOM_ISOLE, &V::OnZoomIsole),
      ui::on_command(ID_ZOOM_LIMITE_FOGLIO, &V::OnZoomLimiteFoglio),
      ui::on_command(ID_ZOOM_SCALA_1500, &V::OnZoomScala1500),
      ui::on_command(ID_AGGIUNGI_SCATTO, &V::OnAggiungiScatto),
      ui::on_command(ID_CANCELLA_SCATTO, &V::OnCancellaScatto),
      ui::on_command(ID_ASSOCIA_FOTO_SCATTO, &V::OnAssociaFotoScatto),
      ui::on_command(ID_VISUALIZZA_FOTO_CAMPO, &V::OnVisualizzaFotoCampo),
      ui::on_command(ID_CANCELLA_FOTO_CAMPO, &V::OnCancellaFotoCampo),
      ui::on_command(ID_NUOVO_RILIEVO_VINO, &V::OnNuovoRilievoVino),
      ui::on_command(ID_SCHEDA_RILIEVO_VINO, &V::OnSchedaRilievoVino),
      ui::on_command(ID_SUOLO_DA_RILIEVO_VINO, &V::OnSuoloDaRilievoVino),
      ui::on_command(ID_GENERA_UNAR_VINO, &V::OnGeneraUnarVino),
      ui::on_command(ID_CANCELLA_UNAR_VINO, &V::OnCancellaUnarVino),
      ui::on_command(ID_RILIEVO_DA_POLIGONO_GPS, &V::OnRilievoDaPoligonoGps),
      ui::on_command(ID_MULTI_FINESTRA_ORTOFOTO, &V::OnMultiFinestraOrtofoto),
      ui::on_command(ID_VISUALIZZA_ORTOFOTO_1, &V::OnVisualizzaOrtofoto1),
      ui::on_command(ID_VISUALIZZA_ORTOFOTO_2, &V::OnVisualizzaOrtofoto2),
      ui::on_command(ID_VISUALIZZA_ORTOFOTO_3, &V::OnVisualizzaOrtofoto3),
      ui::on_command(ID_VISUALIZZA_ORTOFOTO_4, &V::OnVisualizzaOrtofoto4),
      ui::on_command(ID_IMPOSTA_ANNUALITA_1, &V::OnImpostaAnnualita1),
      ui::on_command(ID_IMPOSTA_ANNUALITA_2, &V::OnImpostaAnnualita2),
      ui::on_command(ID_IMPOSTA_ANNUALITA_3, &V::OnImpostaAnnualita3),
      ui::on_command(ID_IMPOSTA_ANNUALITA_4, &V::OnImpostaAnnualita4),
      ui::on_command(ID_IMPOSTA_PERCORSO_LOCALE, &V::OnImpostaPercorsoLocale),
      ui::on_command(ID_DELTA_ORTOFOTO, &V::OnDeltaOrtofoto),
      ui::on_command(ID_CARICA_MAPPA, &V::OnCaricaMappa),
      ui::on_command(ID_ZOOM_FINESTRA, &V::OnZoomFinestra),
      ui::on_command(ID_ZOOM_PREDEFINITI, &V::OnZoomPredefiniti),
      ui::on_command(ID_MISURA, &V::OnMisura),
      ui::on_command(ID_APRI_CARTELLA_STAMPE, &V::OnApriCartellaStampe),
  };
}

// The five interaction callbacks the view installs with itself as user
// data; whichever still points at it when it goes is cleared.
template <class Slot>
void forget(Slot& slot, const void* view) {
  if (slot.user == view) slot.set(nullptr, nullptr);
}

}  // namespace

const ui::MessageMap* CGISView::message_map() {
  static const ui::MessageMap map(View::message_map(), view_entries());
  return &map;
}

std::u16string OnToolTipText(int32_t command_id) {
  std::u16string text = ui::resources::string(command_id);
  const size_t lf = text.find(u'\n');
  if (lf != std::u16string::npos && lf > 0) text = text.substr(lf + 1);
  if (text.size() > kToolTipLength) text.resize(kToolTipLength);
  return text;
}

CGISView::CGISView() = default;

CGISView::~CGISView() {
  MapHostRelease(map_host_);
  if (CTolmviewV2Doc* doc = document()) {
    host_callback_table& slots = doc->map.host_callbacks;
    forget(slots.on_window_selected, this);
    forget(slots.on_segment_drawn, this);
    forget(slots.on_right_click, this);
    forget(slots.on_point_entered, this);
    forget(slots.on_object_picked, this);
    doc->outside.enter_editing = nullptr;
    if (delta_foto_ && doc->delta_foto == delta_foto_.get()) doc->delta_foto = nullptr;
    if (doc->map_view == this) doc->map_view = nullptr;
    if (doc->map_host == &map_host_) doc->map_host = nullptr;
  }
  toolbar_.reset();
}

CTolmviewV2Doc* CGISView::document() const { return dynamic_cast<CTolmviewV2Doc*>(GetDocument()); }

void CGISView::OnInitialUpdate() {
  View::OnInitialUpdate();
  CTolmviewV2Doc* doc = document();
  if (!doc || toolbar_) return;
  doc->map_view = this;
  toolbar_ = std::make_unique<ui::ToolBar>();
  if (!toolbar_->Create(this, IDR_GIS_TOOLBAR)) {
    toolbar_.reset();
    return;
  }
  if (SetToolBarImageList(*toolbar_, TB_SETIMAGELIST, IDB_GIS_TOOLBAR))
    SetToolBarImageList(*toolbar_, TB_SETHOTIMAGELIST, IDB_GIS_TOOLBAR_HOT);
  toolbar_->LayoutInParent();
  for (int i = 0; i < toolbar_->GetButtonCount(); ++i)
    if (const int32_t id = toolbar_->GetItemID(i); id > 0)
      toolbar_->SetToolTip(id, OnToolTipText(id));
  if (!CreateMapHostWindow(map_host_, this)) return;
  map_host_.on_key_up = [this](int vk) { OnKeyUp(vk, 0); };
  map_host_.on_paint = [this] { NoteOrtofotoOutOfView(); };
  map_host_.control = &doc->link;
  if (!map_host_.map_buffer) MapHostAttach(map_host_);
  install_map_callbacks();
  doc->map_host = &map_host_;
  PlaceMapHost();
  // Plug-ins are looked for once, with the map's callbacks in place; the
  // main frame names their menu items when the message arrives.
  doc->LoadPlugins();
  if (ui::FrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_PLUGINS_LOADED);
  read_background_settings();
}

void CGISView::read_background_settings() {
  CTolmviewV2Doc* doc = document();
  const settings_store& s = theApp().user_settings;
  auto slot_key = [](const char* stem, int n) { return std::string(stem) + std::to_string(n + 1); };
  doc->ortofoto_local_folder = s.get("orto_local", kBackground, "");
  for (int n = 0; n < 4; ++n)
    doc->ortofoto_slots[size_t(n)].raster_id =
        setting_int(s.get(slot_key("orto_id_", n), kBackground, "0"));
  for (int n = 0; n < 4; ++n)
    doc->ortofoto_slots[size_t(n)].folder = s.get(slot_key("orto_cov_", n), kBackground, "");
  for (int n = 0; n < 4; ++n)
    doc->ortofoto_slots[size_t(n)].ecw_flag = s.get(slot_key("orto_ecw_", n), kBackground, "");
  for (int n = 0; n < 4; ++n)
    doc->ortofoto_slots[size_t(n)].description = s.get(slot_key("orto_des_", n), kBackground, "");
}

void CGISView::PlaceMapHost() {
  if (!map_host_.IsWindow() || !toolbar_) return;
  const ui::Rect t = toolbar_->GetClientRect();
  const ui::Rect v = GetClientRect();
  const int32_t top = t.bottom + 2;
  map_host_.MoveWindow({0, top, t.right, top + v.Height() - t.Height() - 2});
}

void CGISView::OnSize(int32_t, int32_t) {
  if (!toolbar_) return;
  toolbar_->LayoutInParent();
  PlaceMapHost();
}

void CGISView::OnKeyUp(int vk, uint32_t) {
  if (CTolmviewV2Doc* doc = document()) doc->OnShortcutKey(vk);
}

void CGISView::OnLogin() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  doc->Login();
  if (doc->job_id != 0) {
    OnTemaIsoleLavorate();
    SetIsoleLabel(doc->map, "TIPO_ISOLA");
    doc->map.repaint_now();
  }
}

void CGISView::OnPlugin(int32_t command) {
  if (CTolmviewV2Doc* doc = document()) doc->RunPlugin(command);
}

// ---- zooms ----

void CGISView::OnZoomIn() { document()->map.zoom(2, 0, 0); }
void CGISView::OnZoomOut() { document()->map.zoom(1, 0, 0); }
void CGISView::OnZoomPrecedente() { document()->map.zoom(8, 0, 0); }

void CGISView::OnZoomUltimoEditing() {
  CTolmviewV2Doc* doc = document();
  if (doc->edit_centre) doc->map.zoom(4, doc->edit_centre->x, doc->edit_centre->y);
}

void CGISView::OnZoomIsole() { document()->map.zoom_to_layer("ilo_azienda"); }
void CGISView::OnZoomLimiteFoglio() { document()->map.zoom_to_layer("gis_tavo_foglio"); }
void CGISView::OnZoomScala1500() { document()->map.zoom_to_scale(kPresetScale); }

// ---- search ----

void CGISView::OnCercaOggetto() {
  ui::Menu menu;
  if (!menu.LoadMenu(IDR_MENU_CERCA)) return;
  if (ui::Menu* popup = menu.GetSubMenu(0)) {
    const ui::Point at = ui::GetCursorPos();
    popup->TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, at.x, at.y, this);
  }
}

void CGISView::OnCercaParticellaId() {
  CFindId prompt(this);
  if (prompt.DoModal() != ui::IDOK || prompt.parcel_id.empty()) return;
  FindParticellaById(prompt.parcel_id);
}

void CGISView::FindParticellaById(const std::u16string& text) {
  CTolmviewV2Doc* doc = document();
  const std::string narrow = platform::utf16_to_cp1252(text);
  auto* parcels = doc ? dynamic_cast<entitaParticelle*>(doc->parcel_entity) : nullptr;
  if (!parcels || !is_whole_number(narrow)) return;
  const int32_t id = string_to_int(narrow);
  bool asked = false;
  const extent box = parcels->LoadById(doc->map, doc->main_session, id, &asked);
  if (box.x2 - box.x1 == 0) {
    ui::MessageBox(this, theApp().message_catalogue.get("zero_result", "GLOBAL", ""),
                   std::string("Tolmview V2"), ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  doc->map.zoom(4, (box.x1 + box.x2) * 0.5, (box.y1 + box.y2) * 0.5);
  if (asked) parcels->Load(doc->map, doc->main_session);
  parcels->SelectByValue(doc->map, true, id, "");
}

void CGISView::OnCercaParticellaLista() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  CTolmviewV2App& app = theApp();
  CScegliFoglio search(app.user_settings, app.message_catalogue, this);
  search.map = &doc->map;
  search.server_id = doc->main_session;
  if (search.DoModal() != ui::IDOK || search.result.id == 0) return;
  doc->map.add_layer(kParcelList, geometry_kind::none, "pkid_descrizione");
  entitaFoglio sheet;
  sheet.SetKeys(search.result.name, search.result.description, search.result.id,
                search.result.second_id);
  sheet.ListParticelle(doc->map, doc->main_session, kParcelList);
  // A double click on a row loads and shows that parcel; the list stays.
  std::optional<entita_lookup> parcels;
  if (doc->parcel_entity) parcels.emplace(*doc->parcel_entity);
  CLookups chooser(&doc->map, kParcelList, 0, this, false, parcels ? &*parcels : nullptr,
                   doc->main_session, &app.message_catalogue);
  chooser.DoModal();
  doc->map.remove_layer(kParcelList);
}

// ---- themes, labels and fillings ----

void CGISView::run_display_command(int32_t id) {
  CTolmviewV2Doc* doc = document();
  run_map_command(doc->map, id);
  doc->map.repaint_now();
}

void CGISView::OnTemaTipoIsola() { run_display_command(ID_TEMA_TIPO_ISOLA); }
void CGISView::OnTemaTipoLavorazione() { run_display_command(ID_TEMA_TIPO_LAVORAZIONE); }
void CGISView::OnTemaIsoleLavorate() { run_display_command(ID_TEMA_ISOLE_LAVORATE); }
void CGISView::OnNessunTemaIsole() { run_display_command(ID_NESSUN_TEMA_ISOLE); }
void CGISView::OnTemaSuoloTemporale() { run_display_command(ID_TEMA_SUOLO_TEMPORALE); }
void CGISView::OnNessunTemaSuolo() { run_display_command(ID_NESSUN_TEMA_SUOLO); }
void CGISView::OnEtichettaTipoIsola() { run_display_command(ID_ETICHETTA_TIPO_ISOLA); }
void CGISView::OnEtichettaTipoLavorazione() { run_display_command(ID_ETICHETTA_TIPO_LAVORAZIONE); }
void CGISView::OnEtichettaControllo() { run_display_command(ID_ETICHETTA_CONTROLLO); }
void CGISView::OnNessunaEtichettaIsole() { run_display_command(ID_NESSUNA_ETICHETTA_ISOLE); }
void CGISView::OnEtichettaCodVarieta() { run_display_command(ID_ETICHETTA_COD_VARIETA); }
void CGISView::OnNessunaEtichettaSuolo() { run_display_command(ID_NESSUNA_ETICHETTA_SUOLO); }
void CGISView::OnEtichettaParticella() { run_display_command(ID_ETICHETTA_PARTICELLA); }
void CGISView::OnNessunaEtichettaParticelle() {
  run_display_command(ID_NESSUNA_ETICHETTA_PARTICELLE);
}

void CGISView::OnAccendiCampiture() { document()->map.set_view_options("Fillings:on"); }
void CGISView::OnSpegniCampiture() { document()->map.set_view_options("Fillings:off"); }

// ---- orthophoto slots ----

void CGISView::OnVisualizzaOrtofoto1() { document()->LoadOrtofoto(0, false); }
void CGISView::OnVisualizzaOrtofoto2() { document()->LoadOrtofoto(1, false); }
void CGISView::OnVisualizzaOrtofoto3() { document()->LoadOrtofoto(2, false); }
void CGISView::OnVisualizzaOrtofoto4() { document()->LoadOrtofoto(3, false); }

// ---- drawing and the editing tool window ----

void CGISView::OnPoligonoDaLineaStart() {
  if (auto& tools = document()->edit_tools) tools->m_bPolyFromLine = true;
}
void CGISView::OnPoligonoDaLineaStop() {
  if (auto& tools = document()->edit_tools) tools->m_bPolyFromLine = false;
}
void CGISView::OnRisolviSovrapposizioniSuolo() {
  if (auto& tools = document()->edit_tools) tools->OnResolveSuoloOverlaps();
}
void CGISView::OnAnnullaUltimoVertice() { document()->map.remove_last_drawn_point(); }

void CGISView::ToggleOrtofoto() {
  if (CTolmviewV2Doc* doc = document()) velmo::ToggleOrtofoto(doc->map, doc->ortofoto_only);
}

}  // namespace velmo
