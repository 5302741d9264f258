// The main dialog's window: its set-up, layout, window menu and the
// dispatch of the map control's reports. The sheet commands are in
// sheet_commands.cpp.

#include "fieldviewer/app/tvviewer_dlg.h"

#include "client/controls/tc_image_list.h"
#include "core/settings_store.h"
#include "fieldviewer/app/parcel_info.h"
#include "fieldviewer/app/single_instance.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "fieldviewer/sheet/local_layers.h"
#include "fieldviewer/sheet/sheet_files.h"
#include "mapctl/control_mode.h"
#include "mapctl/tool_panel.h"
#include "mapctl/tool_panel_icons.h"
#include "platform/base/codepage.h"
#include "platform/ui/fixed_client.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int32_t kGap = 2;  // pixels between the map and each toolbar
constexpr ui::Size kStartSize{1024, 768};
constexpr size_t kTooltipMax = 80;
// The zoom panel: an id the map control leaves free (2 layer list, 3 point
// picker, 4 progress), beside the point picker (200..324, 24).
constexpr int32_t kZoomPanelId = 1;
constexpr double kZoomPanelLeft = 340, kZoomPanelTop = 24;

// The decode tables of the local database folder and their layers.
constexpr std::pair<const char*, const char*> kDecodeTables[] = {
    {"cods_vari.slt", "decvari"}, {"cods_elva.slt", "decelva"},       {"cods_util.slt", "decutil"},
    {"cods_cond.slt", "deccond"}, {"cods_unar.slt", "tolmunar_deco"},
};

// The selections whose picks fill the parcel-information dialog.
constexpr std::string_view kInfoSelections[] = {"part_lav_picked", "part_ext_picked",
                                                "suolo_lav_picked", "suolo_ext_picked"};

CTvViewerDlg& dialog_of(void* user) { return *static_cast<CTvViewerDlg*>(user); }

// The pipe handler of the main dialog: every request gets an empty reply.
void answer_nothing(void*, const std::string&, const std::string&, std::span<const uint8_t>,
                    std::vector<uint8_t>&) {}

}  // namespace

point_rule decide_point_entered(int32_t interaction, int32_t button) {
  if (button != 2)
    return {interaction == kInteractPlantDots ? map_action::add_plant_point : map_action::none};
  switch (interaction) {
    case kInteractPlantDots:
      return {map_action::finish_plant_points, true, true, false};
    case kInteractPhotoPoint:
    case kInteractPlantErase:
      return {map_action::none, true, false, true};
    case kInteractSoilDraw:
      return {map_action::complete_soil, false, true, false};
    case kInteractSoilCut:
      return {map_action::none, false, false, true};
    case kInteractCondizDraw:
      return {map_action::complete_condiz, false, true, false};
    case kInteractRefPoint:
      // An abandoned placement of the reference point ends with it.
      return {map_action::none, true, true, true};
    case kInteractMeasure:
      return {map_action::none, true, true, true};
    default:
      return {};
  }
}

map_action decide_right_click(std::string_view layer, int32_t id) {
  if (id == 0) return map_action::none;
  if (layer == "cancella_piante") return map_action::erase_plants;
  if (layer == "ll_misura") return map_action::show_measure;
  return map_action::none;
}

std::u16string tvviewer_tooltip(int32_t id) {
  std::u16string text = ui::resources::string(id);
  if (const size_t nl = text.find(u'\n'); nl != std::u16string::npos) text.erase(0, nl + 1);
  if (text.size() > kTooltipMax) text.resize(kTooltipMax);
  return text;
}

