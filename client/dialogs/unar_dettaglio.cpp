#include "client/dialogs/unar_dettaglio.h"

#include <cmath>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

#include "client/unar/tree_units.h"
#include "core/geometry_measures.h"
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

constexpr int32_t kCodeGroup = 1099;
constexpr std::string_view kPicked =
    "tolmunar_suolo_picked;tolmunar_piante_picked;tolmunar_toll_picked";
constexpr std::string_view kSoilPicked = "tolmunar_suolo_picked";
constexpr std::string_view kPlantPicked = "tolmunar_piante_picked";

// Item data of the item that shows a stored code without a decode entry.
constexpr int64_t kKeptCode = -2;

struct coded_field {
  int32_t id;
  const char* field;
};
// The order of CUnarDettaglio::opened_state::chosen.
constexpr coded_field kCoded[] = {{IDC_UNAR_TIPO_IMPI, "tipo_impi"},
                                  {IDC_UNAR_TIPO_VIGN, "cod_tipo_vign"},
                                  {IDC_UNAR_FORMA, "forma_all"},
                                  {IDC_UNAR_DEST, "cod_dest_prod"},
                                  {IDC_UNAR_VARIETA, "cod_varieta"}};

// Adds and chooses an item of the bare code when nothing matched it; "0"
// is no code.
template <class Box>
void keep_unlisted(Box& box, std::string_view current) {
  if (box.GetCurSel() >= 0 || current.empty() || current == "0") return;
  const int item = box.AddString(to_wide(current));
  box.SetItemData(item, kKeptCode);
  box.SetCurSel(item);
}

// The field viewer's surface of a soil polygon: its area, truncated.
std::u16string polygon_area_text(const map_layer& soil) {
  const geometry_value* g = soil.current_geometry();
  const polygon* p = g ? std::get_if<polygon>(g) : nullptr;
  return int_to_wstring(int32_t(std::trunc(p ? polygon_area(*p) : 0.0)));
}

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    constexpr uint32_t kSortedList = ui::LBS_SORT | ui::LBS_NOTIFY;
    constexpr uint32_t kCombo = ui::CBS_DROPDOWNLIST | ui::CBS_SORT;
    const auto label = [](const char16_t* text) {
      return ctl(ControlKind::Static, ui::IDC_STATIC, text);
    };
    const auto code = [](int32_t id, int col) {
      return ctl(ControlKind::Static, id, u"", ui::WS_BORDER)
          .at(0, col)
          .size(110, 22)
          .in(kCodeGroup);
    };
    ui::DialogTemplate t;
    t.caption = u"Dettagli unit\u00E0 arborea";
    t.controls = {
        ctl(ControlKind::GroupBox, kCodeGroup, u"Codice unit\u00E0 arborea").at(0, 0).span(1, 5),
        code(IDC_UNAR_NUMERO, 0),
        code(IDC_UNAR_TIPO, 1),
        code(IDC_UNAR_CAMPAGNA, 2),
        code(IDC_UNAR_TIPO_VARI, 3),
        label(u"Anno impianto").at(1, 0),
        ctl(ControlKind::Edit, IDC_UNAR_ANNO).at(1, 1).size(90),
        label(u"Codice regione").at(1, 3),
        ctl(ControlKind::Edit, IDC_UNAR_IDEN_REGI).at(1, 4).size(90),
        label(u"Superficie (mq)").at(2, 0),
        ctl(ControlKind::Edit, IDC_UNAR_AREA).at(2, 1).size(90),
        ctl(ControlKind::Button, IDC_UNAR_BUFFER, u"...", ui::WS_HIDDEN).at(2, 2),
        label(u"Area serv. (mq)").at(2, 3),
        ctl(ControlKind::Edit, IDC_UNAR_AREA_SERV, u"", ui::ES_READONLY | ui::ES_NUMBER)
            .at(2, 4)
            .size(90),
        label(u"Numero piante").at(3, 0),
        ctl(ControlKind::Edit, IDC_UNAR_CEPPI).at(3, 1).size(90),
        label(u"Di cui prod").at(3, 3),
        ctl(ControlKind::Edit, IDC_UNAR_PROD).at(3, 4).size(90),
        label(u"Sesti (cm)   su").at(4, 0),
        ctl(ControlKind::Edit, IDC_UNAR_SESTO_SU).at(4, 1).size(90),
        label(u"x").at(4, 2),
        label(u"Tra").at(4, 3),
        ctl(ControlKind::Edit, IDC_UNAR_SESTO_TRA).at(4, 4).size(90),
        label(u"Tipo impianto").at(5, 0),
        ctl(ControlKind::ComboBox, IDC_UNAR_TIPO_IMPI, u"", kCombo).at(5, 1).size(150),
        label(u"Tipo piante").at(5, 3),
        ctl(ControlKind::ComboBox, IDC_UNAR_TIPO_VIGN, u"", kCombo).at(5, 4).size(150),
        ctl(ControlKind::CheckBox, IDC_UNAR_SUPPL, u"Piante supplementari").at(6, 0).span(1, 2),
        label(u"Forma di  allevamento").at(7, 0).span(1, 2),
        label(u"Destinazione produttiva").at(7, 3).span(1, 2),
        ctl(ControlKind::ListBox, IDC_UNAR_FORMA, u"", kSortedList)
            .at(8, 0)
            .span(1, 2)
            .size(220, 70),
        ctl(ControlKind::ListBox, IDC_UNAR_DEST, u"", kSortedList)
            .at(8, 3)
            .span(1, 2)
            .size(220, 70),
        label(u"Variet\u00E0").at(9, 0).span(1, 5),
        ctl(ControlKind::ListBox, IDC_UNAR_VARIETA, u"", kSortedList)
            .at(10, 0)
            .span(1, 5)
            .size(460, 70),
        label(u"Poligono suolo:").at(11, 0).span(1, 2),
        label(u"Piante:").at(11, 3).span(1, 2),
        ctl(ControlKind::ListBox, IDC_UNAR_SUOLO, u"", ui::LBS_NOTIFY)
            .at(12, 0)
            .span(1, 2)
            .size(220, 70),
        ctl(ControlKind::ListBox, IDC_UNAR_PIANTE, u"", kSortedList)
            .at(12, 3)
            .span(1, 2)
            .size(220, 70),
        ctl(ControlKind::Static, IDC_UNAR_EDITING,
            u"Fase di editazione grafica attiva, salvare gis per modificare", ui::WS_HIDDEN)
            .at(13, 0)
            .span(1, 5),
        ctl(ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(14, 3),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(14, 4),
    };
    ui::resources::add_dialog(IDD_UNAR_DETTAGLIO, std::move(t));
  });
}

}  // namespace

