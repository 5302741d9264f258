#include "client/dialogs/work_list_browser.h"

#include <iterator>
#include <mutex>
#include <vector>

#include "client/dialogs/service_table.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"
#include "server/server_connection.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kTempLayer = "tmp_ricerca";
constexpr std::string_view kJobsLayer = "ll_lavori";

// The levels' services (normal, tray) and reply columns. Parameters:
//   provinces       year, sector x2, status x2, work list, kind x2 [, user]
//   municipalities  year, sector x2, status x2, province, kind x2, work list [, user]
//   sheets          year, sector x2, status x2, section, kind x2 [, user]
struct level_row {
  const char* service;
  const char* tray_service;
  const char* columns;
};
constexpr level_row kLevels[] = {
    {"tolmplav_provincie_iso_tl", "tolmplav_provincie_vassoio",
     "ID_PROV int,ISTATP string,DENO_PROV string,QUANTI int"},
    {"tolmplav_comuni_iso_tl", "tolmplav_comuni_vassoio",
     "id_sezione int,ISTATC string,SEZIONE string,nome string,QUANTI int"},
    {"tolmplav_fogli_iso_tl", "tolmplav_fogli_vassoio",
     "id_comune int,id_foglio int,foglio int,QUANTI int,bo int"},
};

// The status filter's entries by number; its request value ("" null).
constexpr const char16_t* kStatusTexts[] = {u"Selezionare filtro di lavorazione",
                                            u"Filtra lavorato", u"Filtra sospese",
                                            u"Filtra da lavorare", u"Nessun filtro"};
constexpr const char* kStatusValues[] = {"", "L", "S", "N", ""};
// The kind filter's entries and values; the request code by value ("" null).
struct kind_entry {
  const char16_t* text;
  int64_t value;
};
constexpr kind_entry kKinds[] = {
    {u"Selezionare lavorazione", 0}, {u"Campo", 1}, {u"Satellite", 2}, {u"Fotoint.", 3}};
constexpr const char* kKindCodes[] = {"", "C", "S", "F"};
constexpr const char16_t* kSectorPrompt = u"Selezionare settore";
static_assert(std::size(kKinds) == std::size(kKindCodes));

constexpr const char16_t* kEndMessage =
    u"Stampa terminata, utilizzare il comando di menu, Sfondi aggiuntivi->Apri cartella stampe";

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ui::ControlKind;
    using ui::ctl;
    constexpr uint32_t kList = ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS;
    constexpr int32_t kLabels = 1100;
    ui::DialogTemplate t;
    t.caption = u"Consulta elenco di lavorazione";
    t.controls = {
        ctl(ControlKind::ComboBox, IDC_LAVORA_STATO, u"", ui::CBS_DROPDOWNLIST).at(0, 0).size(220),
        ctl(ControlKind::ComboBox, IDC_LAVORA_SETTORE, u"", ui::CBS_DROPDOWNLIST | ui::CBS_SORT)
            .at(0, 1)
            .size(220),
        ctl(ControlKind::ComboBox, IDC_LAVORA_TIPO, u"", ui::CBS_DROPDOWNLIST | ui::CBS_SORT)
            .at(0, 2)
            .size(160),
        ctl(ControlKind::Static, kLabels, u"Provincia").at(1, 0),
        ctl(ControlKind::Static, kLabels + 1, u"Comune").at(1, 1),
        ctl(ControlKind::Static, kLabels + 2, u"Foglio").at(1, 2),
        ctl(ControlKind::ListView, IDC_LAVORA_PROVINCE, u"", kList).at(2, 0).size(310, 240),
        ctl(ControlKind::ListView, IDC_LAVORA_COMUNI, u"", kList).at(2, 1).size(320, 240),
        ctl(ControlKind::ListView, IDC_LAVORA_FOGLI, u"", kList).at(2, 2).size(200, 240),
        ctl(ControlKind::CheckBox, IDC_LAVORA_VASSOIO, u"Filtra vassoio utente").at(3, 0),
        ctl(ControlKind::Button, IDC_LAVORA_STAMPA_A3, u"Stampa A3").at(4, 0),
        ctl(ControlKind::Button, IDC_LAVORA_STAMPA_A4, u"Stampa A4").at(4, 1),
        ctl(ControlKind::Button, ui::IDOK, u"Lavora", ui::BS_DEFPUSHBUTTON).at(5, 1),
        ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(5, 2),
    };
    ui::resources::add_dialog(IDD_LAVORA_ELENCO, std::move(t));
  });
}

