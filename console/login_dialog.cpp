#include "console/login_dialog.h"

#include "console/about_dialog.h"
#include "console/console_resources.h"
#include "console/repository/server_repository.h"
#include "console/repository/session_opener.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/base/secret.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "server/server_connection.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kOpenText = "session_path=TMPDIR";
constexpr std::string_view kLoginText = "tag=gis;version=999";

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CtolmconsolleDlg, Dialog)
  on_cbn_selchange(IDC_SERVER, &CtolmconsolleDlg::OnServerChanged),
  on_cbn_selchange(IDC_APPLICATION, &CtolmconsolleDlg::OnApplicationChanged),
  on_cbn_selchange(IDC_CONNECTION, &CtolmconsolleDlg::OnConnectionChanged),
  on_command(IDC_LOGIN_COMMAND, &CtolmconsolleDlg::OnLogin),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CtolmconsolleDlg::CtolmconsolleDlg(session_table& sessions, console_state& context,
                                       ui::Wnd* parent)
    : Dialog(IDD_TOLMCONSOLLE_DIALOG, parent),
      sessions_(sessions),
      context_(context),
      picture_(IDB_PICTURE, console_picture::kind::bitmap) {
  context_.session_id = 0;
}

CtolmconsolleDlg::~CtolmconsolleDlg() { platform::wipe_secret(password); }

void CtolmconsolleDlg::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_USER, user_name);
  ui::DDX_Text(dx, IDC_PASSWORD, password);
  ui::DDX_Text(dx, IDC_MESSAGE, message);
}

bool CtolmconsolleDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_MAINFRAME);
  if (picture_.SubclassDlgItem(IDC_PICTURE, this))
    picture_.context_menu = [this](ui::Point at) { ShowContextMenu(at); };
  const server_repository repository;
  ui::ComboBox* servers = Item<ui::ComboBox>(IDC_SERVER);
  for (size_t i = 0; i < repository.count(); ++i)
    servers->SetItemData(servers->AddString(repository.at(i).name), int64_t(i));
  return true;
}

void CtolmconsolleDlg::OnSysCommand(int32_t id) {
  if (id >= IDM_ABOUTBOX && id <= IDM_ABOUTBOX + 15) CAboutDlg(this).DoModal();
}

void CtolmconsolleDlg::ShowContextMenu(ui::Point screen) {
  const std::u16string about = ui::resources::string(IDS_ABOUTBOX);
  if (about.empty()) return;
  ui::MenuDef def;
  def.items = {ui::menu_popup(u"", {ui::menu_item(about, IDM_ABOUTBOX)})};
  ui::Menu menu;
  if (!menu.LoadMenu(def) || !menu.GetSubMenu(0)) return;
  const int32_t id =
      menu.GetSubMenu(0)->TrackPopupMenu(ui::TPM_RETURNCMD, screen.x, screen.y, this);
  if (id != 0) OnSysCommand(id);
}

void CtolmconsolleDlg::OnServerChanged() {
  ui::ComboBox* applications = Item<ui::ComboBox>(IDC_APPLICATION);
  ui::ComboBox* connections = Item<ui::ComboBox>(IDC_CONNECTION);
  application_names.clear();
  applications->ResetContent();
  selected_application = -1;
  // Login needs both choices: a new server drops the connection too.
  connection_names.clear();
  connections->ResetContent();
  selected_connection = -1;

  const server_repository repository;
  ui::ComboBox* servers = Item<ui::ComboBox>(IDC_SERVER);
  const int chosen = servers->GetCurSel();
  if (chosen >= 0) {
    const int64_t index = servers->GetItemData(chosen);
    // The files may have changed since the combo was filled.
    if (index < 0 || size_t(index) >= repository.count()) return;
    current_server = repository.at(size_t(index));
    for (const std::string& name : current_server.applications) {
      applications->SetItemData(applications->AddString(name), int64_t(application_names.size()));
      application_names.push_back(name);
    }
  }
  if (application_names.size() == 1) {
    applications->SetCurSel(0);
    OnApplicationChanged();
  }
}

