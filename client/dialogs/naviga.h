// CNaviga: the web page window the document keeps for the side panel's
// information links. The pages are server web applications that need
// scripts, forms and cookies, so they open in the desktop's browser
// (platform::ui::OpenUrl) rather than in a window of ours. The first page
// handed over gets "&x=x" appended, later ones go unchanged. Only http and
// https addresses leave the program: any other is shown in a warning box,
// as is an address the desktop could not open.
// Owned by the document; UI thread only.
#pragma once

#include <string>
#include <string_view>

namespace platform::ui {
class Wnd;
}

namespace velmo {

class CNaviga {
 public:
  // `parent` owns the boxes; `caption` is their caption.
  CNaviga(platform::ui::Wnd* parent, std::u16string caption);

  // The address (Windows-1252) to the browser; false, after the box, for a
  // refused or unopened one.
  bool Navigate(std::string_view address);

  // True until the first page has been handed over.
  bool first_navigation() const { return first_navigation_; }

 private:
  platform::ui::Wnd* parent_;
  std::u16string caption_;
  bool first_navigation_ = true;
};

// True for "http://..." and "https://..." (the scheme in any case).
bool is_web_address(std::string_view address);

}  // namespace velmo
