#include "client/dialogs/scegli_data.h"

#include "client/dialogs/choice_template.h"
#include "core/date_text.h"
#include "core/settings_store.h"
#include "platform/ui/controls.h"

namespace velmo {

namespace ui = platform::ui;

CScegliData::CScegliData(const settings_store& catalogue, ui::Wnd* parent)
    : Dialog(register_choice_template(IDD_SCEGLI_DATA, u"Data",
                                      ui::ctl(ui::ControlKind::MonthCalendar, IDC_SCEGLI_CALENDAR,
                                              u"", ui::MCS_WEEKNUMBERS)),
             parent),
      catalogue_(catalogue) {}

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
