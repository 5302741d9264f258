#include "client/dialogs/naviga.h"

#include <string>
#include <utility>

#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

bool is_web_address(std::string_view address) {
  return starts_with_nocase(address, "http://") || starts_with_nocase(address, "https://");
}

CNaviga::CNaviga(ui::Wnd* parent, std::u16string caption)
    : parent_(parent), caption_(std::move(caption)) {}

bool CNaviga::Navigate(std::string_view address) {
  if (!is_web_address(address)) {
    ui::MessageBox(parent_, platform::cp1252_to_utf16(address), caption_,
                   ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return false;
  }
  std::string page(address);
  if (first_navigation_) page += "&x=x";
  first_navigation_ = false;
  if (ui::OpenUrl(platform::cp1252_to_utf16(page))) return true;
  ui::MessageBox(parent_, platform::cp1252_to_utf16(page), caption_,
                 ui::MB_ICONEXCLAMATION | ui::MB_OK);
  return false;
}

}  // namespace velmo
