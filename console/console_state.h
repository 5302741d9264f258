// console_state: what the data console knows of its run, one object of the
// application for the whole run, and the console_context the step plug-ins
// are given (console/step_plugin.h), a view of it. The login dialog fills
// the connection fields, the command list the group's commands, the loader
// the command's function, fid and caption; bind() points the view's texts
// and commands at these fields (the loader fills the view's handle, step
// dialog, library and exports itself). The fields must not change while a
// plug-in holds the view: from the loader's bind to the plug-in's close.
//
// Narrow texts are Windows-1252. The password stays here for the plug-ins'
// own logins; it is never logged or stored, and the application wipes it
// when the run ends. Not copyable (the view points into it). UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/step_plugin.h"

namespace velmo {

struct catalogue_command;

struct console_state {
  console_state() = default;
  console_state(const console_state&) = delete;
  console_state& operator=(const console_state&) = delete;

  std::string server;  // the logged-in server's address ("" for a server without one)
  int32_t port = 0;
  std::string application;
  std::string connection;  // chosen at login
  std::string user;
  std::string password;
  std::string function;  // of the command being run
  int32_t fid = 0;
  int32_t session_id = 0;  // the console's logged-in session; 0 for none
  std::string tag;         // "gis"
  std::u16string caption;  // the running command's description
  // The commands of the group chosen in the command list, in its order;
  // the command list's catalogue owns them.
  std::vector<const catalogue_command*> commands;

  console_context view{};

  // Refreshes the view's fields 1 to 11, 14 and its command count from the
  // fields above; the rest of the view is left as it is.
  console_context& bind();

 private:
  std::vector<std::vector<const char*>> step_names_;
  std::vector<step_command> command_records_;
};

}  // namespace velmo
