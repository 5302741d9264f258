#include "client/dialogs/unars.h"

#include <mutex>
#include <utility>

#include "client/dialogs/scegli_poli_est.h"
#include "client/dialogs/service_table.h"
#include "client/unar/tree_units.h"
#include "client/unar/unar_list.h"
#include "core/bin_store.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kParcelPicked = "tolmpart_picked";
constexpr std::string_view kRemoval = "unar_todel";
constexpr std::string_view kAreasService = "load_aree_servizio";
constexpr std::string_view kSplitService = "suolo_da_scomporre";
constexpr std::string_view kShiftService = "get_shift_particella";
constexpr std::string_view kOrtofoto = "0ortofoto";
constexpr std::string_view kMeasure = "ll_misura";
constexpr int32_t kQuery = 1;
constexpr int32_t kCommand = 2;

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    ui::DialogTemplate t;
    t.caption = u"Elenco unit\u00E0 arboree";
    t.controls = {
        ctl(ControlKind::ListView, IDC_UNARS_LIST, u"",
            ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS | ui::WS_BORDER)
            .at(0, 0)
            .span(1, 4)
            .size(420, 220),
        ctl(ControlKind::ComboBox, IDC_UNARS_TIPO, u"", ui::CBS_DROPDOWNLIST | ui::CBS_SORT)
            .at(1, 0)
            .span(1, 2)
            .size(200),
        ctl(ControlKind::Button, IDC_UNARS_CREA, u"Crea unit\u00E0").at(1, 2),
        ctl(ControlKind::Button, IDC_UNARS_DETTAGLI, u"Dettagli unit\u00E0").at(1, 3),
        ctl(ControlKind::Button, IDC_UNARS_CANCELLA, u"Cancella unit\u00E0").at(2, 0),
        ctl(ControlKind::Button, IDC_UNARS_ESTIRPA, u"Estirpa unit\u00E0").at(2, 1),
        ctl(ControlKind::Button, IDC_UNARS_SCOMPONI, u"Scomponi").at(2, 2),
        ctl(ControlKind::Button, IDC_UNARS_COLLEGA, u"Collega suolo", ui::WS_HIDDEN).at(2, 3),
        ctl(ControlKind::Static, IDC_UNARS_FILTRO, u"Filtro suolo selezionato attivo",
            ui::SS_CENTER | ui::WS_HIDDEN)
            .at(3, 0)
            .span(1, 4),
        ctl(ControlKind::Button, ui::IDOK, u"Salva", ui::BS_DEFPUSHBUTTON).at(4, 2),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Chiudi").at(4, 3),
    };
    ui::resources::add_dialog(IDD_UNARS, std::move(t));
  });
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CUnars, ui::Dialog)
  ui::on_bn_clicked(IDC_UNARS_CREA, &CUnars::OnCreaUnita),
  ui::on_bn_clicked(IDC_UNARS_DETTAGLI, &CUnars::OnDettagliUnita),
  ui::on_bn_clicked(IDC_UNARS_COLLEGA, &CUnars::OnDettagliUnita),
  ui::on_bn_clicked(IDC_UNARS_CANCELLA, &CUnars::OnCancellaUnita),
  ui::on_bn_clicked(IDC_UNARS_ESTIRPA, &CUnars::OnEstirpaUnita),
  ui::on_bn_clicked(IDC_UNARS_SCOMPONI, &CUnars::OnScomponi),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CUnars::CUnars(unars_context context, int32_t parcel, int32_t soil_polygon)
    : Dialog((register_template(), IDD_UNARS), nullptr),
      m_idParticella(parcel),
      m_progPoligono(soil_polygon),
      context_(std::move(context)) {
  if (!context_.map) return;
  context_.map->clear_layers(kParcelPicked);
  context_.map->repaint_now();
}

CUnars::~CUnars() {
  if (context_.map) context_.map->repaint_now();
}

void CUnars::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_UNARS_LIST, m_listUnar);
}

std::u16string CUnars::Text(std::string_view section, std::string_view key,
                            std::u16string_view def) const {
  return context_.catalogue ? context_.catalogue->get_wstring(key, def, section)
                            : std::u16string(def);
}

bool CUnars::OnInitDialog() {
  Dialog::OnInitDialog();
  LoadParcelUnar(*context_.map, context_.server_id, m_idParticella);
  FillList();
  return true;
}

