#include "fieldviewer/sheet/input_co_fo_dlg.h"

#include <cmath>
#include <set>

#include "core/files.h"
#include "core/geometry_proximity.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "fieldviewer/sheet/open_sheet.h"
#include "fieldviewer/sheet/sheet_files.h"
#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kDecoLayer = "deco_comuni";
constexpr std::string_view kDecoColumns =
    "COD_NAZIONALE string,NOME string,SIGLA_PROV string,FLAG_CATA int,ID_COMUNE int,ID_SEZIONE int";
constexpr std::string_view kEntryExpression = "' - '||NOME||' '||'('||SIGLA_PROV||')'";
// "Part" is wide enough for "to do/all" of a large sheet.
constexpr std::u16string_view kSheetLayout = u"Foglio, 60;Dist (m), 60;Part, 60";
constexpr std::string_view kTechnicianKey = "cod_tecnico";

int32_t register_template() {
  constexpr int32_t kGroup = 1050;
  ui::DialogTemplate t;
  t.caption = u"Input Comune Foglio";
  t.controls = {
      ui::ctl(ui::ControlKind::GroupBox, kGroup, u"Comuni/fogli").at(0, 0).span(1, 2),
      ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"1 Selezionare Comune").at(0, 0).in(kGroup),
      ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"2 Selezionare Foglio").at(0, 1).in(kGroup),
      ui::ctl(ui::ControlKind::ListBox, IDC_COMUNI, u"", ui::LBS_SORT | ui::LBS_NOTIFY)
          .at(1, 0)
          .in(kGroup)
          .size(220, 240),
      ui::ctl(ui::ControlKind::ListView, IDC_FOGLI, u"", ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
          .at(1, 1)
          .in(kGroup)
          .size(200, 240),
      ui::ctl(ui::ControlKind::CheckBox, IDC_SOLO_DA_LAVORARE, u"Solo 'da lavorare'")
          .at(2, 0)
          .in(kGroup),
      ui::ctl(ui::ControlKind::Button, IDC_ORDINA_GPS, u"Ordina per dist. da GPS")
          .at(2, 1)
          .in(kGroup),
      ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"Codice tecnico").at(1, 0),
      ui::ctl(ui::ControlKind::Edit, IDC_CODICE_TECNICO, u"").at(1, 1),
      ui::ctl(ui::ControlKind::Static, IDC_STATO, u"").at(2, 0).span(1, 2),
      ui::ctl(ui::ControlKind::Button, IDC_APRI_FOGLIO, u"Apri foglio").at(3, 0),
      ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(3, 1),
  };
  ui::resources::add_dialog(IDD_INPUT_CO_FO, std::move(t));
  return IDD_INPUT_CO_FO;
}

// The municipality rows: the code of every parcel file, with its name from
// "deco_comuni" when that has the code.
std::set<std::string> municipality_entries(map_control& map,
                                           const std::vector<std::string>& files) {
  std::set<std::string> entries;
  map_layer* deco = map.find_layer(kDecoLayer);
  for (const std::string& path : files) {
    const std::string name = to_upper(file_name_of(path));
    if (name.find("TOLMPART") == std::string::npos) continue;
    const std::string code = text_before(name, "_");
    std::string entry = code + " ";
    if (deco && deco->seek_key(code)) entry += deco->eval_expression(kEntryExpression);
    entries.insert(std::move(entry));
  }
  return entries;
}

// Nearest vertex of the sheet's outline to the fix, truncated metres.
int64_t sheet_distance(const geometry_value* outline, const geo_point* fix) {
  if (!fix || !outline) return 0;
  const polygon* p = std::get_if<polygon>(outline);
  if (!p) return 0;
  const nearest_point n = polygon_nearest_vertex(*p, fix->x, fix->y);
  if (n.contour < 0) return 0;
  const double dx = n.point.x - fix->x, dy = n.point.y - fix->y;
  return int64_t(std::trunc(std::sqrt(dx * dx + dy * dy)));
}

}  // namespace

VELMO_BEGIN_MESSAGE_MAP(InputCoFoDlg, ui::Dialog)
ui::on_lbn_selchange(IDC_COMUNI, &InputCoFoDlg::OnSelchangeComuni),
    ui::on_bn_clicked(IDC_APRI_FOGLIO, &InputCoFoDlg::OnApriFoglio),
    ui::on_bn_clicked(IDC_ORDINA_GPS, &InputCoFoDlg::FillSheetList),
    VELMO_END_MESSAGE_MAP()

        InputCoFoDlg::InputCoFoDlg(sheet_workspace& ws, settings_store& user_settings,
                                   ui::Wnd* parent)
    : Dialog(register_template(), parent), ws_(ws), settings_(user_settings) {}

void InputCoFoDlg::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_COMUNI, m_listComuni);
  ui::DDX_Control(dx, IDC_FOGLI, m_listFogli);
  ui::DDX_Check(dx, IDC_SOLO_DA_LAVORARE, m_soloDaLavorare);
  ui::DDX_Text(dx, IDC_CODICE_TECNICO, m_codTecnico);
}

