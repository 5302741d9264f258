// The document's side of the plug-ins: the table, the plug-in connection on
// the main session and running a function (client/plugins/plugin_table.h).
#include "client/dialogs/login_dialog.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/user_settings.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/base/secret.h"
#include "platform/ui/message_box.h"
#include "server/server_session.h"

namespace velmo {

namespace {

constexpr int32_t kPluginClientVersion = 23;
constexpr const char* kLoginErrorCaption = "Login error";

std::string catalogue_text(const char* key) {
  return theApp().message_catalogue.get(key, "err_server", "");
}

void show_login_error(const std::string& text) {
  platform::ui::MessageBox(nullptr, text, kLoginErrorCaption,
                           platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

}  // namespace

std::string plugin_connection_message(int32_t answer) {
  switch (answer) {
    case login_no_catalogue: return catalogue_text("connection") + std::to_string(answer);
    case login_refused: return catalogue_text("uidpwd");
    case login_catalogue_refused_1: return catalogue_text("noservice");
    case login_catalogue_refused_2: return catalogue_text("version");
    default: return {};
  }
}

void CTolmviewV2Doc::LoadPlugins() { LoadPlugins(theApp().program_folder + "/plugins"); }

void CTolmviewV2Doc::LoadPlugins(const std::string& folder) {
  if (plugins_loaded) return;
  plugins_loaded = true;
  plugin_functions = find_plugin_functions(folder, &map);
}

bool CTolmviewV2Doc::PluginConnectionExists(const std::string& name) const {
  return main_session != 0 && map.server_status(main_session, "connection_exists:" + name) == "y";
}

std::string CTolmviewV2Doc::OpenPluginConnection(const std::string& name) {
  std::string result;
  if (main_session != 0 &&
      map.server_status(main_session, "connection_exists:" + name) == "n") {
    const std::string key = "username_" + name;
    CLoginDialog dialog;
    dialog.user = platform::cp1252_to_utf16(theApp().user_settings.get(key, kUserSection, ""));
    if (dialog.DoModal() != platform::ui::IDOK) return {};
    const std::string user = platform::utf16_to_cp1252(dialog.user);
    theApp().user_settings.set(key, user, kUserSection);

    // Separate fields: a ";" or "=" typed into the password stays in it.
    connection_settings settings;
    settings.buffer_path = theApp().temp_folder;
    settings.user = user.empty() ? std::string("anonymous") : user;
    std::string password = platform::utf16_to_cp1252(dialog.password);
    platform::wipe_secret(dialog.password);
    settings.password = password.empty() ? std::string("none") : password;
    platform::wipe_secret(password);
    settings.version = kPluginClientVersion;
    const int32_t answer = map.configure_server(main_session, name, settings);
    platform::wipe_secret(*settings.password);
    // A refused plug-in connection leaves the main session as it was: the
    // program stays logged in.
    if (answer != login_ok) result = plugin_connection_message(answer);
  }
  UpdateAllViews(nullptr);
  return result;
}

void CTolmviewV2Doc::RunPlugin(int32_t command) {
  plugin_function* f = find_plugin_command(plugin_functions, command);
  if (!f) return;
  plugin_run run;
  if (!run.open(*f)) return;
  const std::string text = OpenPluginConnection(f->connection_name);
  f->session_number = main_session;
  if (!text.empty()) show_login_error(text);
  if (PluginConnectionExists(f->connection_name))
    run.call(*f);
  else
    show_login_error(catalogue_text("no_plugin_connection"));
}

}  // namespace velmo
