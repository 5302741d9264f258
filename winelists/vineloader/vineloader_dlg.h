// CVineloaderDlg: the loader's login dialog (winelists/common/wine_login.h)
// with information button 1015 and no server edit; it ends with IDOK after
// a successful login and with IDCANCEL when the user leaves ("Esci").
// CVineloaderApp runs the loader's window (finestra_carica_elenco.h), which
// shows this dialog first; the program ends when the window closes.
// UI thread only.
#pragma once

#include "platform/ui/app.h"
#include "winelists/common/wine_login.h"

namespace velmo {

class CVineloaderDlg : public wine_login_dialog {
 public:
  explicit CVineloaderDlg(platform::ui::Wnd* parent = nullptr);

 protected:
  void after_login() override;
  void show_info() override;
};

class CVineloaderApp : public platform::ui::WinApp {
 public:
  CVineloaderApp();
  bool InitInstance() override;
};

// Sets the loader's program identity and registers its resources.
void start_vineloader();

}  // namespace velmo
