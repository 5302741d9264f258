#include "client/dialogs/scegli_foglio.h"

#include "client/dialogs/foglio_label.h"
#include "client/dialogs/service_table.h"
#include "core/bin_store.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kTempLayer = "tmp_ricerca";
constexpr std::string_view kSectionColumns =
    "SEZIONE VARCHAR2(10),NOME VARCHAR2(70),ID_SEZIONE LONG";
constexpr std::string_view kSheetColumns = "foglio long";
constexpr std::string_view kLiteralColumns =
    "ID_COMUNE long,ID_FOGLIO long,SEZIONE varchar2(10),FOGLIO long";
constexpr const char16_t* kBlankWarning = u" <- Contiene spazio";

int32_t register_template() {
  constexpr int32_t kCodeGroup = 1050, kSectionGroup = 1051, kSheetGroup = 1052;
  using K = ui::ControlKind;
  constexpr uint32_t kListStyle = ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS;
  ui::DialogTemplate t;
  t.caption = u"Ricerca Foglio";
  t.controls = {
      ui::ctl(K::GroupBox, kCodeGroup, u"1) Codice comune").at(0, 0).span(1, 2),
      ui::ctl(K::Edit, IDC_FOGLIO_CODICE).at(0, 0).in(kCodeGroup).size(140),
      ui::ctl(K::Button, IDC_FOGLIO_TROVA_COMUNE, u"...").at(0, 1).in(kCodeGroup),
      ui::ctl(K::GroupBox, kSectionGroup, u"2) Sezione comunale").at(1, 0).span(1, 2),
      ui::ctl(K::Edit, IDC_FOGLIO_SEZIONE).at(0, 0).in(kSectionGroup).size(140),
      ui::ctl(K::Button, IDC_FOGLIO_CERCA_SEZIONI, u"...").at(0, 1).in(kSectionGroup),
      ui::ctl(K::Static, IDC_FOGLIO_AVVISO).at(0, 2).in(kSectionGroup).size(120),
      ui::ctl(K::ListView, IDC_FOGLIO_SEZIONI, u"", kListStyle)
          .at(1, 0)
          .span(1, 3)
          .in(kSectionGroup)
          .size(260, 100),
      ui::ctl(K::GroupBox, kSheetGroup, u"3) Foglio catastale").at(2, 0).span(1, 2),
      ui::ctl(K::Edit, IDC_FOGLIO_NUMERO).at(0, 0).in(kSheetGroup).size(140),
      ui::ctl(K::Button, IDC_FOGLIO_CERCA_FOGLI, u"...").at(0, 1).in(kSheetGroup),
      ui::ctl(K::ListView, IDC_FOGLIO_FOGLI, u"", kListStyle)
          .at(1, 0)
          .span(1, 3)
          .in(kSheetGroup)
          .size(260, 100),
      ui::ctl(K::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(3, 0),
      ui::ctl(K::Button, ui::IDCANCEL, u"Annulla").at(3, 1),
  };
  ui::resources::add_dialog(IDD_SCEGLI_FOGLIO, std::move(t));
  return IDD_SCEGLI_FOGLIO;
}

void beep() { ui::MessageBeep(ui::MB_ICONEXCLAMATION); }

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CScegliFoglio, Dialog)
  on_bn_clicked(IDC_FOGLIO_TROVA_COMUNE, &CScegliFoglio::OnFindComune),
  on_bn_clicked(IDC_FOGLIO_CERCA_SEZIONI, &CScegliFoglio::OnFindSections),
  on_bn_clicked(IDC_FOGLIO_CERCA_FOGLI, &CScegliFoglio::OnFindSheets),
  on_en_change(IDC_FOGLIO_CODICE, &CScegliFoglio::OnCodeChanged),
  on_en_change(IDC_FOGLIO_SEZIONE, &CScegliFoglio::OnSectionChanged),
  on_en_change(IDC_FOGLIO_NUMERO, &CScegliFoglio::OnSheetChanged),
  on_notify(NM_CLICK, IDC_FOGLIO_SEZIONI, &CScegliFoglio::OnSectionChosen),
  on_notify(NM_CLICK, IDC_FOGLIO_FOGLI, &CScegliFoglio::OnSheetChosen),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CScegliFoglio::CScegliFoglio(settings_store& user_settings, const settings_store& catalogue,
                                 ui::Wnd* parent)
    : Dialog(register_template(), parent), settings_(user_settings), catalogue_(catalogue) {}

CScegliFoglio::~CScegliFoglio() {
  if (map == nullptr) return;
  map->remove_layer(kTempLayer);
  map->remove_recordset(kTempLayer);
}

void CScegliFoglio::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_FOGLIO_SEZIONI, sections);
  ui::DDX_Control(dx, IDC_FOGLIO_FOGLI, sheets);
  ui::DDX_Text(dx, IDC_FOGLIO_CODICE, code);
  ui::DDX_Text(dx, IDC_FOGLIO_SEZIONE, section);
  ui::DDX_Text(dx, IDC_FOGLIO_NUMERO, sheet);
  ui::DDX_Text(dx, IDC_FOGLIO_AVVISO, warning);
}

bool CScegliFoglio::OnInitDialog() {
  Dialog::OnInitDialog();
  sections.SetColumnHeader(u"Sezione, 50; Nome, 160");
  sheets.SetColumnHeader(u"Foglio, 70 ,2");
  return true;
}

// ---- the field cascade ----
// The handlers write the controls (whose own change notifications run the
// levels below) and read the members back from them at the end.