std::string tvviewer_caption(std::string_view municipality, int32_t sheet) {
  return std::string(kFieldViewerCaption) + " " + std::string(municipality) + " F. " +
         std::to_string(sheet);
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CTvViewerDlg, Dialog)
  on_command(ID_APRI_FOGLIO, &CTvViewerDlg::OnApriFoglio),
  on_command(ID_SALVA_FOGLIO, &CTvViewerDlg::OnSalvaFoglio),
  on_command(ID_DB_LOCALE, &CTvViewerDlg::OnDbLocale),
  on_command(ID_FLAG_LAVORAZIONE, &CTvViewerDlg::OnFlagLavorazione),
  on_command(ID_INFO_PARTICELLA, &CTvViewerDlg::OnInfoParticella),
  on_command(ID_UNAR_PARTICELLA, &CTvViewerDlg::OnUnarParticella),
  on_command(ID_FILE_ESCI, &CTvViewerDlg::OnEsci),
  on_message(kActivateMessage, &CTvViewerDlg::OnActivateInstance),
  on_command(ID_ATTIVA_GPS, &CTvViewerDlg::OnAttivaGps),
  on_command(ID_CENTRA_GPS, &CTvViewerDlg::OnCentraGps),
  on_command(ID_GPS_PUNTO_RIFERIMENTO, &CTvViewerDlg::OnGpsPuntoRiferimento),
  on_command_range(ID_GPS_POLIGONO_CONTINUO, ID_GPS_POLIGONO_PUNTI, &CTvViewerDlg::OnGpsPoligono),
  on_command_range(ID_GPS_CONTINUO_RIFERIMENTO, ID_GPS_PUNTI_RIFERIMENTO,
                   &CTvViewerDlg::OnGpsPoligono),
  on_command_range(ID_GPS_VEDI_ORIGINALI, ID_GPS_VEDI_CORRETTI, &CTvViewerDlg::OnVediPoligoni),
  on_command(ID_GPS_POSIZIONA_RIFERIMENTO, &CTvViewerDlg::OnPosizionaRiferimento),
  on_message(kGpsFixMessage, &CTvViewerDlg::OnGpsFix),
  on_message(kGpsLinkMessage, &CTvViewerDlg::OnGpsLink),
  on_command_range(ID_SUOLO_RITAGLIA_PRESENTI, ID_SUOLO_RITAGLIA_DISEGNATO,
                   &CTvViewerDlg::OnSuoloDisegna),
  on_command(ID_SUOLO_CANCELLA, &CTvViewerDlg::OnSuoloCancella),
  on_command(ID_SUOLO_TAGLIA, &CTvViewerDlg::OnSuoloTaglia),
  on_command(ID_SUOLO_IMPORTA, &CTvViewerDlg::OnSuoloImporta),
  on_command(ID_SUOLO_DA_PIANTE, &CTvViewerDlg::OnSuoloDaPiante),
  on_command(ID_SUOLO_UNISCI, &CTvViewerDlg::OnSuoloUnisci),
  on_command(ID_SUOLO_CODICE_VARIETA, &CTvViewerDlg::OnSuoloCodiceVarieta),
  on_command(ID_CONDIZ_DISEGNA, &CTvViewerDlg::OnCondizDisegna),
  on_command(ID_CONDIZ_CANCELLA, &CTvViewerDlg::OnCondizCancella),
  on_command(ID_PIANTE_PUNTINATURA, &CTvViewerDlg::OnPiantePuntinatura),
  on_command(ID_PIANTE_CANCELLA, &CTvViewerDlg::OnPianteCancella),
  on_command(ID_PIANTE_CANCELLA_POLIGONO, &CTvViewerDlg::OnPianteCancellaPoligono),
  on_command(ID_PIANTE_DA_ORTOFOTO, &CTvViewerDlg::OnPianteDaOrtofoto),
  on_command(ID_PIANTE_UNISCI, &CTvViewerDlg::OnPianteUnisci),
  on_command(ID_PIANTE_DIVIDI, &CTvViewerDlg::OnPianteDividi),
  on_command(ID_PIANTE_IMPIANTO, &CTvViewerDlg::OnPianteImpianto),
  on_command(ID_SCATTO_DA_MAPPA, &CTvViewerDlg::OnScattoDaMappa),
  on_command(ID_SCATTO_DA_GPS, &CTvViewerDlg::OnScattoDaGps),
  on_command(ID_SCATTO_ASSOCIA_SELEZIONATO, &CTvViewerDlg::OnScattoAssociaSelezionato),
  on_command(ID_SCATTO_ASSOCIA_ULTIMO, &CTvViewerDlg::OnScattoAssociaUltimo),
  on_command(ID_SCATTO_CANCELLA, &CTvViewerDlg::OnScattoCancella),
  on_command_range(ID_ETICHETTA_PART_TIPO, ID_ETICHETTA_PART_NESSUNA, &CTvViewerDlg::OnEtichetta),
  on_command_range(ID_ETICHETTA_SUOLO_NUMERO, ID_ETICHETTA_SUOLO_VARIETA,
                   &CTvViewerDlg::OnEtichetta),
  on_command_range(ID_ETICHETTA_CONDIZ_CODICE, ID_ETICHETTA_CONDIZ_NESSUNA,
                   &CTvViewerDlg::OnEtichetta),
  on_command_range(ID_ETICHETTA_GPSPOLY_VARIETA, ID_ETICHETTA_GPSPOLY_NESSUNA,
                   &CTvViewerDlg::OnEtichetta),
  on_command_range(ID_ETICHETTA_GPSPUNTI_NESSUNA, ID_ETICHETTA_GPSPUNTI_DESCRIZIONE,
                   &CTvViewerDlg::OnEtichetta),
  on_command_range(ID_IMPOSTA_ANNUALITA_1, ID_IMPOSTA_ANNUALITA_1, &CTvViewerDlg::OnImpostaAnnualita),
  on_command_range(ID_IMPOSTA_ANNUALITA_2, ID_IMPOSTA_ANNUALITA_2, &CTvViewerDlg::OnImpostaAnnualita),
  on_command_range(ID_IMPOSTA_ANNUALITA_3, ID_IMPOSTA_ANNUALITA_3, &CTvViewerDlg::OnImpostaAnnualita),
  on_command_range(ID_IMPOSTA_ANNUALITA_4, ID_IMPOSTA_ANNUALITA_4, &CTvViewerDlg::OnImpostaAnnualita),
  on_command_range(ID_VISUALIZZA_ORTOFOTO_1, ID_VISUALIZZA_ORTOFOTO_1,
                   &CTvViewerDlg::OnVisualizzaOrtofoto),
  on_command_range(ID_VISUALIZZA_ORTOFOTO_2, ID_VISUALIZZA_ORTOFOTO_2,
                   &CTvViewerDlg::OnVisualizzaOrtofoto),
  on_command_range(ID_VISUALIZZA_ORTOFOTO_3, ID_VISUALIZZA_ORTOFOTO_3,
                   &CTvViewerDlg::OnVisualizzaOrtofoto),
  on_command_range(ID_VISUALIZZA_ORTOFOTO_4, ID_VISUALIZZA_ORTOFOTO_4,
                   &CTvViewerDlg::OnVisualizzaOrtofoto),
  on_command(ID_PULISCI_SELEZIONE, &CTvViewerDlg::OnPulisciSelezione),
  on_command(ID_MISURA, &CTvViewerDlg::OnMisura),
  on_command_range(ID_ZOOM_FINESTRA, ID_ZOOM_FOGLIO, &CTvViewerDlg::OnZoom),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CTvViewerDlg::CTvViewerDlg(sheet_workspace& ws, settings_store& user_settings,
                               single_instance* instance_slot, ui::Wnd* parent)
    : Dialog(IDD_TVVIEWER_DIALOG, parent),
      m_dlgInputCoFo(ws, user_settings, this),
      ws_(ws),
      settings_(user_settings),
      instance_slot_(instance_slot) {}