void beep() { ui::MessageBeep(ui::MB_ICONEXCLAMATION); }

void put_text_or_null(bin_store& params, const std::string& text) {
  if (text.empty()) params.put_null();
  else params.put_string(text);
}

}  // namespace

std::u16string CLavoraElenco::KindText(std::string_view code) {
  for (size_t i = 1; i < std::size(kKinds); ++i)
    if (code == kKindCodes[i]) return kKinds[i].text;
  return {};
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CLavoraElenco, ui::Dialog)
  ui::on_cbn_selchange(IDC_LAVORA_STATO, &CLavoraElenco::LoadProvinces),
  ui::on_cbn_selchange(IDC_LAVORA_SETTORE, &CLavoraElenco::LoadProvinces),
  ui::on_cbn_selchange(IDC_LAVORA_TIPO, &CLavoraElenco::LoadProvinces),
  ui::on_bn_clicked(IDC_LAVORA_VASSOIO, &CLavoraElenco::LoadProvinces),
  ui::on_notify(ui::NM_CLICK, IDC_LAVORA_PROVINCE, &CLavoraElenco::OnProvinceClick),
  ui::on_notify(ui::NM_CLICK, IDC_LAVORA_COMUNI, &CLavoraElenco::OnMunicipalityClick),
  ui::on_notify(ui::NM_CLICK, IDC_LAVORA_FOGLI, &CLavoraElenco::OnSheetClick),
  ui::on_bn_clicked(IDC_LAVORA_STAMPA_A3, &CLavoraElenco::OnPrintA3),
  ui::on_bn_clicked(IDC_LAVORA_STAMPA_A4, &CLavoraElenco::OnPrintA4),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CLavoraElenco::CLavoraElenco(map_control* map, int32_t server_id, int32_t year,
                                 int32_t work_list_id)
    : Dialog((register_template(), IDD_LAVORA_ELENCO), nullptr),
      year(year),
      work_list_id(work_list_id),
      map_(map),
      server_id_(server_id) {}

void CLavoraElenco::SetSheetCallback(sheet_callback fn, void* context) {
  callback_ = fn;
  context_ = context;
}

const CLavoraElenco::sheet_entry* CLavoraElenco::ChosenSheet() const {
  if (chosen_sheet < 0 || size_t(chosen_sheet) >= sheet_table.size()) return nullptr;
  return &sheet_table[size_t(chosen_sheet)];
}

void CLavoraElenco::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_LAVORA_PROVINCE, provinces);
  ui::DDX_Control(dx, IDC_LAVORA_COMUNI, municipalities);
  ui::DDX_Control(dx, IDC_LAVORA_FOGLI, sheets);
}

