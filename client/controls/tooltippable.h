// tooltippable: gives a control one tooltip. The control that derives from
// it (the image button, the label) names itself as the owner; the first
// SetToolTipText makes a static notify (SS_NOTIFY, so that it takes the
// mouse) and adds the one tool over the owner's client rectangle as it is
// then; every call, the first included, sets the tool's text and shows it
// over the owner. The toolkit shows and hides the tip as the mouse comes
// and goes, so no message relay is needed. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/types.h"

namespace platform::ui {
class Wnd;
}

namespace velmo {

class tooltippable {
 public:
  // Replaces the text of the one tool; a null text is empty.
  void SetToolTipText(const char16_t* text);

  // The tool: 0 or 1 of them, its text and the rectangle it was added with.
  int tool_count() const { return has_tool_ ? 1 : 0; }
  const std::u16string& tool_text() const { return text_; }
  const platform::ui::Rect& tool_rect() const { return rect_; }

 protected:
  explicit tooltippable(platform::ui::Wnd* owner) : owner_(owner) {}
  ~tooltippable() = default;

 private:
  platform::ui::Wnd* owner_;
  bool has_tool_ = false;
  std::u16string text_;
  platform::ui::Rect rect_;
};

}  // namespace velmo