CTvViewerDlg::~CTvViewerDlg() {
  // The pipe's thread posts to this window: it stops first.
  if (instance_slot_) instance_slot_->withdraw();
  m_pipes.close();
  save_sheet_layers(ws_);
  ws_.map = nullptr;
  m_pInfoPart.reset();
  // The survey dialogs read the GPS dialog, whose receiver posts here.
  m_pGpsPoly.reset();
  m_pGpsPoint.reset();
  m_pGps.reset();
  MapHostRelease(m_host);
  m_host.DestroyWindow();
  Dialog::DestroyWindow();
}

bool TvMapHost::OnMouseWheel(uint32_t flags, int16_t delta, ui::Point p) {
  MapHost::OnMouseWheel(flags, delta, p);
  if (!map || delta == 0) return true;
  const ui::Point c = ScreenToClient(p);
  const geo_point at = map->window_to_map(c.x, c.y);
  const double f = delta > 0 ? 0.5 : 2.0;
  const extent v = map->view_extent;
  map->zoom_to_rect(at.x + (v.x1 - at.x) * f, at.y + (v.y1 - at.y) * f, at.x + (v.x2 - at.x) * f,
                    at.y + (v.y2 - at.y) * f);
  map->invalidate();
  return true;
}

void CTvViewerDlg::choose_layer(std::string_view name) {
  m_map.select_layer(name);
  // The layer list lists the described layers.
  map_layer* l = m_map.current_layer;
  if (l && l->kind() == layer_kind::data && !l->description.empty() && l->is_pickable())
    m_map.pick_context = l;
}

