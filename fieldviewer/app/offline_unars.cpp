#include "fieldviewer/app/offline_unars.h"

#include <string>
#include <vector>

#include "client/dialogs/unar_dettaglio.h"
#include "client/unar/tree_units.h"
#include "client/unar/unar_list.h"
#include "core/record_filter.h"
#include "fieldviewer/sheet/sheet_workspace.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_command.h"
#include "mapctl/table_ops.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kAllUnits = "tuttounar";
constexpr std::string_view kAllUnitsPicked = "tuttounar_picked";
constexpr std::string_view kDetailPicked = "tolmunar_suolo_picked;tolmunar_piante_picked";

int32_t register_template() {
  using K = ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = u"Elenco unit\u00E0 arboree";
  t.controls = {
      ctl(K::ListView, IDC_UNARS_LISTA, u"",
          ui::LVS_SHOWSELALWAYS | ui::LVS_SINGLESEL | ui::WS_BORDER)
          .at(0, 0)
          .span(1, 4)
          .size(420, 160),
      ctl(K::ComboBox, IDC_UNARS_TIPO, u"", ui::CBS_DROPDOWNLIST | ui::CBS_SORT)
          .at(1, 0)
          .span(1, 2)
          .size(200),
      ctl(K::Button, IDC_UNARS_CREA, u"Crea unit\u00E0").at(1, 2),
      ctl(K::Button, IDC_UNARS_DETTAGLI, u"Dettagli unit\u00E0").at(2, 0),
      ctl(K::Button, IDC_UNARS_CANCELLA, u"Cancella unit\u00E0").at(2, 1),
      ctl(K::Button, ui::IDOK, u"Salva", ui::BS_DEFPUSHBUTTON).at(3, 2),
      ctl(K::Button, ui::IDCANCEL, u"Annulla").at(3, 3),
  };
  ui::resources::add_dialog(IDD_UNARS_LOCALE, std::move(t));
  return IDD_UNARS_LOCALE;
}

// The saved form of a unit's link: the soil record's own gruppo, 0 when the
// unit has no link, the record is gone or carries none.
int32_t saved_link(map_layer& soil, int32_t link) {
  if (link <= 0 || !soil.seek(link) || soil.is_null("gruppo")) return 0;
  return soil.get_long("gruppo");
}

}  // namespace

int32_t CopyParcelRecords(map_control& map, int32_t parcel, std::string_view source,
                          std::string_view destination) {
  map_layer* from = map.find_layer(source);
  map_layer* picked = map.find_layer(std::string(source) + "_picked");
  map_layer* to = map.find_layer(destination);
  if (!from || !picked || !to) return 0;
  const int32_t n = layer_index_find(std::to_string(parcel), *from, 1, true, picked->pick_set());
  layer_copy_records(*picked, *to);
  picked->clear();
  return n;
}

bool LoadParcelUnarLocal(map_control& map, int32_t parcel) {
  map_layer* units = map.find_layer(kUnarLayer);
  map_layer* all = map.find_layer(kAllUnits);
  map_layer* all_picked = map.find_layer(kAllUnitsPicked);
  map_layer* soil = map.find_layer(kUnarSoilLayer);
  map_layer* plants = map.find_layer(kUnarPlantLayer);
  if (!units || !all || !all_picked || !soil || !plants) return false;
  units->clear();
  layer_index_find(std::to_string(parcel), *all, 1, true, all_picked->pick_set());
  layer_copy_records(*all_picked, *units);
  soil->clear();
  plants->clear();
  CopyParcelRecords(map, parcel, "suolo_lav", kUnarSoilLayer);
  CopyParcelRecords(map, parcel, "suolo_ext", kUnarSoilLayer);
  CopyParcelRecords(map, parcel, "piante_lav", kUnarPlantLayer);
  CopyParcelRecords(map, parcel, "piante_ext", kUnarPlantLayer);

  // Each unit's link becomes the id of the soil record that carries it.
  std::vector<int32_t> unit_ids, soil_ids;
  units->all_ids(unit_ids);
  soil->all_ids(soil_ids);
  for (const int32_t id : unit_ids) {
    if (!units->seek(id)) continue;
    const int32_t group = units->get_long("gruppo");
    if (group <= 0) continue;
    int32_t link = 0;
    for (const int32_t s : soil_ids)
      if (soil->seek(s) && soil->get_long("gruppo") == group) link = s;
    units->seek(id);
    units->set_long("gruppo", link);
  }
  return true;
}

