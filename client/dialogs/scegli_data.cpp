#include "client/dialogs/scegli_data.h"

#include "core/date_text.h"
#include "core/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

int32_t date_template() {
  ui::DialogTemplate t;
  t.caption = u"Data";
  t.controls = {
      ui::ctl(ui::ControlKind::MonthCalendar, IDC_SCEGLI_CALENDAR, u"", ui::MCS_WEEKNUMBERS)
          .at(0, 0)
          .span(1, 2),
      ui::ctl(ui::ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 0),
      ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 1),
  };
  ui::resources::add_dialog(IDD_SCEGLI_DATA, std::move(t));
  return IDD_SCEGLI_DATA;
}

}  // namespace

CScegliData::CScegliData(const settings_store& catalogue, ui::Wnd* parent)
    : Dialog(date_template(), parent), catalogue_(catalogue) {}

bool CScegliData::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText(catalogue_.get_wstring("caption_data_campo", u"Choose", "scegli_dlg"));
  return true;
}

void CScegliData::OnOK() {
  ui::Date d;
  if (auto* cal = Item<ui::MonthCalCtrl>(IDC_SCEGLI_CALENDAR)) d = cal->GetCurSel();
  date_text = format_compact_datetime(d.year, d.month, d.day, 0, 0, 0).substr(0, 8);
  EndDialog(ui::IDOK);
}

}  // namespace velmo
