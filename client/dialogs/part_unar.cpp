#include "client/dialogs/part_unar.h"

#include <mutex>
#include <utility>

#include "core/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

void register_template() {
  static std::once_flag once;
  std::call_once(once, [] {
    ui::DialogTemplate t;
    t.caption = u"Lista particelle con unit\u00e0 arboree";
    t.controls = {
        ui::ctl(ui::ControlKind::ListBox, IDC_PART_UNAR_LIST, u"", ui::LBS_SORT | ui::LBS_NOTIFY)
            .at(0, 0)
            .span(1, 3)
            .size(420, 200),
        ui::ctl(ui::ControlKind::Button, ui::IDOK, u"Chiudi", ui::BS_DEFPUSHBUTTON).at(1, 0),
        ui::ctl(ui::ControlKind::Button, IDC_PART_UNAR_VEDI, u"Vedi unar").at(1, 1),
        ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla", ui::WS_HIDDEN).at(1, 2),
        ui::ctl(ui::ControlKind::Static, IDC_PART_UNAR_COMUNE, u"NOME COMUNE (PR) - Foglio: 9999",
                ui::WS_HIDDEN)
            .at(2, 0)
            .span(1, 3),
    };
    ui::resources::add_dialog(IDD_PART_UNAR, std::move(t));
  });
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CPartUnarDlg, ui::Dialog)
  ui::on_bn_clicked(IDC_PART_UNAR_VEDI, &CPartUnarDlg::OnVediUnar),
  ui::on_lbn_dblclk(IDC_PART_UNAR_LIST, &CPartUnarDlg::OnVediUnar),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CPartUnarDlg::CPartUnarDlg(std::function<void(int32_t)> show_units,
                               std::map<int32_t, std::string> parcels, ui::Wnd* parent)
    : Dialog((register_template(), IDD_PART_UNAR), parent),
      show_units_(std::move(show_units)),
      parcels_(std::move(parcels)) {}

bool CPartUnarDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetDlgItemText(IDC_PART_UNAR_COMUNE, std::u16string());
  auto* list = Item<ui::ListBox>(IDC_PART_UNAR_LIST);
  if (!list) return true;
  list->ResetContent();
  for (const auto& [id, line] : parcels_) {
    const int row = list->AddString(to_wide(line));
    if (row >= 0) list->SetItemData(row, id);
  }
  return true;
}

void CPartUnarDlg::OnVediUnar() {
  auto* list = Item<ui::ListBox>(IDC_PART_UNAR_LIST);
  const int sel = list ? list->GetCurSel() : -1;
  // No line chosen: nothing to open (the parcel would be the list's -1).
  if (sel < 0 || !show_units_) return;
  show_units_(int32_t(list->GetItemData(sel)));
}

}  // namespace velmo
