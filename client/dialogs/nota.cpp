#include "client/dialogs/nota.h"

#include "client/dialogs/choice_template.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/types.h"

namespace velmo {

namespace ui = platform::ui;

CNota::CNota(ui::Wnd* parent, int32_t dialog_id, int32_t edit_id)
    : Dialog(register_choice_template(
                 dialog_id, u"Scrivi NOTA",
                 {ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC,
                          u"Scrivi un testo che verr\u00E0 utilizzato come annotazione"),
                  ui::ctl(ui::ControlKind::Edit, edit_id, u"", ui::ES_MULTILINE).size(320, 90)}),
             parent),
      edit_id_(edit_id) {}

void CNota::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, edit_id_, note);
}

}  // namespace velmo