namespace offline {

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CUnars, ui::Dialog)
  ui::on_bn_clicked(IDC_UNARS_CREA, &CUnars::OnCreaUnita),
  ui::on_bn_clicked(IDC_UNARS_DETTAGLI, &CUnars::OnDettagliUnitaLocale),
  ui::on_bn_clicked(IDC_UNARS_CANCELLA, &CUnars::OnCancellaUnitaLocale),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CUnars::CUnars(sheet_workspace& ws, int32_t parcel, ui::Wnd* parent)
    : Dialog(register_template(), parent), m_idParticella(parcel), ws_(ws), map_(*ws.map) {}

CUnars::~CUnars() { map_.repaint_now(); }

void CUnars::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_UNARS_LISTA, m_listUnar);
  ui::DDX_Control(dx, IDC_UNARS_TIPO, m_comboTipo);
}

bool CUnars::OnInitDialog() {
  Dialog::OnInitDialog();
  LoadParcelUnarLocal(map_, m_idParticella);
  FillList();
  return true;
}

void CUnars::FillList() {
  UnarFillTypeCombo(m_comboTipo, map_);
  m_maxUnar = UnarFillList(m_listUnar, map_, 0);
}

void CUnars::OnCreaUnita() {
  const std::optional<int32_t> type = UnarChosenType(m_comboTipo, map_);
  if (!type) return;
  if (UnarCreateRecord(map_, m_maxUnar, *type, m_idParticella) == 0) return;
  // The number is taken even when the details are cancelled: the unit stays
  // in the layer, and the next one must not take its number again.
  ++m_maxUnar;
  edit_current_unit();
}

void CUnars::OnDettagliUnitaLocale() {
  const int mark = m_listUnar.GetSelectionMark();
  if (mark < 0) return;
  map_layer* units = map_.find_layer(kUnarLayer);
  if (!units) return;
  units->seek(int32_t(m_listUnar.GetItemData(mark)));
  edit_current_unit();
}

void CUnars::edit_current_unit() {
  unar_detail_context context;
  context.map = &map_;
  context.field_survey_technician = ws_.cod_tecnico;
  context.field_viewer = true;
  {
    CUnarDettaglio detail(context, this);
    if (detail.DoModal() == ui::IDOK) FillList();
  }
  map_.clear_layers(kDetailPicked);
  map_.invalidate();
}

void CUnars::OnOK() { OnSalvaLocale(); }

void CUnars::OnSalvaLocale() {
  map_layer* all = map_.find_layer(kAllUnits);
  map_layer* all_picked = map_.find_layer(kAllUnitsPicked);
  map_layer* units = map_.find_layer(kUnarLayer);
  map_layer* soil = map_.find_layer(kUnarSoilLayer);
  if (!all || !all_picked || !units || !soil) return;
  layer_index_find(std::to_string(m_idParticella), *all, 1, true, all_picked->pick_set());
  all->delete_picked(*all_picked->pick_set());
  all_picked->notify();

  // The links as the work files hold them, in the copy's order.
  std::vector<int32_t> ids, links;
  units->all_ids(ids);
  for (const int32_t id : ids) {
    const int32_t link = units->seek(id) ? units->get_long("gruppo") : 0;
    links.push_back(saved_link(*soil, link));
  }
  recordset& rs = *all->recordset();
  const int32_t first_new = int32_t(rs.last_id()) + 1;
  layer_copy_records(*units, *all);
  for (int32_t id = first_new, i = 0; id <= int32_t(rs.last_id()) && size_t(i) < links.size();
       ++id, ++i) {
    if (!all->seek(id)) continue;
    all->set_long("gruppo", links[size_t(i)]);
    all->update_indexes();
  }
  EndDialog(ui::IDOK);
}

void CUnars::OnCancellaUnitaLocale() {
  const int mark = m_listUnar.GetSelectionMark();
  if (mark < 0) return;
  map_layer* units = map_.find_layer(kUnarLayer);
  map_layer* all = map_.find_layer(kAllUnits);
  const auto record_id = int32_t(m_listUnar.GetItemData(mark));
  if (!units || !all || !units->seek(record_id)) {
    map_.invalidate();
    return;
  }
  const int32_t unar = units->get_long("unar");
  // Both terms must hold: the filter language joins terms with '&'.
  const auto filter = record_filter::compile("id_particella = " + std::to_string(m_idParticella) +
                                             " & unar = " + std::to_string(unar));
  layer_filter_delete(*all, *filter);
  all->notify();
  units->remove_ids(record_id);
  m_listUnar.DeleteItem(mark);
  map_.invalidate();
}

}  // namespace offline
}  // namespace velmo