void CUnars::FillList() {
  map_control& map = *context_.map;
  if (auto* combo = Item<ui::ComboBox>(IDC_UNARS_TIPO)) UnarFillTypeCombo(*combo, map);
  m_maxUnar = UnarFillList(m_listUnar, map, m_progPoligono);
  if (m_progPoligono > 0)
    if (ui::Wnd* w = GetDlgItem(IDC_UNARS_FILTRO)) w->ShowWindow(true);
}

bool CUnars::RefusedWhileEditing() {
  if (!context_.detail.graphic_editing) return false;
  ui::MessageBox(this, Text("error_edit", "err_esci", u"Uscire dalla fase di editing grafico"),
                 Text("GLOBAL", "lbl_info", u"Informazione"), ui::MB_ICONINFORMATION | ui::MB_OK);
  return true;
}

bool CUnars::RefusedUnsaved() {
  if (!m_bModificato) return false;
  ui::MessageBox(this, Text("GLOBAL", "non_hai_salvato", u"Non hai salvato"),
                 Text("GLOBAL", "lbl_error", u"Attenzione"), ui::MB_ICONWARNING | ui::MB_OK);
  return true;
}

bool CUnars::SelectedRecord(int32_t& record_id) const {
  const int mark = m_listUnar.GetSelectionMark();
  if (mark < 0) return false;
  record_id = int32_t(uint32_t(m_listUnar.GetItemData(mark)));
  return true;
}

map_layer* CUnars::ChosenUnit(int32_t& record_id) {
  if (!SelectedRecord(record_id)) return nullptr;
  map_layer* units = context_.map->find_layer(kUnarLayer);
  if (units && units->seek(record_id)) return units;
  context_.map->invalidate();
  return nullptr;
}

std::string CUnars::ServerTime() const {
  return context_.server_time ? context_.server_time() : std::string();
}

void CUnars::RunDetail() {
  CUnarDettaglio detail(context_.detail, this);
  if (detail.DoModal() == ui::IDOK) {
    m_bModificato = true;
    SetDlgItemText(ui::IDCANCEL, std::u16string(u"Annulla"));
    FillList();
  }
  context_.map->invalidate();
}

void CUnars::OnCreaUnita() {
  if (RefusedWhileEditing()) return;
  auto* combo = Item<ui::ComboBox>(IDC_UNARS_TIPO);
  const std::optional<int32_t> type = combo ? UnarChosenType(*combo, *context_.map) : std::nullopt;
  if (!type) return;
  if (UnarCreateRecord(*context_.map, m_maxUnar, *type) == 0) return;
  RunDetail();
}

void CUnars::OnDettagliUnita() {
  int32_t record = 0;
  if (!SelectedRecord(record)) return;
  if (map_layer* units = context_.map->find_layer(kUnarLayer)) units->seek(record);
  RunDetail();
}

void CUnars::OnOK() { OnSalva(); }

void CUnars::OnSalva() {
  if (context_.detail.graphic_editing || !context_.save) return;
  if (!context_.save(m_idParticella)) return;
  SetDlgItemText(ui::IDCANCEL, std::u16string(u"Chiudi"));
  m_bModificato = false;
}

void CUnars::RemoveLocally(int32_t record_id) {
  map_control& map = *context_.map;
  if (map_layer* removal = map.add_selection_layer(kRemoval, kUnarLayer)) {
    if (removal->pick_set()) {
      removal->pick_set()->add(record_id);
      if (map_layer* units = map.find_layer(kUnarLayer)) units->delete_picked(*removal->pick_set());
    }
    map.remove_selection_layer(kRemoval);
  }
  const int mark = m_listUnar.GetSelectionMark();
  if (mark >= 0) m_listUnar.DeleteItem(mark);
}

void CUnars::OnCancellaUnita() {
  if (RefusedWhileEditing()) return;
  map_control& map = *context_.map;
  int32_t record = 0;
  map_layer* units = ChosenUnit(record);
  if (!units) return;
  const int32_t unar = units->get_long("unar");
  const std::string now = ServerTime();
  if (now.empty()) return;
  bin_store params = bin_store::init_marked();
  params.put_string(now);
  params.put_string(context_.user_name);
  params.put_int(m_idParticella);
  params.put_int(unar);
  params.finish();
  // Only a request the server took removes the unit.
  if (call_service_into(map, kCommand, context_.server_id, "cancella_unar", &params,
                        "execute_service") != service_table_result::loaded)
    return;
  RemoveLocally(record);
  map.invalidate();
}

