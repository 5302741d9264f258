// CtolmconsolleDlg: dialog 102, "TOLMConsolle", the data console's login.
// The user picks a server of the repository lists (combo 1000), one of its
// applications (1001) and one of the connections the server announces for
// it (1002), types user name and password (1004, 1005) and presses Login.
// The combos sort their entries; each entry's item data is its index in
// the list it came from (the repository's servers, applications, the
// connection names), so a choice is read through the item data.
//
// A server with an address is asked for the application's connections
// through a session opened and closed at once; a server without one offers
// the application itself as the only connection, with user and password
// read-only, and Login accepts at once without a session (id 0). A login
// writes the context's connection fields; result 2 ends the dialog with
// IDOK and leaves the session open, its id in the context; any other
// outcome shows its message in 1010, closes the session, sets the id back
// to 0 and keeps the dialog for another try. The typed password is wiped
// from the dialog after each try.
//
// A right click on the picture offers the About box (command 16). The
// dialog borrows the session table and the context. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_picture.h"
#include "console/console_state.h"
#include "platform/ui/dialog.h"
#include "server/server_config.h"

namespace velmo {

class session_table;

class CtolmconsolleDlg : public platform::ui::Dialog {
 public:
  CtolmconsolleDlg(session_table& sessions, console_state& context,
                   platform::ui::Wnd* parent = nullptr);
  ~CtolmconsolleDlg() override;

  // Command ids 16 to 31 open the About box.
  void OnSysCommand(int32_t id);

  std::vector<std::string> application_names;  // as put into combo 1001
  std::vector<std::string> connection_names;   // as put into combo 1002
  server_config current_server;
  int32_t selected_application = -1;
  int32_t selected_connection = -1;
  std::u16string user_name;
  std::u16string password;
  std::u16string message;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnServerChanged();
  void OnApplicationChanged();
  void OnConnectionChanged();
  void OnLogin();
  void ShowContextMenu(platform::ui::Point screen);
  // The outcome of a failed try: its message shown, the session closed.
  void Refuse(std::u16string text);

  session_table& sessions_;
  console_state& context_;
  console_picture picture_;

  VELMO_DECLARE_MESSAGE_MAP()
};

}  // namespace velmo
