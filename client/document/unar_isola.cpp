#include "client/document/unar_isola.h"

#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "client/dialogs/unar_dettaglio.h"
#include "client/entities/entita_particelle.h"
#include "client/entities/entita_request.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/unar/tree_units.h"
#include "core/bin_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/spatial_ops.h"
#include "mapctl/table_ops.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int32_t kParcelGroup = 1190, kUnitGroup = 1191, kLandGroup = 1192;
constexpr std::string_view kIslandPicked =
    "tot_tolmunar_picked;tot_tolmunar_suolo_picked;tot_tolmunar_piante_picked";
constexpr std::string_view kParcelLayers = "tolmunar;tolmunar_suolo;tolmunar_piante";
constexpr std::string_view kSoilPicked = "tot_tolmunar_suolo_picked";
constexpr std::string_view kPlantPicked = "tot_tolmunar_piante_picked";
constexpr std::string_view kPlantFilter = "piante_part_corrente";

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using K = ui::ControlKind;
    using ui::ctl;
    constexpr uint32_t kList = ui::WS_BORDER | ui::LVS_SHOWSELALWAYS;
    ui::DialogTemplate t;
    t.caption = u"Unit\u00E0 arboree su pi\u00F9 particelle";
    t.controls = {
        ctl(K::GroupBox, kParcelGroup, u"Elenco particelle").at(0, 0).span(1, 2),
        ctl(K::ListView, IDC_UNAR_ISOLA_PARTICELLE, u"", kList)
            .at(0, 0)
            .span(2, 1)
            .size(348, 140)
            .in(kParcelGroup),
        ctl(K::Button, IDC_UNAR_ISOLA_EDIT, u"Edit Unar").at(0, 1).in(kParcelGroup),
        ctl(K::Button, IDC_UNAR_ISOLA_CENTRA, u"Centra").at(1, 1).in(kParcelGroup),
        ctl(K::GroupBox, kUnitGroup, u"Totale unit\u00E0 arboree sulle particelle")
            .at(1, 0)
            .span(1, 2),
        ctl(K::ListView, IDC_UNAR_ISOLA_UNAR, u"", kList)
            .at(0, 0)
            .span(2, 1)
            .size(346, 130)
            .in(kUnitGroup),
        ctl(K::Button, IDC_UNAR_ISOLA_CANCELLA, u"Cancella").at(1, 1).in(kUnitGroup),
        ctl(K::GroupBox, kLandGroup, u"Totale suolo e piante sull'isola").at(2, 0).span(1, 2),
        ctl(K::ListView, IDC_UNAR_ISOLA_SUOLO, u"", kList).at(0, 0).size(232, 126).in(kLandGroup),
        ctl(K::ListView, IDC_UNAR_ISOLA_PIANTE, u"", kList).at(0, 1).size(232, 126).in(kLandGroup),
        ctl(K::ComboBox, IDC_UNAR_ISOLA_TIPO, u"", ui::CBS_DROPDOWNLIST | ui::CBS_SORT)
            .at(1, 0)
            .size(176)
            .in(kLandGroup),
        ctl(K::Button, IDC_UNAR_ISOLA_CREA, u"Crea unar su suolo/piante selezionati")
            .at(1, 1)
            .in(kLandGroup),
        ctl(K::Button, ui::IDCANCEL, u"Annulla", ui::WS_HIDDEN).at(3, 0),
        ctl(K::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(3, 1),
    };
    ui::resources::add_dialog(IDD_UNAR_ISOLA, std::move(t));
  });
}

// Report rows carry 32-bit keys; the sign comes back on reading.
uint64_t row_data(int32_t key) { return uint64_t(uint32_t(key)); }
int32_t row_key(uint64_t data) { return int32_t(uint32_t(data)); }

int32_t first_selected_key(const CReportCtrl& list, bool& any) {
  std::vector<int> rows;
  list.GetSelectedItems(rows);
  any = !rows.empty();
  return any ? row_key(list.GetItemData(rows[0])) : 0;
}

// Wrapping 32-bit sums by key, keys ascending.
struct key_sums {
  int32_t first = 0, second = 0;
};
std::map<int32_t, key_sums> sums_by(map_layer* layer, std::string_view key, std::string_view a,
                                    std::string_view b) {
  std::map<int32_t, key_sums> out;
  if (layer == nullptr) return out;
  for (layer->first(); !layer->eof(); layer->next()) {
    key_sums& s = out[layer->get_long(key)];
    s.first = int32_t(uint32_t(s.first) + uint32_t(layer->get_long(a)));
    if (!b.empty()) s.second = int32_t(uint32_t(s.second) + uint32_t(layer->get_long(b)));
  }
  return out;
}

}  // namespace