VELMO_BEGIN_MESSAGE_MAP(CUnarDettaglio, ui::Dialog)
ui::on_lbn_selchange(IDC_UNAR_SUOLO, &CUnarDettaglio::OnSoilChosen),
    ui::on_lbn_selchange(IDC_UNAR_DEST, &CUnarDettaglio::OnDestinationChosen),
    ui::on_lbn_selchange(IDC_UNAR_PIANTE, &CUnarDettaglio::OnPlantChosen),
    VELMO_END_MESSAGE_MAP()

        CUnarDettaglio::CUnarDettaglio(unar_detail_context context, ui::Wnd* parent)
    : Dialog((register_template(), IDD_UNAR_DETTAGLIO), parent), context_(std::move(context)) {}

CUnarDettaglio::~CUnarDettaglio() {
  if (!context_.map) return;
  context_.map->clear_layers(kPicked);
  context_.map->invalidate();
}

void CUnarDettaglio::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_UNAR_NUMERO, unar_text);
  ui::DDX_Text(dx, IDC_UNAR_TIPO, type_text);
  ui::DDX_Text(dx, IDC_UNAR_CAMPAGNA, campaign_text);
  ui::DDX_Text(dx, IDC_UNAR_TIPO_VARI, variation_text);
  ui::DDX_Text(dx, IDC_UNAR_ANNO, year);
  ui::DDX_Text(dx, IDC_UNAR_AREA, area);
  ui::DDX_Text(dx, IDC_UNAR_AREA_SERV, service_area);
  ui::DDX_Text(dx, IDC_UNAR_CEPPI, plants);
  ui::DDX_Text(dx, IDC_UNAR_PROD, productive);
  ui::DDX_Text(dx, IDC_UNAR_SESTO_SU, along_row);
  ui::DDX_Text(dx, IDC_UNAR_SESTO_TRA, between_rows);
  ui::DDX_Text(dx, IDC_UNAR_IDEN_REGI, region_code);
  ui::DDX_Check(dx, IDC_UNAR_SUPPL, supplementary);
}