void CTvViewerDlg::bind_map_action(map_action a, std::function<void(const map_report&)> handler) {
  if (a != map_action::none && a != map_action::count) actions_[size_t(a)] = std::move(handler);
}

void CTvViewerDlg::run(map_action a, const map_report& r) const {
  if (a == map_action::none || a == map_action::count) return;
  if (const auto& handler = actions_[size_t(a)]) handler(r);
}

bool CTvViewerDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // 1. The about box on the window menu.
  if (ui::Menu* sys = GetSystemMenu()) {
    const std::u16string about = ui::resources::string(IDS_TVVIEWER_ABOUTBOX);
    if (!about.empty()) {
      sys->AppendMenu(ui::MF_SEPARATOR);
      sys->AppendMenu(ui::MF_STRING, IDM_ABOUTBOX, about);
    }
  }
  // 2, 3. The toolbars, normal and hot images from one strip each.
  const struct {
    ui::ToolBar& bar;
    int32_t toolbar, bitmap;
    ui::ToolBar::Dock side;
  } bars[] = {{m_wndToolBarLeft, IDR_TOOLBAR_LEFT, IDB_TOOLBAR_LEFT, ui::ToolBar::Dock::Left},
              {m_wndToolBarRight, IDR_TOOLBAR_RIGHT, IDB_TOOLBAR_RIGHT, ui::ToolBar::Dock::Right}};
  for (const auto& b : bars) {
    if (!b.bar.CreateDocked(this, b.toolbar, b.side)) {
      EndDialog(ui::IDCANCEL);
      return false;
    }
    SetToolBarImageList(b.bar, TB_SETIMAGELIST, b.bitmap);
    SetToolBarImageList(b.bar, TB_SETHOTIMAGELIST, b.bitmap);
    for (int i = 0; i < b.bar.GetButtonCount(); ++i)
      if (const int32_t id = b.bar.GetItemID(i); id > 0) b.bar.SetToolTip(id, tvviewer_tooltip(id));
  }
  // 4. Bars, icon and menu.
  SetIcon(IDR_TVVIEWER_ICON);
  SetMenu(IDR_TVVIEWER_MENU);
  ui::size_client(*this, kStartSize);
  RepositionBars();
  // 5, 6. The map host in the place of control 1000, and the reports.
  if (CreateMapHostWindow(m_host, GetDlgItem(IDC_TVVIEWER_MAP))) {
    m_host.control = &m_link;
    m_host.map = &m_map;
    MapHostAttach(m_host);
    // "A" and "Z" over the map zoom in and out, as in the main program.
    m_map.zoom_keys = true;
    m_host.on_key_up = [this](int vk) {
      m_link.key_down(vk, ui::GetKeyState(ui::VK_CONTROL) < 0, ui::GetKeyState(ui::VK_MENU) < 0);
    };
  }
  install_host_callbacks();
  // 7. The sheet's layers and the orthophoto years.
  setup_local_layers(ws_, &m_map);
  read_background_settings(settings_, ws_);
  // 8. The layout at the present size.
  const ui::Rect client = GetClientRect();
  OnSize(client.Width(), client.Height());
  // 9. From now on a second start brings this window forward.
  if (instance_slot_) instance_slot_->publish(*this);
  // 10. The pipe channels: requests on "tv2_sv" get an empty reply.
  m_pipes.open_pipe_channels("sv_tv2", "", false, nullptr, nullptr);
  m_pipes.open_pipe_channels("tv2_sv", "", true, &answer_nothing, this);
  // 11. The tool panels, with the progress panel of the coverages, and the
  // zoom panel right of the point picker.
  m_map.create_tools(tarno_ui::kPickerStripResource, true);
  if (tarno_ui::basic_tool* zoom = m_map.tools.create_tool(
          &m_map.message_table, kZoomPanelId, tarno_ui::kToolZoom, kZoomPanelLeft, kZoomPanelTop)) {
    zoom->load_bitmap(tarno_ui::kZoomStripResource);
    zoom->set_command_callback(&map_control::on_tool_command, &m_map);
    zoom->set_change_callback(&map_control::tool_repaint_now, &m_map);
  }
  // 12. The decode tables.
  load_decode_tables();
  // 13.
  m_dlgInputCoFo.map = &m_map;
  bind_editing_actions();
  return true;
}

