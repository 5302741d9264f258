#include "client/editing/edit_message.h"

#include "client/tolmview_app.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

void ShowEditMessage(ui::Wnd* owner, std::string_view key, std::u16string_view text,
                     std::string_view caption_key, std::u16string_view caption) {
  const settings_store& c = theApp().message_catalogue;
  ui::MessageBox(owner, c.get_wstring(key, text, "error_edit"),
                 c.get_wstring(caption_key, caption, "GLOBAL"), ui::MB_ICONINFORMATION | ui::MB_OK);
}

}  // namespace velmo