void CtolmconsolleDlg::OnApplicationChanged() {
  ui::ComboBox* applications = Item<ui::ComboBox>(IDC_APPLICATION);
  ui::ComboBox* connections = Item<ui::ComboBox>(IDC_CONNECTION);
  selected_connection = -1;
  connection_names.clear();
  connections->ResetContent();
  const int chosen = applications->GetCurSel();
  if (chosen < 0) return;
  selected_application = int32_t(applications->GetItemData(chosen));
  if (selected_application < 0 || size_t(selected_application) >= application_names.size()) {
    selected_application = -1;
    return;
  }
  const std::string& application = application_names[size_t(selected_application)];
  auto add = [&](const std::string& name) {
    connections->SetItemData(connections->AddString(name), int64_t(connection_names.size()));
    connection_names.push_back(name);
  };
  const bool has_address = !current_server.address.empty();
  Item<ui::Edit>(IDC_USER)->SetReadOnly(!has_address);
  Item<ui::Edit>(IDC_PASSWORD)->SetReadOnly(!has_address);
  if (has_address) {
    const int32_t id = create_session(sessions_, current_server.address, current_server.port);
    if (open_session(sessions_, id, kOpenText))
      for (const std::string& name : find_session(sessions_, id)->connections_of(application))
        add(name);
    close_session(sessions_, id);
  } else {
    add(application);
  }
  if (connection_names.size() == 1) {
    connections->SetCurSel(0);
    selected_connection = int32_t(connections->GetItemData(0));
  }
}

void CtolmconsolleDlg::OnConnectionChanged() {
  ui::ComboBox* connections = Item<ui::ComboBox>(IDC_CONNECTION);
  const int chosen = connections->GetCurSel();
  selected_connection = chosen < 0 ? -1 : int32_t(connections->GetItemData(chosen));
}

void CtolmconsolleDlg::OnOK() { OnLogin(); }

void CtolmconsolleDlg::OnLogin() {
  if (selected_connection < 0 || size_t(selected_connection) >= connection_names.size() ||
      selected_application < 0 || size_t(selected_application) >= application_names.size())
    return;
  UpdateData(true);
  context_.server = current_server.address;
  context_.port = current_server.port;
  context_.user = to_narrow(user_name);
  platform::wipe_secret(context_.password);
  context_.password = to_narrow(password);
  context_.application = application_names[size_t(selected_application)];
  context_.connection = connection_names[size_t(selected_connection)];
  context_.tag = "gis";
  if (current_server.address.empty()) {
    platform::wipe_secret(password);
    EndDialog(ui::IDOK);
    return;
  }
  context_.session_id = create_session(sessions_, current_server.address, current_server.port);
  // What the user typed goes as fields, never into the texts.
  connection_settings open_fields;
  open_fields.user = context_.user;
  if (!open_session(sessions_, context_.session_id, kOpenText, open_fields)) {
    Refuse(u"Impossibile aprire una connessione con il server");
    return;
  }
  connection_settings login_fields;
  login_fields.user = context_.user;
  login_fields.password = context_.password;
  const uint8_t result =
      login_session(sessions_, context_.session_id, kLoginText, context_.connection, login_fields);
  platform::wipe_secret(*login_fields.password);
  if (result == login_ok) {
    platform::wipe_secret(password);
    EndDialog(ui::IDOK);
    return;
  }
  Refuse(platform::cp1252_to_utf16(login_result_text(result)));
}

void CtolmconsolleDlg::Refuse(std::u16string text) {
  message = std::move(text);
  platform::wipe_secret(password);
  platform::wipe_secret(context_.password);
  UpdateData(false);
  close_session(sessions_, context_.session_id);
  context_.session_id = 0;
}

}  // namespace velmo
