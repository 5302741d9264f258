#include "client/dialogs/choice_template.h"

#include "platform/ui/resources.h"
#include "platform/ui/types.h"

namespace velmo {

namespace ui = platform::ui;

int32_t register_choice_template(int32_t id, std::u16string caption, const ui::ControlDef& body) {
  ui::DialogTemplate t;
  t.caption = std::move(caption);
  t.controls = {
      body.at(0, 0).span(1, 2),
      ui::ctl(ui::ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 0),
      ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 1),
  };
  ui::resources::add_dialog(id, std::move(t));
  return id;
}

}  // namespace velmo
