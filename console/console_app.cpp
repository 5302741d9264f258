#include "console/console_app.h"

#include "console/console_resources.h"
#include "console/login_dialog.h"
#include "console/repository/session_opener.h"
#include "mapctl/map_control.h"
#include "platform/base/secret.h"

namespace velmo {

CtolmconsolleApp::CtolmconsolleApp() : WinApp(u"tolmconsolle") {}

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
  // The command list comes with the command catalogue; until then the
  // login is the whole run.
  CtolmconsolleDlg login(*sessions, context);
  login_result = login.DoModal();
  return false;
}

}  // namespace velmo
