#include "client/dialogs/part_unar.h"

#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

int32_t registered_template() {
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
  };
  ui::resources::add_dialog(IDD_PART_UNAR, std::move(t));
  return IDD_PART_UNAR;
}

}  // namespace

CPartUnarDlg::CPartUnarDlg(void* document, std::map<int32_t, std::string> parcels, ui::Wnd* parent)
    : Dialog(registered_template(), parent), document_(document), parcels_(std::move(parcels)) {}

bool CPartUnarDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  auto* list = Item<ui::ListBox>(IDC_PART_UNAR_LIST);
  if (!list) return true;
  list->ResetContent();
  for (const auto& [id, line] : parcels_) {
    const int row = list->AddString(line);
    if (row >= 0) list->SetItemData(row, id);
  }
  return true;
}

}  // namespace velmo
