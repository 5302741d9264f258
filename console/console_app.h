// CtolmconsolleApp: the data console's application object. It owns, for the
// whole run, the console_context and a window-less map control whose server
// table holds the sessions (through the session opener's table). Its start
// runs the login dialog; the program ends when the dialog does. At the end
// the logged-in session is closed and the context's password wiped. One
// per process; UI thread only.
#pragma once

#include <memory>

#include "console/console_context.h"
#include "platform/ui/app.h"

namespace velmo {

class map_control;
class session_table;

class CtolmconsolleApp : public platform::ui::WinApp {
 public:
  CtolmconsolleApp();
  ~CtolmconsolleApp() override;

  bool InitInstance() override;

  console_context context;
  std::unique_ptr<map_control> map;
  std::unique_ptr<session_table> sessions;
  // What the login dialog ended with (IDOK, IDCANCEL), 0 before it ran.
  int login_result = 0;
};

}  // namespace velmo
