// The one layout of the choice and input dialogs: the body's controls one
// row each over the dialog's width, OK and "Annulla" below them.
//
// Registers the template under its id (again replacing it) and gives the
// id back, so a dialog's constructor can name it. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog_template.h"

namespace velmo {

int32_t register_choice_template(int32_t id, std::u16string caption,
                                 const std::vector<platform::ui::ControlDef>& body);
int32_t register_choice_template(int32_t id, std::u16string caption,
                                 const platform::ui::ControlDef& body);

}  // namespace velmo
