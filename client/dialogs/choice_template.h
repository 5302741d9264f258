// The one layout of the choice dialogs: a control over the whole first row,
// OK and "Annulla" below it.
//
// Registers the template under its id (again replacing it) and gives the
// id back, so a dialog's constructor can name it. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog_template.h"

namespace velmo {

int32_t register_choice_template(int32_t id, std::u16string caption,
                                 const platform::ui::ControlDef& body);

}  // namespace velmo
