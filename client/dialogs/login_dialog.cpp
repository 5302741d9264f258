#include "client/dialogs/login_dialog.h"

#include "platform/base/secret.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

void register_login_dialog() {
  ui::DialogTemplate t;
  t.caption = u"TolmviewV2 Login";
  constexpr int32_t kGroup = 1001;
  t.controls = {
      ui::ctl(ui::ControlKind::GroupBox, kGroup, u"Parametri di login").at(0, 0),
      ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"Nome Utente").at(0, 0).in(kGroup),
      ui::ctl(ui::ControlKind::Edit, IDC_LOGIN_USER, u"").at(0, 1).in(kGroup),
      ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"Password").at(1, 0).in(kGroup),
      ui::ctl(ui::ControlKind::Edit, IDC_LOGIN_PASSWORD, u"", ui::ES_PASSWORD)
          .at(1, 1)
          .in(kGroup),
      ui::ctl(ui::ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(1, 0),
      ui::ctl(ui::ControlKind::Button, ui::IDCANCEL, u"Annulla").at(1, 1),
  };
  ui::resources::add_dialog(IDD_LOGIN, std::move(t));
}

CLoginDialog::CLoginDialog(ui::Wnd* parent) : Dialog(IDD_LOGIN, parent) {}

// A password the caller never took is not left behind.
CLoginDialog::~CLoginDialog() { platform::wipe_secret(password); }

void CLoginDialog::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_LOGIN_USER, user);
  ui::DDX_Text(dx, IDC_LOGIN_PASSWORD, password);
}

}  // namespace velmo