std::u16string CUnarDettaglio::Text(std::string_view section, std::string_view key,
                                    std::u16string_view def) const {
  return context_.catalogue ? context_.catalogue->get_wstring(key, def, section)
                            : std::u16string(def);
}

bool CUnarDettaglio::OnInitDialog() {
  Dialog::OnInitDialog();
  map_control& map = *context_.map;
  map_layer* unit = map.find_layer(kUnarLayer);
  unit_id_ = unit ? unit->current_id() : 0;
  if (unit && unit_id_ != 0) {
    unit_type_ = unit->get_long("tipo_unar");
    type_text = UnarDecodeDescription(map, unit_type_, "tipo_unar", unit->get_text("tipo_unar"),
                                      "0", u"N.D.");
    unar_text = unit->get_wtext("unar");
    year = unit->get_wtext("anno_impi");
    if (values_mode) {
      area = unit->get_wtext("area");
      service_area = unit->get_wtext("area_serv");
      plants = unit->get_wtext("num_ceppi");
      productive = unit->get_wtext("num_pian_prod");
    }
    along_row = unit->get_wtext("sesto_su_fila");
    between_rows = unit->get_wtext("sesto_tra_file");
    region_code = unit->get_wtext("iden_regi");
    supplementary = unit->get_long("supplementari") > 0;
    campaign_text = unit->get_wtext("campagna");
    if (campaign_text.empty()) campaign_text = u"INS";
    variation_text = UnarDecodeDescription(map, unit_type_, "COD_TIPO_VARI",
                                           unit->get_text("COD_TIPO_VARI"), "0", u"INS");
    for (const coded_field& c : kCoded)
      if (c.id != IDC_UNAR_VARIETA)
        FillCoded(c.id, unit_type_, c.field, "0", unit->get_text(c.field));
    FillVarieties(unit_type_, unit_type_ == 1 && unit->get_long("cod_dest_prod") == 0
                                  ? std::string_view("0")
                                  : std::string_view(unit->get_text("cod_dest_prod")));
  }
  if (values_mode) {
    FillLinks(unit && unit_id_ != 0 ? unit->get_long("gruppo") : 0);
  } else {
    for (int32_t id : {IDC_UNAR_AREA, IDC_UNAR_CEPPI, IDC_UNAR_PROD})
      if (ui::Wnd* w = GetDlgItem(id)) w->EnableWindow(false);
  }
  if (context_.graphic_editing && !context_.field_viewer)
    if (ui::Wnd* w = GetDlgItem(IDC_UNAR_EDITING)) w->ShowWindow(true);
  if (context_.field_viewer)
    if (ui::Wnd* w = GetDlgItem(IDC_UNAR_AREA_SERV)) w->ShowWindow(false);
  UpdateData(false);
  opened_ = {year,         area,        plants,        productive, along_row,
             between_rows, region_code, supplementary, soil_line};
  for (size_t i = 0; i < std::size(kCoded); ++i) opened_.chosen[i] = ChosenData(kCoded[i].id);
  return true;
}

void CUnarDettaglio::FillCoded(int32_t id, int32_t type, std::string_view field,
                               std::string_view flag, std::string_view current) {
  map_control& map = *context_.map;
  if (auto* combo = Item<ui::ComboBox>(id)) {
    UnarFillDecodeBox(*combo, map, type, field, flag, current);
    keep_unlisted(*combo, current);
  }
  if (auto* list = Item<ui::ListBox>(id)) {
    UnarFillDecodeBox(*list, map, type, field, flag, current);
    keep_unlisted(*list, current);
  }
}

// The data of the item chosen in a coded list, -1 without a choice.
int64_t CUnarDettaglio::ChosenData(int32_t id) {
  if (auto* combo = Item<ui::ComboBox>(id)) {
    const int sel = combo->GetCurSel();
    return sel < 0 ? -1 : combo->GetItemData(sel);
  }
  if (auto* list = Item<ui::ListBox>(id)) {
    const int sel = list->GetCurSel();
    return sel < 0 ? -1 : list->GetItemData(sel);
  }
  return -1;
}

