// A map control talking to a real gisserver on loopback: session 1 with a
// connection of application "app0" tagged "gis" whose buffer folder is the
// server's temporary folder, and the services the service-call tests use.
// Message boxes are answered by the modal hook and recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry_blob.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/box_recorder.h"
#include "mapctl/tests/layer_fixture.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

inline std::string hex_of(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The parcels the "parcels" service answers: squares of 10, 20 and 30 m.
inline polygon served_parcel(int32_t id) {
  return grid_square(2480000.0 + 100.0 * id, 4640000.0, 10.0 * id);
}

class service_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string sql;
    for (int32_t id = 1; id <= 3; ++id) {
      geometry_value g = served_parcel(id);
      if (id > 1) sql += " UNION ALL ";
      sql += "SELECT x'" + hex_of(geometry_to_new_blob(geometry_kind::polygon, g)) + "', " +
             std::to_string(id) + ", 'p" + std::to_string(id) + "'";
    }
    add({"parcels", "1", "--columns", "shape:6,id:2,name:3:20", "--sql", sql});
    add({"echo_kind", "5", "--handler", "echo_kind", "--reply", "raw"});
    add({"note", "5", "--columns", "t:3:40", "--sql", "SELECT 'nota di prova'", "--reply", "raw"});
    add({"note_rows", "9", "--columns", "t:3:40", "--sql", "SELECT 'riga'"});
    add({"photo", "5", "--columns", "v:15", "--sql", "SELECT zeroblob(12000)", "--reply", "value"});
    add({"slow", "5", "--columns", "v:2", "--sql", "SELECT 7", "--reply", "raw", "--delay-polls",
         "3"});
    add({"held", "5", "--columns", "v:2", "--sql", "SELECT 7", "--reply", "raw", "--delay-polls",
         "1000000"});
    add({"cached", "5", "--flags", "1", "--columns", "t:3:10", "--sql", "SELECT 'abc'", "--reply",
         "raw"});
    add({"fail_a", "1", "--fail", "77", "Foglio inesistente"});
    add({"fail_b", "1", "--fail", "78", "Particella bloccata"});
    add({"storage:fotocampo", "9", "--handler", "archive"});
  }

  void add(std::vector<std::string> args) {
    args.insert(args.begin(), {"service", "app0"});
    ASSERT_EQ(g.command(args), 0) << args[2];
  }

  // Starts the server and logs session 1 in as app0, tagged gis.
  void connect(std::vector<std::string> server_options = {}) {
    ASSERT_TRUE(g.start(std::move(server_options)));
    session = ctl.add_server("127.0.0.1", g.port, "gis");
    session->set_buffer_path(g.folder());
    ASSERT_EQ(session->open(), 1);
    ASSERT_EQ(session->load_settings("app0", "TAG=gis;BUFFER_PATH=" + g.folder()), 2);
    connection = session->find_application("app0");
    ASSERT_NE(connection, nullptr);
  }

  int32_t send(const char* service, int32_t kind = 0, const bin_store* params = nullptr) {
    return ctl.execute_service_id(kind, session->server_id, "app0", service, params, "");
  }

  gisserver_process g;
  map_control ctl;
  server_session* session = nullptr;
  server_connection* connection = nullptr;
  box_recorder recorder;
  std::vector<shown_box>& boxes = recorder.boxes;
};

}  // namespace velmo::testing