// The prog_poligono of the service area to uproot: 0 when the parcel has
// none, the only one, or the one chosen among several.
int32_t CUnars::ServiceArea() {
  map_control& map = *context_.map;
  bin_store params = bin_store::init_marked();
  params.put_int(m_idParticella);
  params.finish();
  if (call_service_into(map, kQuery, context_.server_id, kAreasService, &params, "svc:layer") !=
      service_table_result::loaded)
    return 0;
  map_layer* areas = map.find_layer(service_layer_name("gis", kAreasService));
  if (!areas || areas->count() == 0) return 0;
  if (areas->count() == 1) {
    areas->first();
    return areas->get_long("prog_poligono");
  }
  if (context_.reload_soil) context_.reload_soil();
  CScegliPoliEst choose(&map, areas, this);
  return choose.DoModal() == ui::IDOK ? choose.chosen_polygon : 0;
}

void CUnars::OnEstirpaUnita() {
  if (RefusedWhileEditing()) return;
  int32_t record = 0;
  if (!SelectedRecord(record) || RefusedUnsaved()) return;
  map_control& map = *context_.map;
  const bool with_area = gis_offers_service(map, kAreasService);
  const int32_t area = with_area ? ServiceArea() : 0;
  map_layer* units = ChosenUnit(record);
  if (!units) return;
  const int32_t unar = units->get_long("unar");
  const std::string now = ServerTime();
  if (now.empty()) return;
  bin_store params = bin_store::init_marked();
  params.put_int(m_idParticella);
  params.put_int(unar);
  if (with_area) params.put_int(area);
  params.put_string(context_.user_name);
  params.put_date(now);
  params.put_int(context_.id_indirizzo);
  params.finish();
  if (call_service_into(map, kCommand, context_.server_id,
                        with_area ? "estirpa_unita_area" : "estirpa_unita", &params,
                        "execute_service") != service_table_result::loaded)
    return;
  RemoveLocally(record);
  if (context_.reload_soil) context_.reload_soil();
  map.invalidate();
}

void CUnars::OnScomponi() {
  if (RefusedWhileEditing()) return;
  int32_t record = 0;
  if (!SelectedRecord(record) || RefusedUnsaved()) return;
  map_control& map = *context_.map;
  // A unit no longer in the layer ends the command: the previous unit's
  // split is not prepared again.
  map_layer* units = ChosenUnit(record);
  if (!units) return;
  m_unarScomposizione = units->get_long("unar");
  m_particellaScomposizione = m_idParticella;
  map.invalidate();

  bin_store split = bin_store::init_marked();
  split.put_int(m_particellaScomposizione);
  split.put_int(m_unarScomposizione);
  split.finish();
  if (call_service_into(map, kQuery, context_.server_id, kSplitService, &split,
                        "svc:layer:polygon") != service_table_result::loaded)
    return;
  const std::string soil = service_layer_name("gis", kSplitService);
  map_layer* polygons = map.find_layer(soil);
  if (!polygons || polygons->count() == 0) {
    ui::MessageBox(this,
                   Text("error_edit", "nessun_poligono",
                        u"Nessun poligono suolo da scomporre, verificare che l'unit\u00E0 "
                        u"selezionata sia collegata ad un poligono suolo 410"),
                   Text("GLOBAL", "lbl_error", u"Attenzione"), ui::MB_ICONWARNING | ui::MB_OK);
    return;
  }

  bin_store shift = bin_store::init_marked();
  shift.put_int(m_particellaScomposizione);
  shift.put_int(context_.ortofoto_id);
  shift.finish();
  // A shift that cannot be asked for is skipped; the split goes on.
  if (call_service_into(map, kQuery, context_.server_id, kShiftService, &shift, "svc:layer") ==
      service_table_result::loaded) {
    const std::string name = service_layer_name("gis", kShiftService);
    if (map_layer* deltas = map.find_layer(name)) {
      deltas->first();
      if (!deltas->eof() &&
          ui::MessageBox(this,
                         Text("info_edit", "delta_part",
                              u"La particella corrente ha delta foto impostato, vuoi applicarlo?"),
                         Text("GLOBAL", "lbl_info", u"Informazione"),
                         ui::MB_ICONQUESTION | ui::MB_YESNO) == ui::IDYES) {
        deltas->first();
        map.set_env(kOrtofoto, "deltax:" + deltas->get_text("delta_x") +
                                   ";deltay:" + deltas->get_text("delta_y"));
      }
      map.clear_layers(name);
    }
  }
  map.set_layer_style("ll_verde_leggero", soil);
  map.current_layer = map.find_layer(kMeasure);
  if (context_.start_split_drawing) context_.start_split_drawing();
  EndDialog(ui::IDOK);
}

}  // namespace velmo