// The code chosen in a coded list: `kept` for the item of a stored code
// without an entry, "" without a choice.
std::string CUnarDettaglio::ChosenCode(int32_t id, std::string_view kept) {
  const int64_t data = ChosenData(id);
  if (data == kKeptCode) return std::string(kept);
  return data < 0 ? std::string() : UnarDecodeCode(*context_.map, int32_t(data));
}

// Varieties of the destination `destination_code`: of field "COD_VARI_UNI"
// for a unit of type 1 without a destination ("0"), else of field
// "cod_varieta" under that code as flag; the unit's own variety selected.
void CUnarDettaglio::FillVarieties(int32_t type, std::string_view destination_code) {
  map_layer* unit = context_.map->find_layer(kUnarLayer);
  if (!unit || !unit->seek(unit_id_)) return;
  const bool single = type == 1 && destination_code == "0";
  FillCoded(IDC_UNAR_VARIETA, type, single ? "COD_VARI_UNI" : "cod_varieta",
            single ? std::string_view("0") : destination_code, unit->get_text("cod_varieta"));
}

// The soil polygons, the unit's own (`group`) chosen, and the plant groups.
void CUnarDettaglio::FillLinks(int32_t group) {
  soil_line = -1;
  if (auto* list = Item<ui::ListBox>(IDC_UNAR_SUOLO)) {
    list->ResetContent();
    if (map_layer* soil = context_.map->find_layer(kUnarSoilLayer)) {
      for (soil->first(); !soil->eof(); soil->next()) {
        const int line = list->InsertString(-1, soil->get_wtext("prog_poligono") + u") " +
                                                    soil->get_wtext("cod_varieta") + u" - " +
                                                    soil->get_wtext("area_colt") + u" mq");
        list->SetItemData(line, soil->current_id());
        const int32_t key =
            context_.field_viewer ? soil->current_id() : soil->get_long("prog_poligono");
        if (key == group) soil_line = line;
      }
    }
    list->SetCurSel(soil_line);
  }
  if (auto* list = Item<ui::ListBox>(IDC_UNAR_PIANTE)) {
    list->ResetContent();
    if (map_layer* plant = context_.map->find_layer(kUnarPlantLayer))
      for (plant->first(); !plant->eof(); plant->next())
        list->SetItemData(list->AddString(plant->get_wtext("prog_poligono") + u") " +
                                          plant->get_wtext("cod_varieta") + u" - " +
                                          plant->get_wtext("nume_pian") + u" piante"),
                          plant->current_id());
  }
}

void CUnarDettaglio::OnSoilChosen() {
  auto* list = Item<ui::ListBox>(IDC_UNAR_SUOLO);
  map_layer* soil = context_.map->find_layer(kUnarSoilLayer);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || !soil) return;
  UpdateData(true);
  soil_line = sel;
  const auto id = int32_t(list->GetItemData(sel));
  soil->seek(id);
  const double cultivated = soil->get_double("area_colt");
  map_layer* soil_picked = context_.map->find_layer(kSoilPicked);
  map_layer* plant_picked = context_.map->find_layer(kPlantPicked);
  if (soil_picked) soil_picked->clear();
  if (plant_picked) plant_picked->clear();
  if (soil_picked && soil_picked->pick_set()) soil_picked->pick_set()->add(id);
  context_.map->invalidate();
  area = context_.field_viewer ? polygon_area_text(*soil) : double_to_wtext(cultivated);
  UpdateData(false);
}

void CUnarDettaglio::OnPlantChosen() {
  auto* list = Item<ui::ListBox>(IDC_UNAR_PIANTE);
  map_layer* plant = context_.map->find_layer(kUnarPlantLayer);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || !plant) return;
  UpdateData(true);
  const auto id = int32_t(list->GetItemData(sel));
  plant->seek(id);
  plants = productive = int_to_wstring(plant->get_long("nume_pian"));
  map_layer* plant_picked = context_.map->find_layer(kPlantPicked);
  map_layer* soil_picked = context_.map->find_layer(kSoilPicked);
  if (plant_picked) plant_picked->clear();
  if (soil_picked) soil_picked->clear();
  if (plant_picked && plant_picked->pick_set()) plant_picked->pick_set()->add(id);
  context_.map->invalidate();
  UpdateData(false);
}

