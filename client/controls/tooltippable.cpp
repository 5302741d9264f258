#include "client/controls/tooltippable.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd.h"

namespace velmo {

void tooltippable::SetToolTipText(const char16_t* text) {
  if (!owner_ || !owner_->IsWindow()) return;
  owner_->ModifyStyle(0, platform::ui::SS_NOTIFY);
  if (!has_tool_) {
    has_tool_ = true;
    rect_ = owner_->GetClientRect();
  }
  text_ = text ? text : u"";
  owner_->SetToolTip(text_);
}

}  // namespace velmo
