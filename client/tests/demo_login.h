// The demo of the GIS server as the main program's tests meet it: the demo
// database made afresh, and a session of a map control logged in to the
// served demo as its user "demo" of application "tolmviewv2".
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

// A new session of `map` on the started server `g` (session records in the
// server's folder), logged in as "demo"; `settings` go after the user and
// password in the settings text (";TAG=gis", ...). Null, with the failure
// recorded, when the open or the login fails.
inline server_session* log_in_demo(gisserver_process& g, map_control& map,
                                   const std::string& settings = "") {
  server_session* s = map.add_server("127.0.0.1", g.port, "gis");
  s->set_buffer_path(g.folder());
  if (s->open() != open_opened) {
    ADD_FAILURE() << "the demo session did not open";
    return nullptr;
  }
  if (s->load_settings("tolmviewv2", "USER=demo;PASS=demo" + settings) != login_ok) {
    ADD_FAILURE() << "the demo login was refused";
    return nullptr;
  }
  return s;
}

}  // namespace velmo::testing
