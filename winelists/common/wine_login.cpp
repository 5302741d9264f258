#include "winelists/common/wine_login.h"

#include "core/text_utils.h"
#include "platform/base/secret.h"
#include "platform/secret/secret_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/shell.h"
#include "winelists/common/wine_resources.h"
#include "winelists/common/wine_utils.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

// The information buttons of the two programs' templates.
constexpr int32_t kManagerInfo = 1027;
constexpr int32_t kLoaderInfo = 1015;

platform::secret_key key_of(const login_params& p) { return {p[1], string_to_int(p[2]), p[6]}; }

}  // namespace

login_params& the_login_params() {
  static login_params params;
  return params;
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(wine_login_dialog, Dialog)
  on_bn_clicked(ui::IDOK, &wine_login_dialog::OnBnClickedLogin),
  on_bn_clicked(IDC_LOGIN_ESCI, &wine_login_dialog::OnBnClickedEsci),
  on_bn_clicked(IDC_LOGIN_SAVE_PASSWORD, &wine_login_dialog::OnBnClickedSalvaPassword),
  on_bn_clicked(kManagerInfo, &wine_login_dialog::OnBnClickedInfo),
  on_bn_clicked(kLoaderInfo, &wine_login_dialog::OnBnClickedInfo),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    wine_login_dialog::wine_login_dialog(wine_login_setup setup, ui::Wnd* parent)
    : Dialog(IDD_WINE_LOGIN, parent), setup_(setup) {}

wine_login_dialog::~wine_login_dialog() { the_login_params().wipe_password(); }

void wine_login_dialog::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, ui::IDOK, login_);
  ui::DDX_Control(dx, IDC_LOGIN_ESCI, esci_);
  ui::DDX_Control(dx, setup_.info_button, info_);
  ui::DDX_Control(dx, IDC_LOGIN_SAVE_PASSWORD, save_box_);
}

bool wine_login_dialog::OnInitDialog() {
  Dialog::OnInitDialog();
  register_program(user_key, "1.0");
  SetIcon(IDR_WINE_ICON);
  login_params& p = the_login_params();
  p[1] = read_user_value(user_key, "SERVER");
  p[2] = read_user_value(user_key, "PORT");
  p[5] = "tolmviewv2";
  p[6] = read_user_value(user_key, "USERNAME");
  p.wipe_password();
  platform::secret_service& secrets = platform::secret_store();
  secrets_ = secrets.available();
  std::optional<std::string> kept = secrets_ ? secrets.lookup(key_of(p)) : std::nullopt;
  // An older build's plain password serves once, until the next login.
  p[8] = kept ? *kept : read_user_value(user_key, "PASSWORD");
  if (kept) platform::wipe_secret(*kept);
  if (setup_.server_edit) SetDlgItemText(IDC_LOGIN_SERVER, p[1] + p[2]);
  SetDlgItemText(IDC_LOGIN_USER, p[6]);
  SetDlgItemText(IDC_LOGIN_PASSWORD, p[8]);
  save_password = secrets_;
  save_box_.EnableWindow(secrets_);
  login_.SetBitmap(setup_.login_bitmap);
  esci_.SetBitmap(setup_.esci_bitmap);
  info_.SetBitmap(setup_.info_bitmap);
  info_.SetToolTipText(u"Visualizza informazioni sul server e altre info..");
  ShowSaveState();
  return true;
}

void wine_login_dialog::ShowSaveState() {
  save_box_.SetBitmap(save_password ? setup_.checked_bitmap : setup_.unchecked_bitmap);
  save_box_.Invalidate();
}

void wine_login_dialog::OnBnClickedSalvaPassword() {
  if (!secrets_) return;
  save_password = !save_password;
  ShowSaveState();
}

void wine_login_dialog::OnBnClickedEsci() { EndDialog(ui::IDCANCEL); }

void wine_login_dialog::OnBnClickedInfo() { show_info(); }

bool wine_login_dialog::do_login() {
  ui::WaitCursor wait;
  login_params& p = the_login_params();
  const char* missing = p[1].empty()   ? "Attenzione: manca l'indirizzo ip del server tarno"
                        : p[2].empty() ? "Attenzione: manca la porta del server tarno"
                        : p[5].empty() ? "Attenzione: manca la stringa di connessione"
                        : p[6].empty() ? "Attenzione: nome utente non inserito"
                                       : nullptr;
  if (missing) {
    message_box(missing, kBoxWarning);
    return false;
  }
  wine_session& session = the_wine_session();
  session.create_map_control();
  session.configure(p);
  if (!session.connect()) {
    session.release_map_control();
    message_box("Inizializzazione connessione fallita", kBoxError);
    return false;
  }
  if (session.login()) return true;
  message_box(session.error_text, kBoxWarning);
  return false;
}

void wine_login_dialog::OnBnClickedLogin() {
  login_params& p = the_login_params();
  wine_session& session = the_wine_session();
  p[6] = GetDlgItemText(IDC_LOGIN_USER);
  session.user = p[6];
  p.wipe_password();
  p[8] = GetDlgItemText(IDC_LOGIN_PASSWORD);
  if (!do_login()) return;
  write_user_value(user_key, "USERNAME", p[6]);
  platform::secret_service& secrets = platform::secret_store();
  if (secrets_ && save_password) secrets.store(key_of(p), p[8]);
  else if (secrets_) secrets.forget(key_of(p));
  remove_user_value(user_key, "PASSWORD");
  p.wipe_password();
  platform::wipe_secret(session.password);
  if (again) EndDialog(ui::IDOK);
  else after_login();
}

}  // namespace velmo
