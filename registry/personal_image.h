// The web buttons of the person editor and the user card: open a web site
// or an image address in the desktop's browser, and fetch the personal
// image into a file the user names, then show it. Only http and https
// addresses are opened or fetched: any other text (a file: or javascript:
// link, a bare path) is refused with "Indirizzo web non valido".
// UI thread only; the fetch blocks it behind the wait window.
#pragma once

#include <string>

namespace platform::ui {
class Wnd;
}

namespace velmo {

class profile_context;

// True for an address that starts with "http://" or "https://" (any case).
bool is_web_address(const std::string& address);
// Nothing for an empty text.
void open_web_address(profile_context& context, const std::string& address);
// The image's extension check, the save dialog, the fetch and the image
// window; every failure as its catalogue message.
void download_personal_image(profile_context& context, platform::ui::Wnd* owner,
                             const std::string& address);

}  // namespace velmo
