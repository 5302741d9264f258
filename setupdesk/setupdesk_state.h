// What Setupdesk's dialogs share for the whole run: the application the
// chooser picked with its registry key, the one server profile the main
// dialog and the server dialog work on, the connection and server text of
// each profile kind as last read, saved or connected, the work folder, the
// server dialog's outcome and the one config_session. The application
// object owns it; the dialogs borrow it. UI thread only.
#pragma once

#include <string>

#include "setupdesk/config_session.h"
#include "setupdesk/server_settings.h"

namespace velmo {

struct setupdesk_state {
  // chosen_app is empty until a radio button is chosen.
  application_key key;
  server_profile profile;
  // By profile kind, 0 and 1: the connection name, and address + ":" + port.
  std::string connection[2];
  std::string server[2];
  std::string work_folder;
  // The server dialog's outcome; empty when nothing was saved.
  std::string result_message;
  int profile_kind = 0;
  config_session session;

  const std::string& chosen_app() const { return key.chosen_app; }
};

}  // namespace velmo
