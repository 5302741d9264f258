#include "platform/login/tarno_login.h"

#include <cstring>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/registry.h"
#include "platform/base/secret.h"
#include "platform/login/local_user_db.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace platform::login {

namespace {

constexpr std::string_view kDefaultCredential = "quern";

struct local_db {
  bool usable = false;
  std::string path, database, credential;
  std::vector<local_user> users;
};

local_db& db() {
  static local_db d;
  return d;
}

local_user* find_user(const std::string& server, const std::string& application) {
  for (local_user& u : db().users)
    if (u.server == server && u.application == application) return &u;
  return nullptr;
}

ui::DialogTemplate login_template(std::u16string caption) {
  using ui::ControlKind;
  using ui::ctl;
  return ui::DialogTemplate{
      std::move(caption),
      {
          ctl(ControlKind::Static, ui::IDC_STATIC, u"Utente:").at(0, 0),
          ctl(ControlKind::Edit, IDC_LOGIN_USER).at(0, 1).size(180),
          ctl(ControlKind::Static, ui::IDC_STATIC, u"Password:").at(1, 0),
          ctl(ControlKind::Edit, IDC_LOGIN_PASSWORD, u"", ui::ES_PASSWORD).at(1, 1),
          ctl(ControlKind::Static, ui::IDC_STATIC, u"Connessione:").at(2, 0),
          ctl(ControlKind::Edit, IDC_LOGIN_CONNECTION).at(2, 1),
          ctl(ControlKind::Button, ui::IDOK, u"OK", ui::BS_DEFPUSHBUTTON).at(3, 0),
          ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(3, 1),
      }};
}

class login_dialog : public ui::Dialog {
 public:
  login_dialog(const std::string& server_record, std::string user, std::string connection,
               ui::Wnd* parent)
      : Dialog(login_template(login_caption(server_record)), parent),
        user(std::move(user)),
        connection(std::move(connection)) {}
  ~login_dialog() override { platform::wipe_secret(password); }

  std::string user, password, connection;

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    // No edit limit: a pasted text that is too long is refused whole at OK,
    // never cut (a cut password fails without saying why).
    SetDlgItemText(IDC_LOGIN_USER, user);
    SetDlgItemText(IDC_LOGIN_CONNECTION, connection);
    GotoDlgCtrl(user.empty() ? IDC_LOGIN_USER : IDC_LOGIN_PASSWORD);
    return false;
  }
  void OnOK() override {
    std::string u = GetDlgItemText(IDC_LOGIN_USER);
    std::string p = GetDlgItemText(IDC_LOGIN_PASSWORD);
    std::string c = GetDlgItemText(IDC_LOGIN_CONNECTION);
    if (u.size() > kMaxLoginText || p.size() > kMaxLoginText || c.size() > kMaxLoginText) {
      platform::wipe_secret(p);
      ui::MessageBeep(ui::MB_ICONEXCLAMATION);
      return;
    }
    user = std::move(u);
    password = std::move(p);
    connection = std::move(c);
    SetDlgItemText(IDC_LOGIN_PASSWORD, std::string());
    EndDialog(ui::IDOK);
  }
  void OnCancel() override {
    SetDlgItemText(IDC_LOGIN_PASSWORD, std::string());
    Dialog::OnCancel();
  }
};

// Copies text with its end into an area of `size`; false when it does not fit.
bool copy_out(const std::string& text, char* area, size_t size) {
  if (area == nullptr || text.size() + 1 > size) return false;
  std::memcpy(area, text.data(), text.size());
  area[text.size()] = '\0';
  return true;
}

void empty_area(char* area, size_t size) {
  if (area != nullptr) platform::wipe_secret(area, size);
}

bool save_db() {
  const local_db& d = db();
  return write_file_atomic(d.path, serialize_local_user_db(d.database, d.credential, d.users),
                           0600);
}

}  // namespace

std::u16string login_caption(std::string_view server_record) {
  return u"Login - " + cp1252_to_utf16(server_record.substr(0, server_record.find(';')));
}

bool set_local_db_name(const std::string& path, const std::string& database,
                       const std::string& credential) {
  local_db& d = db();
  d = local_db{};
  d.path = path;
  d.database = database;
  d.credential = credential;
  if (!path_exists(path)) {
    d.usable = true;
    return true;
  }
  std::string bytes;
  if (!read_file(path, bytes)) return false;
  d.usable = parse_local_user_db(bytes, database, credential, d.users) == local_db_read::ok;
  return d.usable;
}

bool set_default_user_name(const std::string& server_record, const std::string& application,
                           const std::string& user) {
  local_db& d = db();
  if (!d.usable || server_record.size() > kMaxLoginText || application.size() > kMaxLoginText ||
      user.size() > kMaxLoginText)
    return false;
  if (local_user* u = find_user(server_record, application)) {
    if (u->user == user) return true;
    u->user = user;
  } else {
    d.users.push_back({server_record, application, user});
  }
  return save_db();
}

std::string default_user_name(const std::string& server_record, const std::string& application) {
  if (!db().usable) return {};
  const local_user* u = find_user(server_record, application);
  return u ? u->user : std::string();
}

bool ask_tarno_login(const std::string& server_record, const std::string& application, int32_t,
                     char* user, size_t user_size, char* password, size_t password_size,
                     char* connection, size_t connection_size, ui::Wnd* parent, bool) {
  empty_area(user, user_size);
  empty_area(password, password_size);
  empty_area(connection, connection_size);
  login_dialog dlg(server_record, default_user_name(server_record, application), application,
                   parent);
  if (dlg.DoModal() != ui::IDOK) return false;
  if (!copy_out(dlg.user, user, user_size) || !copy_out(dlg.password, password, password_size) ||
      !copy_out(dlg.connection, connection, connection_size)) {
    empty_area(user, user_size);
    empty_area(password, password_size);
    empty_area(connection, connection_size);
    return false;
  }
  platform::wipe_secret(dlg.password);
  set_default_user_name(server_record, application, dlg.user);
  return true;
}

std::u16string login_failure_text(const login_failure& f) {
  std::u16string text;
  switch (f.kind) {
    case login_failure_kind::refused:
      text = u"Il server ha rifiutato nome utente e password.";
      break;
    case login_failure_kind::unreachable:
      text = u"Il server " + cp1252_to_utf16(f.address) + u" non risponde sulla porta " +
             cp1252_to_utf16(std::to_string(f.port)) + u".";
      break;
    case login_failure_kind::unknown_connection:
      text = u"Il server non conosce la connessione \"" + cp1252_to_utf16(f.connection) + u"\".";
      break;
    case login_failure_kind::session_refused:
      text = u"Il server ha rifiutato la sessione.";
      break;
  }
  if (!f.detail.empty()) text += u"\n" + cp1252_to_utf16(f.detail);
  return text;
}

void show_login_failure(const login_failure& f, ui::Wnd* parent) {
  ui::MessageBox(parent, login_failure_text(f), login_caption(f.address),
                 ui::MB_ICONWARNING | ui::MB_OK);
}

std::string local_db_credential(std::string_view program_key) {
  std::string v = env_get("VELMO_LOCAL_DB_CREDENTIAL");
  if (!v.empty()) return v;
  registry_key root;
  if (registry_store().read(root))
    if (const registry_key* k = root.find(program_key))
      if (const std::string* value = k->find_value("LocalDbCredential");
          value != nullptr && !value->empty())
        return *value;
  return std::string(kDefaultCredential);
}

}  // namespace platform::login