void CTvViewerDlg::install_host_callbacks() {
  host_callback_table& slots = m_map.host_callbacks;
  slots.on_window_selected.set([](void*, double, double, double, double) {}, this);
  slots.on_right_click.set(
      [](void* u, std::string layer, int32_t id) { dialog_of(u).OnRightClick(layer, id); }, this);
  slots.on_object_picked.set([](void* u, std::string layer) { dialog_of(u).OnObjectPicked(layer); },
                             this);
  slots.on_point_entered.set([](void* u, int32_t button, double x,
                                double y) { dialog_of(u).OnPointEntered(button, x, y); },
                             this);
  slots.on_segment_drawn.set([](void* u, double x1, double y1, double x2,
                                double y2) { dialog_of(u).OnSegmentDrawn(x1, y1, x2, y2); },
                             this);
  slots.on_records_selected.set([](void* u, map_layer* selection,
                                   int32_t id) { dialog_of(u).OnRecordsSelected(selection, id); },
                                this);
}

void CTvViewerDlg::bind_editing_actions() {
  m_runVarietyChoice = [this](int32_t& code) {
    const int result = m_dlgLavorazioni.DoModal();
    if (result == ui::IDOK) code = m_dlgLavorazioni.m_nCodVari;
    return result;
  };
  bind_map_action(map_action::complete_soil, [this](const map_report&) { complete_soil(); });
  bind_map_action(map_action::complete_condiz, [this](const map_report&) { complete_condiz(); });
  bind_map_action(map_action::add_plant_point, [this](const map_report& r) {
    map_layer* plants = m_map.find_layer("piante_lav");
    map_layer* picked = m_map.find_layer("piante_lav_picked");
    if (!plants || !picked) return;
    // A click while a group is selected only lets it go.
    if (picked->count() > 0) {
      picked->clear();
      return;
    }
    recordset& rs = *plants->recordset();
    if (const int32_t id = rs.add_point(0, r.x1, r.y1)) m_PlantPoints.push_back(id);
    m_map.repaint_now();
  });
  bind_map_action(map_action::finish_plant_points,
                  [this](const map_report&) { finish_plant_points(); });
  bind_map_action(map_action::erase_plants, [this](const map_report&) { erase_plants(); });
  bind_map_action(map_action::add_photo_point,
                  [this](const map_report& r) { add_photo_point(r.x1, r.y1, r.x2, r.y2); });
  bind_map_action(map_action::show_measure, [this](const map_report& r) { show_measure(r.id); });
  bind_map_action(map_action::show_parcel_record, [this](const map_report& r) {
    if (auto* info = dynamic_cast<CInfoPart*>(m_pInfoPart.get())) info->ShowParcel(r.layer);
  });
}

