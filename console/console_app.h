// CtolmconsolleApp: the data console's application object. It owns, for the
// whole run, the console's state (with the console_context the plug-ins
// get) and a window-less map control whose server table holds the sessions
// (through the session opener's table). Its start runs the command list,
// which opens with the login; the program ends when the command list does.
// At the end the logged-in session is closed and the password wiped. One
// per process; UI thread only.
#pragma once

#include <memory>
#include <string>

#include "console/console_state.h"
#include "platform/ui/app.h"

namespace velmo {

class map_control;
class session_table;

class CtolmconsolleApp : public platform::ui::WinApp {
 public:
  CtolmconsolleApp();
  ~CtolmconsolleApp() override;

  bool InitInstance() override;

  console_state context;
  std::unique_ptr<map_control> map;
  std::unique_ptr<session_table> sessions;
  // Where the step plug-ins are loaded from: the program's folder.
  std::string plugin_folder;
  // What the login dialog ended with (IDOK, IDCANCEL), 0 before it ran.
  int login_result = 0;
};

}  // namespace velmo
