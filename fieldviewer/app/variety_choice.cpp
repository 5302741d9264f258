#include "fieldviewer/app/variety_choice.h"

#include "mapctl/map_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

int32_t register_template() {
  using K = ui::ControlKind;
  using ui::ctl;
  ui::DialogTemplate t;
  t.caption = u"Lavorazioni";
  t.controls = {
      ctl(K::Static, ui::IDC_STATIC, u"Filtro sui codici:").at(0, 0),
      ctl(K::ListView, IDC_LAVORAZIONI_FILTRO, u"", ui::LVS_SHOWSELALWAYS | ui::LVS_SINGLESEL)
          .at(1, 0)
          .size(260, 80),
      ctl(K::Static, ui::IDC_STATIC, u"Codice utilizzo:").at(2, 0),
      ctl(K::ListView, IDC_LAVORAZIONI_UTILIZZO, u"", ui::LVS_SHOWSELALWAYS | ui::LVS_SINGLESEL)
          .at(3, 0)
          .size(260, 120),
      ctl(K::Static, ui::IDC_STATIC, u"Codice variet\u00E0:").at(4, 0),
      ctl(K::ListBox, IDC_LAVORAZIONI_VARIETA, u"", ui::LBS_SORT | ui::LBS_NOTIFY)
          .at(5, 0)
          .size(260, 160),
      ctl(K::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(6, 0),
  };
  ui::resources::add_dialog(IDD_LAVORAZIONI, std::move(t));
  return IDD_LAVORAZIONI;
}

// The first selected row, -1 for none.
int first_selected(const CReportCtrl& list) {
  std::vector<int> rows;
  return list.GetSelectedItems(rows) > 0 ? rows.front() : -1;
}

void select_first_row(CReportCtrl& list) {
  if (list.GetItemCount() == 0) return;
  list.SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  list.EnsureVisible(0);
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(dlgLavorazioni, ui::Dialog)
  ui::on_notify(ui::NM_CLICK, IDC_LAVORAZIONI_FILTRO, &dlgLavorazioni::OnFilterClick),
  ui::on_notify(ui::NM_CLICK, IDC_LAVORAZIONI_UTILIZZO, &dlgLavorazioni::OnFilterClick),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    dlgLavorazioni::dlgLavorazioni(map_control* map, ui::Wnd* parent)
    : Dialog(register_template(), parent), map_(map) {}

void dlgLavorazioni::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_LAVORAZIONI_VARIETA, m_listVarieta);
  ui::DDX_Control(dx, IDC_LAVORAZIONI_FILTRO, m_listFiltro);
  ui::DDX_Control(dx, IDC_LAVORAZIONI_UTILIZZO, m_listUtilizzo);
}

bool dlgLavorazioni::OnInitDialog() {
  Dialog::OnInitDialog();
  m_listFiltro.SetColumnHeader(u"Cod, 40; Filtro, 200");
  m_listFiltro.DeleteAllItems();
  m_listFiltro.InsertItem(kReportAppend, u"", {u"TUTTI I CODICI"});
  m_listFiltro.InsertItem(kReportAppend, u"ACC", {u"ACCOPPIATO"});
  m_listFiltro.InsertItem(kReportAppend, u"DIS", {u"DISACCOPPIATO"});
  select_first_row(m_listFiltro);

  m_listUtilizzo.SetColumnHeader(u"Cod, 40; Utilizzo, 200");
  m_listUtilizzo.DeleteAllItems();
  const int all = m_listUtilizzo.InsertItem(kReportAppend, u"0", {u"TUTTI I CODICI"});
  m_listUtilizzo.SetItemData(all, 0);
  if (map_layer* usages = map_ ? map_->find_layer("decutil") : nullptr) {
    for (usages->first(); !usages->eof(); usages->next()) {
      const int row =
          m_listUtilizzo.InsertItem(kReportAppend, usages->get_text("cod_util"),
                                    std::vector<std::string>{usages->get_text("descrizione")});
      m_listUtilizzo.SetItemData(row, uint64_t(int64_t(usages->get_long("cod_util"))));
    }
  }
  select_first_row(m_listUtilizzo);

  BuildVarietySet();
  FillVarietyList();
  return true;
}

void dlgLavorazioni::OnFilterClick() {
  BuildVarietySet();
  FillVarietyList();
}

void dlgLavorazioni::BuildVarietySet() {
  const int f = first_selected(m_listFiltro);
  const std::string filter = f >= 0 ? m_listFiltro.GetItemTextA(f, 0) : std::string();
  const int u = first_selected(m_listUtilizzo);
  const int32_t usage = u >= 0 ? int32_t(int64_t(m_listUtilizzo.GetItemData(u))) : 0;
  m_setVarieta.clear();
  map_layer* couplings = map_ ? map_->find_layer("decelva") : nullptr;
  if (!couplings) return;
  for (couplings->first(); !couplings->eof(); couplings->next()) {
    if (!filter.empty() && couplings->get_text("accoppiato") != filter) continue;
    if (usage != 0 && couplings->get_long("cod_util") != usage) continue;
    m_setVarieta.insert(couplings->get_long("cod_vari"));
  }
}

void dlgLavorazioni::FillVarietyList() {
  m_listVarieta.ResetContent();
  map_layer* varieties = map_ ? map_->find_layer("decvari") : nullptr;
  if (!varieties) return;
  for (varieties->first(); !varieties->eof(); varieties->next()) {
    const int32_t code = varieties->get_long("cod_vari");
    if (!m_setVarieta.count(code)) continue;
    const int at =
        m_listVarieta.AddString(varieties->eval_expression("cod_vari||' - '||descrizione"));
    m_listVarieta.SetItemData(at, code);
  }
}

void dlgLavorazioni::OnOK() {
  const int at = m_listVarieta.GetCount() > 0 ? m_listVarieta.GetCurSel() : -1;
  if (at < 0) return;
  m_strVarieta = m_listVarieta.GetText(at);
  m_nCodVari = int32_t(m_listVarieta.GetItemData(at));
  EndDialog(ui::IDOK);
}

}  // namespace velmo