void CUnarDettaglio::OnDestinationChosen() {
  map_layer* unit = context_.map->find_layer(kUnarLayer);
  if (!unit || !unit->seek(unit_id_)) return;
  FillVarieties(unit_type_, ChosenCode(IDC_UNAR_DEST, unit->get_text("cod_dest_prod")));
}

void CUnarDettaglio::OnOK() {
  map_control& map = *context_.map;
  if (context_.graphic_editing && !context_.field_viewer) {
    ui::MessageBox(this, Text("error_edit", "err_esci", u"Uscire dalla fase di editing grafico"),
                   Text("GLOBAL", "lbl_info", u"Informazione"), ui::MB_ICONINFORMATION | ui::MB_OK);
    return;
  }
  UpdateData(true);
  // What the surface and the link become, decided before anything is
  // written: a refused link leaves the record as it was.
  int32_t link = 0;
  // The polygon's area wins over the typed one (a plain pair: GCC 12 takes
  // an optional<double> here for uninitialised).
  bool has_cultivated = false;
  double cultivated = 0;
  auto* soil_list = Item<ui::ListBox>(IDC_UNAR_SUOLO);
  map_layer* soil = map.find_layer(kUnarSoilLayer);
  if (soil_line >= 0 && soil_list && soil &&
      soil->seek(int32_t(soil_list->GetItemData(soil_line)))) {
    link = soil->get_long("prog_poligono");
    const double colt = soil->get_double("area_colt");
    if (colt > wtext_to_double(area)) {
      has_cultivated = true;
      cultivated = colt;
    }
  }
  std::u16string surface = area;
  if (context_.field_viewer) {
    const bool linked = soil_line >= 0 && soil_list && soil &&
                        soil->seek(int32_t(soil_list->GetItemData(soil_line)));
    link = linked ? soil->current_id() : 0;
    if (linked) surface = polygon_area_text(*soil);
    has_cultivated = false;
  }
  if (link == 0 && !context_.field_viewer &&
      ui::MessageBox(this,
                     Text("error_edit", "err_no_collegamento",
                          u"L'unar non \u00E8 stata collegata ad alcun poligono, vuoi continuare?"),
                     Text("GLOBAL", "lbl_info", u"Informazione"),
                     ui::MB_ICONQUESTION | ui::MB_YESNO) != ui::IDYES)
    return;

  map_layer* unit = map.find_layer(kUnarLayer);
  if (!unit || !unit->seek(unit_id_)) {
    EndDialog(ui::IDOK);
    return;
  }
  // Only what the user changed is written: a field he did not touch keeps
  // its value, whatever the decode table or the soil list can show.
  bool changed = false;
  const auto put = [&](const char* field, const std::u16string& now, const std::u16string& was) {
    if (now == was) return;
    unit->set_wtext(field, now);
    changed = true;
  };
  if (area != opened_.area || soil_line != opened_.soil_line) {
    if (has_cultivated) {
      unit->set_double("area", cultivated);
      changed = true;
    } else if (!surface.empty()) {
      unit->set_wtext("area", surface);
      changed = true;
    }
  }
  if (unit->get_long("gruppo") != link) {
    unit->set_long("gruppo", link);
    changed = true;
  }
  put("anno_impi", year, opened_.year);
  if (values_mode) {
    put("num_ceppi", plants, opened_.plants);
    put("num_pian_prod", productive, opened_.productive);
  }
  put("sesto_su_fila", along_row, opened_.along_row);
  put("sesto_tra_file", between_rows, opened_.between_rows);
  put("iden_regi", region_code, opened_.region_code);
  if (supplementary != opened_.supplementary) {
    unit->set_long("supplementari", supplementary ? 1 : 0);
    changed = true;
  }
  for (size_t i = 0; i < std::size(kCoded); ++i) {
    if (ChosenData(kCoded[i].id) == opened_.chosen[i]) continue;
    unit->set_text(kCoded[i].field, ChosenCode(kCoded[i].id, unit->get_text(kCoded[i].field)));
    changed = true;
  }
  const bool fresh = unit->get_text("campagna").empty();
  if (!changed && !fresh) {
    EndDialog(ui::IDCANCEL);
    return;
  }
  if (!context_.field_viewer) unit->set_long("campagna", context_.campaign_year);
  unit->set_long("COD_TIPO_VARI", context_.field_survey_technician.empty() ? 9 : 8);
  unit->update_indexes();
  EndDialog(ui::IDOK);
}

}  // namespace velmo
