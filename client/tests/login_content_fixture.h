// A document logged in to a gisserver with the demo database on loopback:
// session 1 named "gis", its connection of application "tolmviewv2" tagged
// "gis" (user demo), and the standing layers of the set-up. The server's
// catalogue can be changed before start(); the request log tells what the
// client sent. Message boxes are answered and recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "client/tests/demo_login.h"
#include "client/tolmview_doc.h"
#include "mapctl/tests/service_fixture.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

// The demo's timestamp of the tree-unit table and its number of rows (the
// type placeholder "0 Selezionare tipo" among them).
inline constexpr const char* kDemoUnarTimestamp = "20261220093000";
inline constexpr int32_t kDemoUnarRows = 50;

// The hex of a marked text parameter and of a marked integer parameter, as
// the request log shows them.
inline std::string text_param_hex(const std::string& text) {
  std::vector<uint8_t> bytes{1, uint8_t(text.size() & 0xFF), uint8_t(text.size() >> 8)};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return hex_of(bytes);
}
inline std::string int_param_hex(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return hex_of({1, uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
}

class login_content_test : public ::testing::Test {
 protected:
  void SetUp() override {
    make_demo_database(g);
  }

  // A command on the demo's application, e.g. {"unservice", "get_gisparams"}.
  void on_app(const std::string& command, std::vector<std::string> args) {
    args.insert(args.begin(), {command, "tolmviewv2"});
    ASSERT_EQ(g.command(args), 0) << command << " " << args[2];
  }
  // The timestamp service answers this text from now on.
  void serve_timestamp(const std::string& text) {
    on_app("service", {"ultima_modifica_decodifiche_unar", "1", "--columns", "value:3:255",
                       "--sql", "SELECT '" + text + "'"});
  }

  // Starts the server and logs the document's main session in; the set-up
  // builds the standing layers.
  void start() {
    ASSERT_TRUE(g.start());
    session = log_in_demo(g, doc.map, ";TAG=gis");
    ASSERT_NE(session, nullptr);
    session->name = "gis";
    doc.main_session = session->server_id;
    SetupLayers(doc.map);
    g.requests();  // the login's own requests are not the test's
  }

  // The requests the client sent since the last call, as "NAME KIND HEX"
  // (HEX: the parameter bytes), and only their service names.
  std::vector<std::string> sent() {
    std::vector<std::string> lines;
    for (const auto& r : g.requests())
      lines.push_back(r.service + " " + std::to_string(r.kind) + " " +
                      hex_of(std::vector<uint8_t>(r.params.begin(), r.params.end())));
    return lines;
  }
  std::vector<std::string> requested() {
    std::vector<std::string> names;
    for (const auto& r : g.requests()) names.push_back(r.service);
    return names;
  }

  // The texts of one column over a layer's records, in id order.
  std::vector<std::string> column(const std::string& layer_name, const std::string& col) {
    std::vector<std::string> out;
    map_layer* l = doc.map.find_layer(layer_name);
    if (l == nullptr) {
      ADD_FAILURE() << "no layer " << layer_name;
      return out;
    }
    for (l->first(); !l->eof(); l->next()) out.push_back(l->get_text(col));
    return out;
  }
  int32_t count(const std::string& layer_name) {
    map_layer* l = doc.map.find_layer(layer_name);
    return l ? l->count() : -1;
  }
  // Adds one record holding `text` in the column (a destination's former
  // contents).
  void put_stale(const std::string& layer_name, const std::string& col, const std::string& text) {
    map_layer* l = doc.map.find_layer(layer_name);
    ASSERT_NE(l, nullptr) << layer_name;
    const int32_t id = l->recordset()->insert_geometry(0, geometry_value{});
    ASSERT_TRUE(l->seek(id));
    l->set_text(col, text);
  }

  gisserver_process g;
  app_folders folders;
  CTolmviewV2App app;
  box_recorder recorder;
  std::vector<shown_box>& boxes = recorder.boxes;
  CTolmviewV2Doc doc;
  server_session* session = nullptr;
};

}  // namespace velmo::testing