bool InputCoFoDlg::OnInitDialog() {
  m_soloDaLavorare = false;
  m_codTecnico = settings_.get(kTechnicianKey, kGlobalSection, "");
  Dialog::OnInitDialog();
  open_slots_ = ws_.layer_files;
  open_listing_ = ws_.listed_files;
  browsed_ = sheet_loaded_ = false;
  std::vector<std::string> files;
  if (!ws_.local_db_folder.empty())
    find_files(nullptr, files, add_trailing_backslash(ws_.local_db_folder), "*.slt", false);
  m_listFogli.SetColumnHeader(std::u16string(kSheetLayout));
  if (!map) return true;
  map->create_recordset(kDecoLayer, kDecoColumns);
  map->add_layer(kDecoLayer, geometry_kind::none, kDecoLayer);
  map->load_layer_file(kDecoLayer, add_trailing_backslash(ws_.local_db_folder) + "comuni.slt", "");
  map_layer* deco = map->find_layer(kDecoLayer);
  if (deco) deco->recordset()->set_index_field(0, "COD_NAZIONALE");
  for (const std::string& entry : municipality_entries(*map, files)) m_listComuni.AddString(entry);
  if (deco) deco->clear();
  return true;
}

void InputCoFoDlg::OnSelchangeComuni() {
  const int row = m_listComuni.GetCurSel();
  if (m_listComuni.GetCount() == 0 || row < 0 || !map) return;
  const std::string text = m_listComuni.GetText(row);
  if (text.size() <= 3) return;
  // The upload rewrites the folder's files: it and the viewer take turns.
  if (!hold_work_folder(ws_)) {
    ui::MessageBox(this, std::string(kFolderBusyText), kFieldViewerCaption, ui::MB_ICONEXCLAMATION);
    return;
  }
  m_comune = text.substr(0, 4);
  browsed_ = true;
  find_sheet_files(ws_, m_comune);
  load_work_list(ws_);
  if (map_layer* sheets = map->find_layer("fogli")) sheets->clear();
  load_sheet_outlines(ws_);
  FillSheetList();
}

void InputCoFoDlg::FillSheetList() {
  if (!map) return;
  map_layer* gps = map->find_layer("gps_point");
  map_layer* sheets = map->find_layer("fogli");
  map_layer* work = map->find_layer("lavorazioni");
  std::optional<geo_point> fix;
  if (gps && gps->count() > 0) {
    gps->first();
    if (const geometry_value* g = gps->current_geometry())
      if (const geo_point* p = std::get_if<geo_point>(g)) fix = *p;
  }
  m_listFogli.DeleteAllItems();
  if (!sheets) return;
  std::vector<int32_t> ids;
  sheets->all_ids(ids);
  for (int32_t id : ids) {
    if (!sheets->seek(id)) continue;
    const int32_t n = sheets->get_long("foglio");
    const std::string number = sheets->get_text("foglio");
    const int64_t distance = sheet_distance(sheets->current_geometry(), fix ? &*fix : nullptr);
    int32_t all = 0, to_do = 0;
    if (work)
      for (work->first(); !work->eof(); work->next()) {
        if (work->get_long("foglio") != n) continue;
        ++all;
        const std::string code = work->get_text("cod_lavorazione");
        if (work->is_null("cod_lavorazione") || code == "L" || code == "N") ++to_do;
      }
    const int row = m_listFogli.InsertItem(
        kReportAppend, number,
        std::vector<std::string>{std::to_string(distance),
                                 std::to_string(to_do) + "/" + std::to_string(all)});
    m_listFogli.SetItemData(row, uint64_t(int64_t(n)));
  }
}

void InputCoFoDlg::OnApriFoglio() {
  UpdateData(true);
  if (m_codTecnico.empty()) {
    ui::MessageBox(this, std::string("Non hai indicato il codice tecnico"), kFieldViewerCaption,
                   ui::MB_ICONEXCLAMATION);
    return;
  }
  ws_.cod_tecnico = to_upper(m_codTecnico);
  settings_.set(kTechnicianKey, ws_.cod_tecnico, kGlobalSection);
  std::vector<int> rows;
  if (m_listFogli.GetSelectedItems(rows) == 0 || !map) return;
  m_foglio = int32_t(int64_t(m_listFogli.GetItemData(rows[0])));
  SetDlgItemText(IDC_STATO, std::string("sto caricando"));
  sheet_loaded_ = true;
  if (!open_sheet(ws_, m_foglio, m_soloDaLavorare)) {
    const std::string damaged = damaged_files_text(ws_);
    ui::MessageBox(this, damaged.empty() ? std::string("Nessuna particella da lavorare") : damaged,
                   kFieldViewerCaption, ui::MB_ICONEXCLAMATION);
    return;
  }
  sheet_loaded_ = browsed_ = false;
  EndDialog(ui::IDOK);
}

void InputCoFoDlg::OnOK() {
  restore_open_sheet();
  EndDialog(ui::IDCANCEL);
}

void InputCoFoDlg::OnCancel() {
  restore_open_sheet();
  Dialog::OnCancel();
}

void InputCoFoDlg::restore_open_sheet() {
  if (!browsed_ && !sheet_loaded_) return;
  ws_.layer_files = open_slots_;
  ws_.listed_files = open_listing_;
  if (!map) return;
  load_work_list(ws_);
  load_sheet_outlines(ws_);
  if (sheet_loaded_) load_sheet_layers(ws_);
  browsed_ = sheet_loaded_ = false;
}

}  // namespace velmo
