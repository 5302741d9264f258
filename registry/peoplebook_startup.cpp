#include "registry/peoplebook_startup.h"

#include <memory>

#include "core/files.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/base/folders.h"
#include "platform/base/secret.h"
#include "platform/login/tarno_login.h"
#include "platform/ui/message_box.h"
#include "registry/peoplebook_dialog.h"
#include "registry/peoplebook_resources.h"
#include "registry/profile_context.h"
#include "server/server_config.h"
#include "server/server_connection.h"
#include "server/server_session.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

// The server the configuration tool wrote for this program ("VONK
// Manager": address, port and resource under its own key) as a
// connection text; "" without address or port.
std::string setupdesk_connection_text() {
  settings_store written;
  written.load(registry_root::current_user, "Software", "VELMO", "vonk_manager");
  const std::string address = trim(written.get("INDIRIZZO", kGlobalSection, ""));
  const std::string port = trim(written.get("PORTA", kGlobalSection, ""));
  if (address.empty() || port.empty()) return {};
  return address + ";gis;" + trim(written.get("PROXY", kGlobalSection, "")) + ";" + port;
}

constexpr const char* kLocalDatabase = "tolm";
constexpr size_t kLoginArea = 100;

}  // namespace

void CCustomCommandLineInfo::ParseParam(const std::string& argument, int index) {
  std::string text = argument;
  if (!text.empty() && (text[0] == '/' || text[0] == '-')) text.erase(0, 1);
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].empty()) continue;
    slots[i] = text;
    if (!text.empty()) argument_of[i] = index;
    return;
  }
}

std::vector<std::string> CCustomCommandLineInfo::values() const {
  std::vector<std::string> out;
  for (const std::string& s : slots)
    if (!s.empty()) out.push_back(s);
  return out;
}

CCustomCommandLineInfo parse_command_line(const std::vector<std::string>& arguments) {
  CCustomCommandLineInfo info;
  for (size_t i = 0; i < arguments.size(); ++i) info.ParseParam(arguments[i], int(i));
  return info;
}

std::string registry_get_global(const std::string& key, const std::string& def) {
  settings_store store;
  if (!store.load(registry_root::current_user, kRegistryKey, "", "")) return {};
  return trim(store.get(key, kGlobalSection, def));
}

bool registry_set_global(const std::string& key, const std::string& value) {
  settings_store store;
  store.set(key, value, kGlobalSection);
  return store.save(kRegistryKey, "", "");
}

std::string login_direct(profile_context& context, const std::string& server_name,
                         const std::string& tag, const std::string& connection_text,
                         const std::string& user, const std::string& password,
                         const std::string& application, server_connection** connection) {
  if (connection) *connection = nullptr;
  if (connection_text.empty()) return {};
  server_config record;
  parse_server_record(connection_text, record);
  map_control& map = context.map();
  server_session* session = map.find_server(server_name);
  const bool made_here = session == nullptr;
  if (made_here) {
    session = map.add_server(record.address, record.port, record.resource);
    session->name = server_name;
    session->set_buffer_path("TMPDIR");
  }
  std::string error;
  if (session->open() != open_opened) {
    // A server that is not there, or takes the connection and never
    // answers, is named: the user can tell which one to look at.
    if (!session->address.empty() &&
        (session->no_answer || session->open_server_error == open_error_no_connection ||
         session->open_server_error == open_error_request))
      error = "Il server " + session->address + " non risponde sulla porta " +
              std::to_string(session->port) + ".";
    else error = map.connection_error_message(connection_failure::open, open_not_opened);
  } else {
    std::unique_ptr<server_connection> made = session->create_connection(application);
    server_connection* raw = made.get();
    made->user = user;
    made->password = password;
    made->version = kClientVersion;
    made->set_buffer_path("TMPDIR");
    made->tag = tag;
    int32_t state = 0, second = 0;
    int result = 0;
    if (made->query_login_state(user, state, second) && (state == 1 || state == 2 || second == 0))
      result = session->login(std::move(made));
    if (result == login_ok) {
      context.session = session;
      context.connection = raw;
      context.session_user = user;
      if (connection) *connection = raw;
    } else {
      error = map.connection_error_message(connection_failure::login, result);
    }
  }
  // A session made for this login goes with its failure.
  if (!error.empty() && made_here) map.remove_server(session->server_id);
  return error;
}