VELMO_BEGIN_MESSAGE_MAP(CUnarIsola, ui::Dialog)
ui::on_bn_clicked(IDC_UNAR_ISOLA_EDIT, &CUnarIsola::OnEditUnar),
    ui::on_bn_clicked(IDC_UNAR_ISOLA_CREA, &CUnarIsola::OnCreaUnar),
    ui::on_bn_clicked(IDC_UNAR_ISOLA_CENTRA, &CUnarIsola::OnCentra),
    ui::on_bn_clicked(IDC_UNAR_ISOLA_CANCELLA, &CUnarIsola::OnCancella),
    VELMO_END_MESSAGE_MAP()

        CUnarIsola::CUnarIsola(CTolmviewV2Doc* doc, int32_t id_ilo)
    : Dialog((register_template(), IDD_UNAR_ISOLA), nullptr), m_pDoc(doc), m_idIlo(id_ilo) {}

CUnarIsola::~CUnarIsola() {
  for (std::string_view name : {kIslandUnarLayer, kIslandSoilLayer, kIslandPlantLayer})
    m_pDoc->map.remove_layer(name);
}

void CUnarIsola::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_UNAR_ISOLA_PARTICELLE, m_listParticelle);
  ui::DDX_Control(dx, IDC_UNAR_ISOLA_UNAR, m_listUnar);
  ui::DDX_Control(dx, IDC_UNAR_ISOLA_SUOLO, m_listSuolo);
  ui::DDX_Control(dx, IDC_UNAR_ISOLA_PIANTE, m_listPiante);
  ui::DDX_Control(dx, IDC_UNAR_ISOLA_TIPO, m_comboTipo);
}

std::u16string CUnarIsola::Text(std::string_view section, std::string_view key) const {
  return theApp().message_catalogue.get_wstring(key, u"", section);
}

