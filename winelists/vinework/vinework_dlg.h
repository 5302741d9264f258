// VineworkDlg: the manager's login dialog (winelists/common/wine_login.h)
// with the hidden server edit and information button 1027. After a
// successful login it ends with cancel, runs the parcel window modally and,
// once that closed, closes and releases the session; the program then ends.
// UI thread only.
#pragma once

#include "winelists/common/wine_login.h"

namespace velmo {

class VineworkDlg : public wine_login_dialog {
 public:
  explicit VineworkDlg(platform::ui::Wnd* parent = nullptr);

 protected:
  void after_login() override;
  void show_info() override;
};

// Sets the manager's program identity and registers its resources.
void start_vinework();

}  // namespace velmo