bool CLavoraElenco::OnInitDialog() {
  Dialog::OnInitDialog();
  status_filter = Item<ui::ComboBox>(IDC_LAVORA_STATO);
  sector_filter = Item<ui::ComboBox>(IDC_LAVORA_SETTORE);
  kind_filter = Item<ui::ComboBox>(IDC_LAVORA_TIPO);
  provinces.SetColumnHeader(u"Cod. prov., 75; Descrizione, 165; Isole, 60");
  municipalities.SetColumnHeader(u"Cod. comu., 75; S, 30; Descrizione, 145; Isole, 60");
  sheets.SetColumnHeader(u"Foglio, 70; Part, 60; Back off, 60");
  for (const char16_t* text : kStatusTexts) status_filter->AddString(std::u16string(text));
  status_filter->SetCurSel(0);
  for (const kind_entry& k : kKinds)
    kind_filter->SetItemData(kind_filter->AddString(std::u16string(k.text)), k.value);
  // Sorted: the first entry is "Campo".
  kind_filter->SetCurSel(0);
  const int prompt = sector_filter->AddString(std::u16string(kSectorPrompt));
  sector_filter->SetItemData(prompt, 0);
  if (map_layer* jobs = map_ ? map_->find_layer(kJobsLayer) : nullptr)
    for (jobs->first(); !jobs->eof(); jobs->next())
      sector_filter->SetItemData(sector_filter->AddString(jobs->get_wtext("descrizione")),
                                 jobs->get_long("id_lavoro"));
  sector_filter->SetCurSel(sector_filter->FindStringExact(-1, std::u16string(kSectorPrompt)));
  return true;
}

int CLavoraElenco::MarkedRow(const CReportCtrl& list) {
  const int row = list.GetSelectionMark();
  return row >= 0 && row < list.GetItemCount() ? row : -1;
}

void CLavoraElenco::LoadProvinces() { Load(level::provinces, 0); }
void CLavoraElenco::LoadMunicipalities(int32_t province_id) {
  Load(level::municipalities, province_id);
}
void CLavoraElenco::LoadSheets(int32_t section_id) { Load(level::sheets, section_id); }

void CLavoraElenco::Load(level at, int32_t key) {
  switch (at) {
    case level::provinces:
      provinces.DeleteAllItems();
      [[fallthrough]];
    case level::municipalities:
      municipalities.DeleteAllItems();
      [[fallthrough]];
    case level::sheets:
      sheets.DeleteAllItems();
  }
  if (!map_ || !status_filter) return;
  const int status = status_filter->GetCurSel();
  if (status <= 0 || status >= int(std::size(kStatusValues))) return;
  const std::string status_value = kStatusValues[status];
  const int sector_at = sector_filter->GetCurSel();
  const int32_t sector = sector_at >= 0 ? int32_t(sector_filter->GetItemData(sector_at)) : 0;
  const int kind_at = kind_filter->GetCurSel();
  const int64_t kind_value = kind_at >= 0 ? kind_filter->GetItemData(kind_at) : 0;
  const std::string kind =
      kind_value > 0 && kind_value < int64_t(std::size(kKindCodes)) ? kKindCodes[kind_value] : "";

  const level_row& row = kLevels[int(at)];
  make_table_layer(*map_, kTempLayer, row.columns);
  bin_store params = bin_store::init_marked();
  params.put_int(year);
  params.put_int(sector);
  params.put_int(sector);
  put_text_or_null(params, status_value);
  put_text_or_null(params, status_value);
  params.put_int(at == level::provinces ? work_list_id : key);
  put_text_or_null(params, kind);
  put_text_or_null(params, kind);
  if (at == level::municipalities) params.put_int(work_list_id);
  const bool tray = IsDlgButtonChecked(IDC_LAVORA_VASSOIO) != 0;
  if (at == level::provinces) tray_used = tray;
  std::string service = row.service;
  if (tray)
    if (const server_connection* gis = map_->find_connection("gis")) {
      params.put_string(gis->user);
      service = row.tray_service;
    }
  switch (call_service_into(*map_, 1, server_id_, service, &params, kTempLayer)) {
    case service_table_result::no_reply:
      break;
    case service_table_result::errors:
      beep();
      municipalities.SetFocus();
      break;
    case service_table_result::loaded: {
      if (at == level::sheets) {
        sector_at_sheet_load = sector;
        kind_at_sheet_load = kind;
      }
      if (map_->prepare_layer(kTempLayer, false, true, ""))
        for (map_layer* l = map_->find_layer(kTempLayer); !l->eof(); l->next()) {
          if (at == level::provinces) {
            const int32_t count = l->is_null("QUANTI") ? 0 : l->get_long("QUANTI");
            const int r = provinces.InsertItem(
                kReportAppend, l->get_wtext("ISTATP"),
                std::vector<std::u16string>{l->get_wtext("DENO_PROV"),
                                            count == 0 ? u"" : l->get_wtext("QUANTI")});
            provinces.SetItemData(r, uint64_t(uint32_t(l->get_long("ID_PROV"))));
          } else if (at == level::municipalities) {
            const int r = municipalities.InsertItem(
                kReportAppend, l->get_wtext("ISTATC"),
                std::vector<std::u16string>{l->get_wtext("SEZIONE"), l->get_wtext("NOME"),
                                            l->get_wtext("QUANTI")});
            municipalities.SetItemData(r, uint64_t(uint32_t(l->get_long("id_sezione"))));
          } else {
            sheet_table.push_back(
                {l->get_long("id_foglio"), key, l->get_long("id_comune"), l->get_long("foglio")});
            const int r = sheets.InsertItem(
                kReportAppend, l->get_wtext("FOGLIO"),
                std::vector<std::u16string>{l->get_wtext("QUANTI"),
                                            l->get_long("bo") > 0 ? u"B.O." : u" "});
            sheets.SetItemData(r, sheet_table.size() - 1);
          }
        }
      municipalities.SetFocus();
      break;
    }
  }
  map_->remove_layer(kTempLayer);
  map_->remove_recordset(kTempLayer);
}

