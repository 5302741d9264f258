// The demo of the GIS server as the main program's tests meet it: the demo
// database made afresh, and a session of a map control logged in to the
// served demo as one of its users (usually "demo") of application
// "tolmviewv2".
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mapctl/map_control.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

// The demo database of `g`, an older one removed first, then changed by
// `commands` (gisserver commands, the database argument filled in).
inline void make_demo_database(gisserver_process& g,
                               const std::vector<std::vector<std::string>>& commands = {}) {
  std::remove(g.db().c_str());
  ASSERT_EQ(gisserver_command({"demo", g.db()}), 0);
  for (const auto& c : commands) ASSERT_EQ(g.command(c), 0) << c[0] << " " << c.at(2);
}

// A new session of `map` on the started server `g` (session records in
// `folder`, by default the server's folder; two sessions at once need two),
// logged in as the demo's `user` (password "demo"); `settings` go after the
// user and password in the settings text (";TAG=gis", ...). Null, with the
// failure recorded, when the open or the login fails.
inline server_session* log_in_as(gisserver_process& g, map_control& map, const std::string& user,
                                 const std::string& settings = "", std::string folder = "") {
  server_session* s = map.add_server("127.0.0.1", g.port, "gis");
  s->set_buffer_path(folder.empty() ? g.folder() : folder);
  if (s->open() != open_opened) {
    ADD_FAILURE() << "the " << user << " session did not open";
    return nullptr;
  }
  if (s->load_settings("tolmviewv2", "USER=" + user + ";PASS=demo" + settings) != login_ok) {
    ADD_FAILURE() << "the " << user << " login was refused";
    return nullptr;
  }
  return s;
}
// The same as "demo".
inline server_session* log_in_demo(gisserver_process& g, map_control& map,
                                   const std::string& settings = "") {
  return log_in_as(g, map, "demo", settings);
}

}  // namespace velmo::testing
