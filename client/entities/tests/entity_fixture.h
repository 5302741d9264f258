// The main session of the entity tests: the demo database served by a real
// gisserver on loopback, a map control with the main program's layer set-up
// and session 1 logged in as the demo user of "tolmviewv2", tagged "gis".
// Message boxes are answered and recorded; the server's request log tells
// what was sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "client/tests/demo_login.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

class entity_session : public ::testing::Test {
 protected:
  void SetUp() override {
    make_demo_database(g);
  }

  // Starts the server (with its options) and logs the session in.
  void connect(std::vector<std::string> server_options = {}) {
    ASSERT_TRUE(g.start(std::move(server_options)));
    session = log_in_demo(g, map, ";TAG=gis;BUFFER_PATH=" + g.folder());
    ASSERT_NE(session, nullptr);
    server_id = session->server_id;
    SetupLayers(map);
    g.requests();  // the log starts empty
  }

  // Replaces a service of the catalogue, e.g. with --fail or other rows.
  void replace_service(std::vector<std::string> args) {
    args.insert(args.begin(), {"service", "tolmviewv2"});
    ASSERT_EQ(g.command(args), 0) << args[2];
  }

  // A view of that size with its top-left corner at (x, y), y growing
  // southwards as on the map.
  void set_view(double x, double y, double width, double height) {
    map.set_extent(x, y, x + width, y - height);
  }

  // The bytes of a marked store as written.
  static std::string bytes_of(const bin_store& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
  }
  // A box as put_bbox writes it.
  static std::string box_bytes(double x1, double y1, double x2, double y2) {
    bin_store s(0);
    s.put_bbox(x1, y1, x2, y2);
    return bytes_of(s);
  }

  app_folders folders;
  CTolmviewV2App app;
  gisserver_process g;
  map_control map;
  server_session* session = nullptr;
  int32_t server_id = 0;
  std::vector<std::string> boxes;
  platform::ui::ScopedModalHooks hooks{answer_boxes()};

 private:
  platform::ui::ModalHooks answer_boxes() {
    platform::ui::ModalHooks h;
    h.message_box = [this](const platform::ui::MessageBoxCall& c) {
      boxes.push_back(std::string(c.text.begin(), c.text.end()));
      return platform::ui::IDOK;
    };
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << "unanswered " << what; };
    return h;
  }
};

}  // namespace velmo::testing