// Without a local database folder there is nothing to read. A missing or
// damaged file leaves its table empty (the load empties it first): the codes
// of another folder would lie.
std::vector<std::string> CTvViewerDlg::load_decode_tables() {
  std::vector<std::string> unread;
  if (ws_.local_db_folder.empty()) return unread;
  for (const auto& [file, layer] : kDecodeTables)
    if (!m_map.load_layer_file(layer, ws_.local_db_folder + "/" + file, "")) unread.push_back(file);
  return unread;
}

// The map between the toolbars, the right one taken as wide as the left.
void CTvViewerDlg::OnSize(int32_t cx, int32_t) {
  if (!m_host.IsWindow()) return;
  const ui::Rect free = RepositionBars();
  const int32_t bar = m_wndToolBarLeft.GetWindowRect().Width();
  const ui::Rect area{bar + kGap, free.top, std::max(bar + kGap, cx - bar - kGap), free.bottom};
  if (ui::Wnd* place = GetDlgItem(IDC_TVVIEWER_MAP)) place->MoveWindow(area);
  m_host.MoveWindow({0, 0, area.Width(), area.Height()});
}

void CTvViewerDlg::OnSysCommand(uint32_t id, int64_t l) {
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    ui::Dialog about(IDD_TVVIEWER_ABOUTBOX, this);
    about.DoModal();
    return;
  }
  Dialog::OnSysCommand(id, l);
}

int64_t CTvViewerDlg::OnActivateInstance(uint64_t, int64_t) {
  if (IsIconic()) RestoreWindow();
  BringWindowToTop();
  return 0;
}

// ---- the map control's reports ----

void CTvViewerDlg::OnPointEntered(int32_t button, double x, double y) {
  const point_rule rule = decide_point_entered(m_nInteraction, button);
  map_report r;
  r.x1 = x;
  r.y1 = y;
  if (button != 2) {
    run(rule.action, r);
    return;
  }
  m_nInteraction = kInteractNone;
  if (rule.clear_message) m_map.show_message("", 0);
  if (rule.previous_mode) set_mode(m_map, 0, 0);
  if (rule.end_busy) ws_.busy_kind = kBusyIdle;
  run(rule.action, r);
}

void CTvViewerDlg::OnRightClick(const std::string& layer, int32_t id) {
  map_report r;
  r.layer = layer;
  r.id = id;
  run(decide_right_click(layer, id), r);
}

void CTvViewerDlg::OnObjectPicked(const std::string&) {
  if (m_nInteraction == kInteractSoilCut || m_nInteraction == kInteractRefPoint)
    ws_.busy_kind = kBusyIdle;
  m_nInteraction = kInteractNone;
}

void CTvViewerDlg::OnSegmentDrawn(double x1, double y1, double x2, double y2) {
  if (m_nInteraction != kInteractPhotoPoint) return;
  run(map_action::add_photo_point, map_report{"", 0, x1, y1, x2, y2});
}

void CTvViewerDlg::OnRecordsSelected(map_layer* selection, int32_t id) {
  if (!selection || !m_pInfoPart || !m_pInfoPart->IsWindowVisible()) return;
  bool shown = false;
  for (std::string_view name : kInfoSelections) shown = shown || selection->name == name;
  if (!shown) return;
  selection->clear();
  if (selection->recordset()->seek(id)) selection->pick_current();
  run(map_action::show_parcel_record, map_report{selection->name, id});
}

}  // namespace velmo
