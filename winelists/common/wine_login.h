// The wine programs' login dialog (dialog 102): the server settings the
// configuration tool keeps in the user key (SERVER, PORT), the user name
// (USERNAME) and the password, logged in through the program's session.
//
// The password is never kept in the registry: "salva password" keeps it in
// the desktop's secret store (platform/secret) under the server, port and
// user, and a login with the box unchecked forgets it there. A plain
// PASSWORD value of an older build presets the password once and is
// removed by the next successful login. Without a secret service the box
// is unchecked and disabled. The box is an image button that keeps its
// own check state, shown by its picture.
//
// Start: VERSION "1.0" and PATH under the user key; every successful login
// writes USERNAME back. The checks before a login, in order, each a
// warning: no server address, no port, no connection, no user name. A
// connection that does not open: "Inizializzazione connessione fallita"
// (error icon); a refused login: the session's text. After a login the
// program's own step runs (after_login). UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/controls/image_button.h"
#include "platform/ui/dialog.h"
#include "winelists/common/wine_session.h"

namespace velmo {

struct wine_login_setup {
  int32_t login_bitmap = 0;
  int32_t esci_bitmap = 0;
  int32_t info_bitmap = 0;
  int32_t checked_bitmap = 0;
  int32_t unchecked_bitmap = 0;
  int32_t info_button = 0;
  bool server_edit = false;
};

// The program's login texts (login_params, filled by the dialog).
login_params& the_login_params();

class wine_login_dialog : public platform::ui::Dialog {
 public:
  explicit wine_login_dialog(wine_login_setup setup, platform::ui::Wnd* parent = nullptr);
  ~wine_login_dialog() override;

  bool save_password = true;
  // A login again after the session was lost: a success ends the dialog
  // with IDOK instead of running the program's step.
  bool again = false;
  bool do_login();

  VELMO_DECLARE_MESSAGE_MAP()

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  // The program's step after a successful login and the registry writes.
  virtual void after_login() = 0;
  virtual void show_info() = 0;

 private:
  void OnBnClickedLogin();
  void OnBnClickedSalvaPassword();
  void OnBnClickedEsci();
  void OnBnClickedInfo();
  void ShowSaveState();

  wine_login_setup setup_;
  bool secrets_ = false;  // a secret service answered at the start
  CImageButton login_{image_button_form::kWhiteMask};
  CImageButton esci_{image_button_form::kWhiteMask};
  CImageButton info_{image_button_form::kWhiteMask};
  CImageButton save_box_{image_button_form::kWhiteMask};
};

}  // namespace velmo
