// The information box of the editing commands: its text the entry `key` of
// the message catalogue's section error_edit (default `text`), its caption
// the entry `caption_key` of section GLOBAL (default `caption`). Owned by
// `owner`; UI thread only.
#pragma once

#include <string_view>

namespace platform::ui {
class Wnd;
}

namespace velmo {

void ShowEditMessage(platform::ui::Wnd* owner, std::string_view key, std::u16string_view text,
                     std::string_view caption_key, std::u16string_view caption);

}  // namespace velmo
