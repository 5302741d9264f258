#include "client/dialogs/find_id.h"

#include "client/dialogs/choice_template.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/types.h"

namespace velmo {

namespace ui = platform::ui;

CFindId::CFindId(ui::Wnd* parent)
    : Dialog(register_choice_template(
                 IDD_FIND_ID, u"Cerca Particella",
                 {ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"Id Particella:"),
                  ui::ctl(ui::ControlKind::Edit, IDC_FIND_ID).size(160)}),
             parent) {}

void CFindId::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_FIND_ID, parcel_id);
  ui::DDV_MaxChars(dx, parcel_id, kFindIdMaxChars);
}

}  // namespace velmo