void CScegliFoglio::OnCodeChanged() {
  if (!sections.IsWindow()) return;  // still being built
  SetDlgItemText(IDC_FOGLIO_SEZIONE, std::u16string());
  SetDlgItemText(IDC_FOGLIO_NUMERO, std::u16string());
  sections.DeleteAllItems();
  sheets.DeleteAllItems();
  UpdateData(true);
}

void CScegliFoglio::OnSectionChanged() {
  if (!sheets.IsWindow()) return;
  SetDlgItemText(IDC_FOGLIO_NUMERO, std::u16string());
  sheets.DeleteAllItems();
  SetDlgItemText(IDC_FOGLIO_AVVISO,
                 std::u16string(GetDlgItemTextW(IDC_FOGLIO_SEZIONE) == u" " ? kBlankWarning : u""));
  UpdateData(true);
}

void CScegliFoglio::OnSheetChanged() {
  if (!sheets.IsWindow()) return;
  sheets.DeleteAllItems();
  UpdateData(true);
}

void CScegliFoglio::OnSectionChosen() {
  const int row = sections.GetSelectionMark();
  if (row < 0 || row >= sections.GetItemCount()) return;
  SetDlgItemText(IDC_FOGLIO_SEZIONE, sections.GetItemTextW(row, 0));
  // Also when the field held that section already.
  OnSectionChanged();
}

void CScegliFoglio::OnSheetChosen() {
  const int row = sheets.GetSelectionMark();
  if (row < 0 || row >= sheets.GetItemCount()) return;
  SetDlgItemText(IDC_FOGLIO_NUMERO, sheets.GetItemTextW(row, 0));
  UpdateData(true);
}

// ---- requests ----

CScegliFoglio::outcome CScegliFoglio::Request(std::string_view service, std::string_view columns,
                                              const bin_store& params) {
  map->remove_layer(kTempLayer);
  map->remove_recordset(kTempLayer);
  make_table_layer(*map, kTempLayer, columns);
  switch (call_service_into(*map, 1, server_id, service, &params, kTempLayer)) {
    case service_table_result::errors:
      beep();
      return outcome::errors;
    case service_table_result::no_reply:
      return outcome::no_reply;
    case service_table_result::loaded:
      break;
  }
  return outcome::loaded;
}

map_layer* CScegliFoglio::ReplyLayer() {
  return map->prepare_layer(kTempLayer, false, true, "") ? map->find_layer(kTempLayer) : nullptr;
}

void CScegliFoglio::OnFindComune() {
  CTrovaComune search(settings_, this);
  search.map = map;
  search.server_id = server_id;
  if (search.DoModal() != ui::IDOK) return;
  SetDlgItemText(IDC_FOGLIO_CODICE, search.result.description);
  UpdateData(true);
  if (!code.empty()) OnFindSections();
}

void CScegliFoglio::OnFindSections() {
  UpdateData(true);
  if (code.empty() || map == nullptr) {
    beep();
    return;
  }
  bin_store params = bin_store::init_marked();
  params.put_wstring_mb(code);
  sections.DeleteAllItems();
  if (Request("ricerca_sezioni", kSectionColumns, params) == outcome::errors) return;
  if (map_layer* layer = ReplyLayer())
    for (; !layer->eof(); layer->next()) {
      const int row = sections.InsertItem(kReportAppend, layer->get_wtext("SEZIONE"),
                                          std::vector<std::u16string>{layer->get_wtext("NOME")});
      if (row == 0) sections.SelectItem(row);
    }
  OnSectionChosen();
}

void CScegliFoglio::OnFindSheets() {
  UpdateData(true);
  if (code.empty() || section.empty() || map == nullptr) {
    beep();
    return;
  }
  bin_store params = bin_store::init_marked();
  params.put_wstring_mb(code);
  params.put_wstring_mb(section);
  sheets.DeleteAllItems();
  if (Request("ricerca_fogli", kSheetColumns, params) == outcome::errors) return;
  if (map_layer* layer = ReplyLayer())
    for (; !layer->eof(); layer->next())
      sheets.InsertItem(kReportAppend, layer->get_wtext("FOGLIO"), std::vector<std::u16string>{});
}

void CScegliFoglio::OnOK() {
  UpdateData(true);
  if (code.empty() || section.empty() || sheet.empty() || map == nullptr) {
    beep();
    return;
  }
  bin_store params = bin_store::init_marked();
  params.put_wstring_mb(code);
  params.put_wstring_mb(section);
  params.put_int(string_to_int(platform::utf16_to_cp1252(sheet)));
  sheets.DeleteAllItems();
  if (Request("foglio_from_literals", kLiteralColumns, params) == outcome::errors) return;
  int found = 0;
  if (map_layer* layer = ReplyLayer())
    for (; !layer->eof(); layer->next(), ++found) {
      result.name = MakeFoglioLabel(code, layer->get_wtext("SEZIONE"), layer->get_long("FOGLIO"));
      result.id = layer->get_long("ID_FOGLIO");
      result.second_id = layer->get_long("ID_COMUNE");
      result.description = layer->get_wtext("FOGLIO");
    }
  if (found == 0) {
    // Not a sheet: ending here would hand the opener a blank one.
    beep();
    ui::MessageBox(this, catalogue_.get_wstring("zero_result", u"", kGlobalSection),
                   catalogue_.get_wstring("lbl_info", u"", kGlobalSection),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  EndDialog(ui::IDOK);
}

}  // namespace velmo
