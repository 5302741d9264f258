#include "console/console_app.h"

#include "console/command_list_dialog.h"
#include "console/console_resources.h"
#include "console/repository/session_opener.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/secret.h"

namespace velmo {

CtolmconsolleApp::CtolmconsolleApp()
    : WinApp(u"tolmconsolle"), plugin_folder(platform::program_folder()) {}

CtolmconsolleApp::~CtolmconsolleApp() {
  if (map) {
    if (sessions && context.session_id != 0) close_session(*sessions, context.session_id);
    sessions.reset();
    map.reset();
  }
  platform::wipe_secret(context.password);
}

bool CtolmconsolleApp::InitInstance() {
  register_console_resources();
  map = std::make_unique<map_control>();
  sessions = std::make_unique<session_table>(*map);
  Coperation commands(*sessions, context, plugin_folder);
  commands.DoModal();
  login_result = commands.login_result();
  return false;
}

}  // namespace velmo