bool CUnarIsola::Ask(std::string_view section, std::string_view key) {
  return ui::MessageBox(this, Text(section, key), Text("GLOBAL", "lbl_info"),
                        ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

void CUnarIsola::FillDecodeCombo(ui::ComboBox& combo, map_control& map, std::string_view field,
                                 std::string_view flag, std::string_view current) {
  UnarFillDecodeBox(combo, map, 0, field, flag, current);
}

bool CUnarIsola::OnInitDialog() {
  Dialog::OnInitDialog();
  map_control& map = m_pDoc->map;
  m_pDoc->GetPartIloDesc(m_idIlo, m_idParticelle, m_descParticelle);
  if (m_comboTipo.GetCount() == 0) FillDecodeCombo(m_comboTipo, map, "TIPO_UNAR", "0", "");
  m_listParticelle.SetColumnHeader(u"Id, 0; Desc, 200");
  m_listUnar.SetColumnHeader(u"Tipo, 80; Supe (mq), 70; Piante, 50");
  m_listSuolo.SetColumnHeader(u"Codice, 70; Supe (mq), 70");
  m_listPiante.SetColumnHeader(u"Codice, 70; Piante, 70");
  for (size_t i = 0; i < m_idParticelle.size(); ++i) {
    const int row =
        m_listParticelle.InsertItem(kReportAppend, to_wide(int_to_string(m_idParticelle[i])),
                                    std::vector<std::u16string>{to_wide(m_descParticelle[i])});
    m_listParticelle.SetItemData(row, row_data(m_idParticelle[i]));
  }
  map.add_layer(kIslandUnarLayer, geometry_kind::none, kUnarLayer);
  map.add_layer(kIslandSoilLayer, geometry_kind::polygon, kUnarSoilLayer);
  map.add_layer(kIslandPlantLayer, geometry_kind::multipoint, kUnarPlantLayer);
  map.set_layer_style("tolmunar_suolo", kIslandSoilLayer);
  map.set_layer_style("tolmunar_piante", kIslandPlantLayer);
  map.set_layer_style("tolmunar_suolo_evid", kSoilPicked);
  map.set_layer_style("tolmunar_piante_evid", kPlantPicked);
  RefreshTotals();
  return true;
}

void CUnarIsola::RefreshTotals() {
  map_control& map = m_pDoc->map;
  map_layer* units = map.find_layer(kIslandUnarLayer);
  map_layer* soil = map.find_layer(kIslandSoilLayer);
  map_layer* plants = map.find_layer(kIslandPlantLayer);
  map_layer* parcel_units = map.find_layer(kUnarLayer);
  map_layer* parcel_soil = map.find_layer(kUnarSoilLayer);
  map_layer* parcel_plants = map.find_layer(kUnarPlantLayer);
  for (map_layer* l : {units, soil, plants})
    if (l) map.clear_layers(l->name);
  for (int32_t parcel : m_idParticelle) {
    if (!LoadParcelUnar(map, m_pDoc->main_session, parcel)) continue;
    const std::pair<map_layer*, map_layer*> copies[] = {
        {parcel_units, units}, {parcel_soil, soil}, {parcel_plants, plants}};
    for (const auto& [from, to] : copies)
      if (from && to) layer_copy_records(*from, *to);
  }
  m_listUnar.DeleteAllItems();
  m_listSuolo.DeleteAllItems();
  m_listPiante.DeleteAllItems();
  for (const auto& [type, s] : sums_by(units, "tipo_unar", "AREA", "NUM_CEPPI")) {
    const std::u16string description =
        UnarDecodeDescription(map, type, "TIPO_UNAR", int_to_string(type), "", u"N.D.");
    const int row =
        m_listUnar.InsertItem(kReportAppend, description,
                              std::vector<std::u16string>{to_wide(int_to_string(s.first)),
                                                          to_wide(int_to_string(s.second))});
    m_listUnar.SetItemData(row, row_data(type));
  }
  const struct {
    CReportCtrl* list;
    map_layer* layer;
    std::string_view value;
  } lands[] = {{&m_listSuolo, soil, "area_colt"}, {&m_listPiante, plants, "nume_pian"}};
  for (const auto& land : lands) {
    for (const auto& [code, s] : sums_by(land.layer, "cod_varieta", land.value, "")) {
      const int row =
          land.list->InsertItem(kReportAppend, to_wide(int_to_string(code)),
                                std::vector<std::u16string>{to_wide(int_to_string(s.first))});
      land.list->SetItemData(row, row_data(code));
    }
  }
}

void CUnarIsola::OnEditUnar() {
  map_control& map = m_pDoc->map;
  map.clear_layers(kIslandPicked);
  map.clear_layers(kParcelLayers);
  bool any = false;
  const int32_t parcel = first_selected_key(m_listParticelle, any);
  if (!any) return;
  if (m_pDoc->show_unars && m_pDoc->show_unars(parcel, 0)) RefreshTotals();
}

void CUnarIsola::OnCentra() {
  bool any = false;
  const int32_t id = first_selected_key(m_listParticelle, any);
  auto* parcels = dynamic_cast<entitaParticelle*>(m_pDoc->parcel_entity);
  if (!any || parcels == nullptr) return;
  map_control& map = m_pDoc->map;
  bool fetched = false;
  const extent box = parcels->LoadById(map, m_pDoc->main_session, id, &fetched);
  if (box.x2 - box.x1 == 0) return;
  map.zoom(4, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
  if (fetched) parcels->Load(map, m_pDoc->main_session);
  parcels->SelectByValue(map, true, id, "");
}

void CUnarIsola::OnCancella() {
  bool any = false;
  const int32_t type = first_selected_key(m_listUnar, any);
  if (!any || !Ask("error_edit", "canc_unar") || type <= 0) return;
  const std::string now = m_pDoc->GetServerTime();
  if (now.empty()) return;
  bin_store params = bin_store::init_marked();
  params.put_string(now);
  params.put_string(m_pDoc->user_name);
  params.put_int(m_idIlo);
  params.put_int(type);
  params.finish();
  if (entita_request(m_pDoc->map, m_pDoc->main_session, 2, "cancella_unar_isola", params,
                     "execute_service", false) == entita_reply::ok)
    RefreshTotals();
}

int32_t CUnarIsola::CountPlants(map_control& map, int32_t soil_id, int32_t parcel,
                                int32_t plant_code) {
  map_layer* island_plants = map.find_layer(kPlantPicked);
  map_layer* soil = map.find_layer(kSoilPicked);
  map_layer* scratch = map.find_layer(kUnarPlantLayer);
  if (!island_plants || !soil || !scratch) return 0;
  map.define_filter(kPlantFilter, "id_particella = " + int_to_string(parcel));
  island_plants->clear();
  map.apply_filter(kPlantPicked, kPlantFilter);
  scratch->clear();
  layer_copy_records(*island_plants, *scratch);
  soil->clear();
  soil->pick_set()->add(soil_id);
  layer_multipoints_interior(*scratch, *soil, true);
  int32_t count = 0;
  for (scratch->first(); !scratch->eof(); scratch->next())
    if (scratch->get_long("cod_varieta") == plant_code)
      if (const auto* points = std::get_if<vertex_list>(scratch->current_geometry()))
        count += points->count();
  return count;
}

// inserisci_unar, the island form (marked values): an empty first list
// (end mark only); per new unit an item mark and text T, text T, text
// user, then s32 id_particella, unar, tipo_unar, prog_poligono, area
// (area_colt truncated), SESTO_SU_FILA, SESTO_TRA_FILE, plants, ANNO_IMPI,
// text FORMA_ALL, s32 FLAG_IRRI, COD_DEST_PROD, COD_TIPO_COLT, text
// COD_VARIETA ("0" when null), s32 plants, COD_TIPO_VARI, COD_TIPO_VIGN,
// TIPO_IMPI, text IDEN_REGI, s32 SUPPLEMENTARI, campaign year,
// id_indirizzo; the end mark; an item mark and s32 per parcel ascending;
// the end mark. T is the server time as it came, also empty.
void CUnarIsola::OnCreaUnar() {
  map_control& map = m_pDoc->map;
  const int sel = m_comboTipo.GetCurSel();
  if (sel <= 0) return;
  const std::string type_code = UnarDecodeCode(map, int32_t(m_comboTipo.GetItemData(sel)));
  const int32_t type = is_integer(type_code) ? string_to_int(type_code) : 0;
  bool any = false;
  const int32_t soil_code = first_selected_key(m_listSuolo, any);
  if (!any) return;
  bool any_plant = false;
  const int32_t plant_code = first_selected_key(m_listPiante, any_plant);
  m_listParticelle.UnselectAll();

  map_layer* units = map.find_layer(kIslandUnarLayer);
  map_layer* soil = map.find_layer(kIslandSoilLayer);
  map_layer* templ = map.find_layer(kUnarLayer);
  if (!units || !soil || !templ) return;
  struct soil_polygon {
    int32_t id, parcel, prog, area;
  };
  std::vector<soil_polygon> chosen;
  for (soil->first(); !soil->eof(); soil->next())
    if (soil->get_long("cod_varieta") == soil_code)
      chosen.push_back({soil->current_id(), soil->get_long("id_particella"),
                        soil->get_long("prog_poligono"), soil->get_long("area_colt")});

  std::map<int32_t, int32_t> last_unar;
  std::set<int32_t> parcels;
  for (const soil_polygon& s : chosen) {
    int32_t& last = last_unar.emplace(s.parcel, 0).first->second;
    for (units->first(); !units->eof(); units->next()) {
      if (units->get_long("id_particella") != s.parcel) continue;
      last = std::max(last, units->get_long("unar"));
      if (units->get_long("tipo_unar") == type) {
        parcels.insert(s.parcel);
        m_listParticelle.SelectItemByData(row_data(s.parcel));
      }
    }
  }
  if (!parcels.empty() && !Ask("error_edit", "unar_suolo_esiste")) return;
  if (plant_code == 0 && m_listPiante.GetItemCount() > 0 && !Ask("info_edit", "no_piante_sel"))
    return;

  templ->clear();
  const int32_t template_id = templ->recordset()->insert_geometry(0, geometry_value{});
  templ->seek(template_id);
  templ->set_long("unar", 1);
  templ->set_long("tipo_unar", type);
  templ->update_indexes();
  {
    CUnarDettaglio detail(m_pDoc->UnarDetailContext(), this);
    detail.values_mode = false;
    if (detail.DoModal() != ui::IDOK) {
      map.repaint_now();
      return;
    }
  }

  const std::string now = m_pDoc->GetServerTime();
  bin_store params = bin_store::init_marked();
  params.put_end_mark();
  parcels.clear();
  for (const soil_polygon& s : chosen) {
    parcels.insert(s.parcel);
    const int32_t plants = plant_code > 0 ? CountPlants(map, s.id, s.parcel, plant_code) : 0;
    const int32_t unar = ++last_unar[s.parcel];
    templ->seek(template_id);
    const auto whole = [&](std::string_view column) { params.put_int(templ->get_long(column)); };
    params.put_item_mark();
    params.put_string(now);
    params.put_string(now);
    params.put_string(m_pDoc->user_name);
    for (int32_t v : {s.parcel, unar, type, s.prog, s.area}) params.put_int(v);
    whole("SESTO_SU_FILA");
    whole("SESTO_TRA_FILE");
    params.put_int(plants);
    whole("ANNO_IMPI");
    params.put_string(templ->get_text("FORMA_ALL"));
    whole("FLAG_IRRI");
    whole("COD_DEST_PROD");
    whole("COD_TIPO_COLT");
    params.put_string(templ->is_null("COD_VARIETA") ? std::string("0")
                                                    : templ->get_text("COD_VARIETA"));
    params.put_int(plants);
    whole("COD_TIPO_VARI");
    whole("COD_TIPO_VIGN");
    whole("TIPO_IMPI");
    params.put_string(templ->get_text("IDEN_REGI"));
    whole("SUPPLEMENTARI");
    params.put_int(m_pDoc->campaign_year);
    params.put_int(m_pDoc->id_indirizzo);
  }
  params.put_end_mark();
  for (int32_t p : parcels) {
    params.put_item_mark();
    params.put_int(p);
  }
  params.put_end_mark();
  params.finish();
  if (entita_request(map, m_pDoc->main_session, 4, "inserisci_unar", params, "execute_service",
                     false) == entita_reply::failed)
    return;
  RefreshTotals();
  map.repaint_now();
}

}  // namespace velmo
