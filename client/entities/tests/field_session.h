// The main program's document logged in to `gisserver demo` on loopback, for
// the tests of the entity loaders: session 1 of application "tolmviewv2"
// as user "demo", its connection tagged "gis", the standing layers set up,
// the work context of the demo's work list 13 (2026, province VL) and a view
// over both demo sheets. What the server received is read from its request
// log; message boxes are answered and kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "client/tests/demo_login.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "gisserver/tests/param_bytes.h"
#include "mapctl/tests/layer_fixture.h"
#include "mapctl/tests/service_fixture.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

using gisserver::testing::params;
using received = gisserver_process::received_request;

// The two demo sheets' outline, as the view shows it (y1 north, y2 south).
inline constexpr double kWest = 2479000, kEast = 2481000, kSouth = 4639600, kNorth = 4640400;
inline params demo_box() { return params().box(kWest, kSouth, kEast, kNorth); }

class field_session : public ::testing::Test {
 public:
  // The demo database, changed by `commands` (gisserver commands whose
  // database argument is filled in), served and logged in to with the
  // connection tagged `tag`.
  void start(const std::vector<std::vector<std::string>>& commands = {},
             const std::string& tag = "gis") {
    make_demo_database(g, commands);
    ASSERT_TRUE(g.start());
    server_session* s = log_in_demo(g, doc.map, ";TAG=" + tag + ";BUFFER_PATH=" + g.folder());
    ASSERT_NE(s, nullptr);
    doc.main_session = s->server_id;
    SetupLayers(doc.map);
    reset_context();
    g.requests();  // the login's
  }
  // The demo user's work list 13 of 2026 in province VL, no filter, the
  // view over both sheets.
  void reset_context() {
    doc.campaign_year = 2026;
    doc.work_list_id = 13;
    doc.reference_province = "VL";
    doc.filter_number = 0;
    doc.filter_text.clear();
    view(kWest, kNorth, kEast, kSouth);
  }
  void SetUp() override { start(); }

  void view(double x1, double y1, double x2, double y2) { doc.map.set_extent(x1, y1, x2, y2); }

  // The document's copy of a prototype of the class with these keys.
  template <class T>
  T& make(int32_t id = 0, std::u16string description = {}) {
    T prototype;
    prototype.SetKeys(u"prova", description, id, 0);
    doc.NewEntita(&prototype);
    return dynamic_cast<T&>(*doc.entities.at(doc.last_entity_number));
  }

  bool load(entitaBase& e) { return e.Load(doc.map, doc.main_session); }

  int32_t count(const char* layer) {
    map_layer* l = doc.map.find_layer(layer);
    return l ? l->count() : -1;
  }
  // One record far from the demo, standing for what a layer held before.
  void put_old_record(const char* layer) {
    doc.map.find_layer(layer)->recordset()->add_geometry(grid_square(1600000, 4100000, 10), 0);
  }

  gisserver_process g;
  app_folders folders;
  CTolmviewV2App app;
  CTolmviewV2Doc doc;
  box_recorder boxes;
};

}  // namespace velmo::testing
