// The edit layers of a save filled by hand, on the national grid in the
// south-west corner of the demo's sheet 1 (whose parcels 1001 and 1005 are
// in the demo user's work list 13), against `gisserver demo` on loopback:
// rectangles, records with their fields, an overlay view with its layers as
// the login makes them, the edit window W, and the server's tables read
// back through a query service of the tests' own ("t_query", one text
// column, its SQL set per query). Geometry blobs of the expected requests
// are written from the blob format, not by the encoder under test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "client/document/tests/phase_fixture.h"
#include "client/entities/entita_overlay.h"
#include "core/text_utils.h"

namespace velmo::testing {

// W: the edit window of the tests, and the two parcels inside it.
inline constexpr double kW1 = 2479000, kS1 = 4639600, kE1 = 2479100, kN1 = 4639700;
inline constexpr int32_t kParcelA = 1001, kParcelB = 1005;

// A rectangle, its ring counter-clockwise from the south-west corner.
inline polygon rect(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour(vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
}

// The blob of the rectangle of `rect`: one outer contour of five points
// (the ring closed).
inline std::string rect_blob(double x1, double y1, double x2, double y2) {
  return gisserver::testing::ring_blob({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}
using gisserver::testing::block;
using gisserver::testing::points_blob;

class save_phase : public editing_phase {
 public:
  void SetUp() override {
    start({{"service", "tolmviewv2", "t_query", "1", "--columns", "value:3:255", "--sql",
            "SELECT ''"}});
    doc.user_name = "demo";
    doc.id_indirizzo = 7001;
  }

  // A new record of the data layer with the integer and text fields; its id.
  int32_t put(const char* layer, const geometry_value& g,
              std::initializer_list<std::pair<const char*, int32_t>> longs,
              std::initializer_list<std::pair<const char*, const char*>> texts = {}) {
    map_layer* l = doc.map.find_layer(layer);
    EXPECT_NE(l, nullptr) << layer;
    if (!l) return 0;
    const int32_t id = l->recordset()->add_geometry(g, 0);
    l->seek(id);
    for (auto [field, value] : longs) l->set_long(field, value);
    for (auto [field, value] : texts) l->set_text(field, value);
    l->recordset()->update_indexes(false, id);
    return id;
  }

  // The overlay view of that id with its layer "overlay<id>" and pieces
  // layer, listed in overlay_entities.
  entitaOverlay& add_overlay(int32_t id) {
    entitaOverlay& e = make<entitaOverlay>(id);
    doc.map.add_layer(e.layer, geometry_kind::polygon, "ovr_layer");
    doc.map.add_layer(e.layer + "_part", geometry_kind::polygon, "ovr_part_layer");
    doc.overlay_entities.push_back(&e);
    return e;
  }

  // A phase over W: the lock granted, editing limited to W.
  void open_phase() {
    view(kW1, kN1, kE1, kS1);
    ASSERT_TRUE(doc.LockEditArea());
    doc.map.set_options("limit_edit_window:RECT " + std::to_string(kW1) + "," +
                        std::to_string(kS1) + "," + std::to_string(kE1) + "," +
                        std::to_string(kN1));
    g.requests();
  }

  // The server answers che_ore_sono with `now` from here on.
  void server_time(const std::string& now) {
    ASSERT_EQ(g.command({"service", "tolmviewv2", "che_ore_sono", "1", "--columns", "adesso:3:255",
                         "--sql", "SELECT '" + now + "' WHERE '" + now + "' <> ''"}),
              0);
  }

  // The rows of one text column the SQL gives, through the server.
  std::vector<std::string> query(const std::string& sql) {
    EXPECT_EQ(g.command({"service", "tolmviewv2", "t_query", "1", "--columns", "value:3:255",
                         "--sql", sql}),
              0);
    doc.map.add_layer("t_query", geometry_kind::none);
    doc.map.create_recordset("t_query", "value string");
    doc.map.bind_layer_recordset("t_query", "t_query");
    std::vector<std::string> out;
    service_reply* r =
        doc.map.execute_service(1, doc.main_session, kMainApplication, "t_query", nullptr, "");
    EXPECT_NE(r, nullptr);
    if (r) {
      doc.map.set_reply_handling(r->id, "t_query", true, "", kDefaultWaitCaption, "");
      int32_t errors = 0;
      doc.map.wait_replies(errors);
      EXPECT_EQ(errors, 0) << sql;
      map_layer* l = doc.map.find_layer("t_query");
      for (l->first(); !l->eof(); l->next()) out.push_back(l->get_text_at(0));
    }
    doc.map.remove_layer("t_query");
    g.requests();  // the query's own
    return out;
  }
  std::string query1(const std::string& sql) {
    const std::vector<std::string> rows = query(sql);
    return rows.size() == 1 ? rows[0] : "<" + std::to_string(rows.size()) + " rows>";
  }

  // The last request of `service` the server received, its parameters
  // expanded; "" when none came.
  std::string last_params(const std::vector<received>& log, const std::string& service) {
    std::string out;
    for (const received& r : log)
      if (r.service == service) out = plain_params(r);
    return out;
  }
};

}  // namespace velmo::testing
