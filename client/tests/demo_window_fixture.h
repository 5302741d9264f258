// The main window (main_window_fixture.h) logged in to the served demo as
// "demo": the session is the "gis" entry (connection tagged "gis") and the
// document's main session, and the map holds the program's layers.
#pragma once

#include <gtest/gtest.h>

#include "client/setup/layer_setup.h"
#include "client/tests/demo_login.h"
#include "client/tests/main_window_fixture.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

class demo_window_test : public main_window_test {
 protected:
  void before_start() override { make_demo_database(g); }
  void SetUp() override {
    main_window_test::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(g.start());
    session = log_in_demo(g, doc->map, ";TAG=gis");
    ASSERT_NE(session, nullptr);
    session->name = "gis";
    doc->main_session = session->server_id;
    SetupLayers(doc->map);
  }

  gisserver_process g;
  server_session* session = nullptr;
};

}  // namespace velmo::testing
