#include "client/dialogs/trova_comune.h"

#include "client/dialogs/service_table.h"
#include "core/bin_store.h"
#include "core/settings_store.h"
#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kLayer = "cata_comu";
constexpr std::string_view kColumns = "ID_COMUNE long,COD_COMUNE varchar2(15),NOME varchar2(120)";
constexpr std::u16string_view kLayout = u"Id, 60; Codice, 70; Nome, 120";
constexpr std::string_view kSettingsSection = "comune";
constexpr std::string_view kLastKey = "LAST";
constexpr const char16_t* kHint = u"Ditare il cirterio di ricerca";

// What each search button takes and how it wraps it.
struct search_button {
  int32_t id;
  bool by_code;
  bool wild_before;
  bool wild_after;
};
constexpr search_button kButtons[] = {
    {IDC_CODICE_INIZIA, true, false, true},  {IDC_CODICE_CONTIENE, true, true, true},
    {IDC_CODICE_FINISCE, true, true, false}, {IDC_NOME_INIZIA, false, false, true},
    {IDC_NOME_CONTIENE, false, true, true},  {IDC_NOME_FINISCE, false, true, false},
};

int32_t register_template() {
  constexpr int32_t kCodeGroup = 1050, kNameGroup = 1051, kResultGroup = 1052;
  using K = ui::ControlKind;
  ui::DialogTemplate t;
  t.caption = u"Ricerca comune";
  // The hint, the criterion and its three buttons inside a group.
  auto criterion = [](int32_t group, int32_t edit, int32_t first, int32_t second, int32_t third) {
    return std::vector<ui::ControlDef>{
        ui::ctl(K::Static, ui::IDC_STATIC, kHint).at(0, 0).span(1, 4).in(group),
        ui::ctl(K::Edit, edit).at(1, 0).in(group).size(120),
        ui::ctl(K::Button, first, u"Inizia").at(1, 1).in(group),
        ui::ctl(K::Button, second, u"Contiene").at(1, 2).in(group),
        ui::ctl(K::Button, third, u"Finisce").at(1, 3).in(group),
    };
  };
  t.controls = {
      ui::ctl(K::GroupBox, kCodeGroup, u"Ricerca per:   Codice comune").at(0, 0).span(1, 2),
      ui::ctl(K::GroupBox, kNameGroup, u"Ricerca per:   Nome comune").at(1, 0).span(1, 2),
      ui::ctl(K::GroupBox, kResultGroup, u"Risultati ricerca").at(2, 0).span(1, 2),
      ui::ctl(K::ListView, IDC_TROVA_LIST, u"", ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
          .in(kResultGroup)
          .size(280, 150),
      ui::ctl(K::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(3, 0),
      ui::ctl(K::Button, ui::IDCANCEL, u"Annulla").at(3, 1),
  };
  for (const auto& c : criterion(kCodeGroup, IDC_TROVA_CODICE, IDC_CODICE_INIZIA,
                                 IDC_CODICE_CONTIENE, IDC_CODICE_FINISCE))
    t.controls.push_back(c);
  for (const auto& c :
       criterion(kNameGroup, IDC_TROVA_NOME, IDC_NOME_INIZIA, IDC_NOME_CONTIENE, IDC_NOME_FINISCE))
    t.controls.push_back(c);
  ui::resources::add_dialog(IDD_TROVA_COMUNE, std::move(t));
  return IDD_TROVA_COMUNE;
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CTrovaComune, Dialog)
  on_bn_clicked(IDC_CODICE_INIZIA, &CTrovaComune::OnSearchButton),
  on_bn_clicked(IDC_CODICE_CONTIENE, &CTrovaComune::OnSearchButton),
  on_bn_clicked(IDC_CODICE_FINISCE, &CTrovaComune::OnSearchButton),
  on_bn_clicked(IDC_NOME_INIZIA, &CTrovaComune::OnSearchButton),
  on_bn_clicked(IDC_NOME_CONTIENE, &CTrovaComune::OnSearchButton),
  on_bn_clicked(IDC_NOME_FINISCE, &CTrovaComune::OnSearchButton),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CTrovaComune::CTrovaComune(settings_store& user_settings, ui::Wnd* parent)
    : Dialog(register_template(), parent), settings_(user_settings) {}

void CTrovaComune::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_TROVA_LIST, list);
  ui::DDX_Text(dx, IDC_TROVA_CODICE, code_pattern);
  ui::DDX_Text(dx, IDC_TROVA_NOME, name_pattern);
}

bool CTrovaComune::OnInitDialog() {
  code_pattern = settings_.get_wstring(kLastKey, u"", kSettingsSection);
  name_pattern.clear();
  Dialog::OnInitDialog();
  list.SetColumnHeader(std::u16string(kLayout));
  return true;
}

void CTrovaComune::OnSearchButton(ui::Notify& n) {
  UpdateData(true);
  for (const search_button& b : kButtons) {
    if (b.id != n.id) continue;
    std::u16string pattern = b.by_code ? code_pattern : name_pattern;
    if (b.wild_before) pattern.insert(0, u"%");
    if (b.wild_after) pattern += u"%";
    if (b.by_code) Search(pattern, u"");
    else Search(u"", pattern);
    return;
  }
}

void CTrovaComune::Search(const std::u16string& code, const std::u16string& name) {
  if (server_id == 0 || map == nullptr) {
    UpdateData(false);
    return;
  }
  bin_store params = bin_store::init_marked();
  params.put_wstring_mb(code.empty() ? name : code);
  list.DeleteAllItems();
  map->add_layer(kLayer, geometry_kind::none);
  map->create_recordset(kLayer, kColumns);
  map->bind_layer_recordset(kLayer, kLayer);
  // Server errors are shown by the map control; the list shows what came.
  call_service_into(*map, 1, server_id, code.empty() ? "ricerca_comu_nome" : "ricerca_comu_codice",
                    &params, kLayer);
  results.clear();
  if (map->prepare_layer(kLayer, false, true, "")) {
    map_layer* layer = map->find_layer(kLayer);
    for (; !layer->eof(); layer->next()) {
      entita_keys keys;
      keys.name = layer->get_wtext("NOME");
      keys.description = layer->get_wtext("COD_COMUNE");
      keys.id = layer->get_long("ID_COMUNE");
      const int row = list.InsertItem(kReportAppend, layer->get_wtext("ID_COMUNE"),
                                      std::vector<std::u16string>{keys.description, keys.name});
      list.SetItemData(row, uint64_t(results.size()));
      if (results.empty()) list.SelectItem(row);
      results.push_back(std::move(keys));
    }
  }
  map->clear_layers(kLayer);
}

void CTrovaComune::OnOK() {
  const int row = list.GetSelectionMark();
  if (row < 0 || row >= list.GetItemCount()) return;
  const uint64_t index = list.GetItemData(row);
  if (index >= results.size()) return;
  result = results[index];
  settings_.set_wstring(kLastKey, result.description, kSettingsSection);
  EndDialog(ui::IDOK);
}

}  // namespace velmo
