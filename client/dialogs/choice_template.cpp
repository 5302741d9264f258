#include "client/dialogs/choice_template.h"

#include "platform/ui/resources.h"
#include "platform/ui/types.h"

namespace velmo {

namespace ui = platform::ui;

int32_t register_choice_template(int32_t id, std::u16string caption,
                                 const std::vector<ui::ControlDef>& body) {
  ui::DialogTemplate t;
  t.caption = std::move(caption);
  int row = 0;
  for (const ui::ControlDef& c : body) t.controls.push_back(c.at(row++, 0).span(1, 2));
  t.controls.push_back(
      ui::ctl(ui::ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(row, 0));
  t.controls.push_back(ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(row, 1));
  ui::resources::add_dialog(id, std::move(t));
  return id;
}

int32_t register_choice_template(int32_t id, std::u16string caption, const ui::ControlDef& body) {
  return register_choice_template(id, std::move(caption), std::vector<ui::ControlDef>{body});
}

}  // namespace velmo