bool login_checked(profile_context& context, const std::string& server_name, const std::string& tag,
                   const std::string& connection_text, const std::string& user,
                   const std::string& password, const std::string& application) {
  server_connection* connection = nullptr;
  const std::string error = login_direct(context, server_name, tag, connection_text, user, password,
                                         application, &connection);
  if (error.empty()) return connection != nullptr;
  // A refused login tells why, as the direct login does.
  context.show_message(error, ui::MB_ICONERROR);
  return false;
}

bool login_with_dialog(profile_context& context, const std::string& connection_text,
                       ui::Wnd* parent) {
  char user[kLoginArea] = {}, password[kLoginArea] = {}, application[kLoginArea] = {};
  bool ok = platform::login::ask_tarno_login(connection_text, kApplicationId, kClientVersion, user,
                                             sizeof user, password, sizeof password, application,
                                             sizeof application, parent, true);
  if (ok)
    ok = login_checked(context, kLoginServerName, kServiceTag, connection_text, user, password,
                       application);
  platform::wipe_secret(password, sizeof password);
  return ok;
}

void run_peoplebook(const std::vector<std::string>& arguments,
                    const std::function<void(int)>& wipe_argument) {
  register_peoplebook_resources();
  auto context = std::make_unique<profile_context>();

  if (registry_get_global("CAPTION_ORACLE_ERROR", "") == "1") {
    context->caption = kCaptionOn;
  } else {
    context->caption.clear();
    registry_set_global("CAPTION_ORACLE_ERROR", kCaptionOff);
  }

  CCustomCommandLineInfo info = parse_command_line(arguments);
  std::vector<std::string> values = info.values();
  // The password is copied: process lists must not show it any longer.
  if (values.size() >= 2 && wipe_argument && info.argument_of[1] >= 0)
    wipe_argument(info.argument_of[1]);
  platform::wipe_secret(info.slots[1]);

  std::string connection_text;
  if (values.size() == 3) {
    connection_text = values[2];
  } else {
    settings_store conf;
    conf.load(registry_root::current_user, kConfRegistryKey, "", "");
    connection_text = conf.get("SERVER", kGlobalSection, "");
    if (connection_text.empty()) connection_text = setupdesk_connection_text();
  }
  bool logged_in = false;
  if (connection_text.empty()) {
    context->show_message("ConnStrNotFound", ui::MB_ICONWARNING);
  } else if (platform::login::set_local_db_name(
                 add_trailing_backslash(platform::user_data_folder()) + "tolm.db", kLocalDatabase,
                 platform::login::local_db_credential(kRegistryKey))) {
    if (values.size() <= 1) {
      if (values.size() == 1)
        platform::login::set_default_user_name(connection_text, kApplicationId, values[0]);
      logged_in = login_with_dialog(*context, connection_text, nullptr);
    } else {
      server_connection* connection = nullptr;
      const std::string error =
          login_direct(*context, kLoginServerName, kServiceTag, connection_text, values[0],
                       values[1], kApplicationId, &connection);
      if (!error.empty()) context->show_message(error, ui::MB_ICONERROR);
      logged_in = error.empty() && connection != nullptr;
    }
  }
  for (std::string& v : values) platform::wipe_secret(v);

  if (logged_in) {
    // A session the server forgot is logged in afresh: its logins are gone.
    context->relogin = [ctx = context.get(), connection_text] {
      if (ctx->session) ctx->session->drop_connections();
      ctx->connection = nullptr;
      return login_with_dialog(*ctx, connection_text, nullptr);
    };
    CPeoplebookDlg dialog(*context);
    ui::WinApp* app = ui::AfxGetApp();
    if (app) app->set_main_wnd(&dialog);
    dialog.DoModal();
    if (app) app->set_main_wnd(nullptr);
  }
}

CPeoplebookApp::CPeoplebookApp() : WinApp(u"Peoplebook") {}

void CPeoplebookApp::set_argument_area(int argc, char** argv) {
  argc_ = argc;
  argv_ = argv;
}

bool CPeoplebookApp::InitInstance() {
  run_peoplebook(args(), [this](int index) {
    if (argv_ && index + 1 < argc_) platform::wipe_argument(argv_[index + 1]);
  });
  return false;
}

}  // namespace velmo