void CLavoraElenco::OnProvinceClick() {
  if (const int row = MarkedRow(provinces); row >= 0)
    LoadMunicipalities(int32_t(provinces.GetItemData(row)));
}

void CLavoraElenco::OnMunicipalityClick() {
  const int row = MarkedRow(municipalities);
  if (row < 0) return;
  municipality_name = municipalities.GetItemTextW(row, 2);
  section = municipalities.GetItemTextW(row, 1);
  LoadSheets(int32_t(municipalities.GetItemData(row)));
}

void CLavoraElenco::OnSheetClick() {
  if (const int row = MarkedRow(sheets); row >= 0) chosen_sheet = int(sheets.GetItemData(row));
}

void CLavoraElenco::OnOK() {
  // The marked row counts, however it was chosen (mouse or keyboard).
  const int row = MarkedRow(sheets);
  if (row < 0) {
    beep();
    return;
  }
  chosen_sheet = int(sheets.GetItemData(row));
  if (callback_) callback_(context_);
  ShowWindow(false);
}

void CLavoraElenco::OnCancel() { ShowWindow(false); }

void CLavoraElenco::PrintRun(bool a4_size) {
  a4 = a4_size;
  for (const char* name : {"gis_qu", "gis_comu"})
    if (map_layer* l = map_ ? map_->find_layer(name) : nullptr) l->clear();
  printing = true;
  for (int row = 0; row < sheets.GetItemCount(); ++row) {
    sheets.UnselectAll();
    sheets.SetSelectionMark(row);
    sheets.SelectItem(row);
    sheets.SetItemState(row, ui::LVIS_FOCUSED, ui::LVIS_FOCUSED);
    sheets.EnsureVisible(row);
    chosen_sheet = int(sheets.GetItemData(row));
    last_sheet = false;
    if (row == sheets.GetItemCount() - 1) {
      last_sheet = true;
      if (const sheet_entry* e = ChosenSheet(); e && municipality_loader)
        municipality_loader(e->municipality_id);
    }
    if (callback_) callback_(context_);
  }
  for (const char* name : {"gis_qu", "gis_comu"})
    if (map_layer* l = map_ ? map_->find_layer(name) : nullptr) l->clear();
  printing = false;
  last_sheet = false;
  a4 = false;
  ui::MessageBox(this, std::u16string(kEndMessage), u"Info", ui::MB_OK | ui::MB_ICONINFORMATION);
}

}  // namespace velmo
