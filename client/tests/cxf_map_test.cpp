// The CXF map entity against the demo GIS server: its map (sheet 1's
// parcels shifted out of the national grid) with a calibration of three
// points, loaded, mapped onto the program's map and saved back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "client/entities/entita_mappa_cxf.h"
#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "client/tests/demo_login.h"
#include "client/tolmview_doc.h"
#include "core/recordset.h"
#include "core/zlib_buffer.h"
#include "gisserver/tests/param_bytes.h"
#include "mapctl/georef_transform.h"
#include "mapctl/tests/service_fixture.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

using gisserver::testing::params;
using logged_request = testing::gisserver_process::received_request;

// One control pair, origin in the map's frame, destination on the grid.
struct pair_row {
  int32_t pid;
  double x_orig, y_orig, x_dest, y_dest;
};

// The affine map through three pairs, solved here about the first origin.
struct affine {
  double ox = 0, oy = 0, cx = 0, cy = 0, a = 0, b = 0, c = 0, d = 0;
  explicit affine(const std::vector<pair_row>& p) {
    ox = p[0].x_orig;
    oy = p[0].y_orig;
    cx = p[0].x_dest;
    cy = p[0].y_dest;
    const double u1 = p[1].x_orig - ox, v1 = p[1].y_orig - oy;
    const double u2 = p[2].x_orig - ox, v2 = p[2].y_orig - oy;
    const double det = u1 * v2 - v1 * u2;
    const double x1 = p[1].x_dest - cx, x2 = p[2].x_dest - cx;
    const double y1 = p[1].y_dest - cy, y2 = p[2].y_dest - cy;
    a = (x1 * v2 - v1 * x2) / det;
    b = (u1 * x2 - x1 * u2) / det;
    c = (y1 * v2 - v1 * y2) / det;
    d = (u1 * y2 - y1 * u2) / det;
  }
  geo_point operator()(double x, double y) const {
    return {cx + a * (x - ox) + b * (y - oy), cy + c * (x - ox) + d * (y - oy)};
  }
};

class CxfMap : public ::testing::Test {
 protected:
  // The demo with some services changed ({name, kind, options...}), served
  // and logged in as demo; the map holds the login's layers and the CXF
  // and calibration point layers.
  void start(std::vector<std::vector<std::string>> services = {}) {
    for (std::vector<std::string>& s : services) s.insert(s.begin(), {"service", "tolmviewv2"});
    testing::make_demo_database(g, services);
    ASSERT_TRUE(g.start());
    server_session* s = testing::log_in_demo(g, doc.map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    server = s->server_id;
    g.requests();
    seen.clear();
    SetupLayers(doc.map);
    doc.CreateCxfLayers();
    doc.CreateCalibPointLayers();
    cxf.SetKeys(u"Foglio 1 - mappa CXF 2019", u"", 1, 0);
  }
  map_layer& layer(std::string_view name) { return *doc.map.find_layer(name); }
  std::vector<pair_row> pairs() {
    std::vector<pair_row> out;
    map_layer& p = layer("cali_points");
    for (p.first(); !p.eof(); p.next())
      out.push_back({p.get_long("pid"), p.get_double("x_orig"), p.get_double("y_orig"),
                     p.get_double("x_dest"), p.get_double("y_dest")});
    return out;
  }
  // cali_points made to hold these pairs of one calibration and type.
  void set_points(const std::vector<pair_row>& rows, int32_t id_cali, int32_t tarnocode) {
    map_layer& p = layer("cali_points");
    p.recordset()->clear();
    for (const pair_row& r : rows) {
      ASSERT_TRUE(p.seek(p.recordset()->add_geometry(std::monostate{}, 0)));
      p.set_long("id_cali", id_cali);
      p.set_long("tarnocode", tarnocode);
      p.set_long("pid", r.pid);
      p.set_double("x_orig", r.x_orig);
      p.set_double("y_orig", r.y_orig);
      p.set_double("x_dest", r.x_dest);
      p.set_double("y_dest", r.y_dest);
    }
  }
  // Every vertex of the mapped layer is the transform of the same vertex of
  // its copy in the map's own frame, record by record in loop order.
  void expect_mapped(std::string_view mapped, std::string_view source, const affine& t) {
    SCOPED_TRACE(std::string(mapped));
    map_layer& m = layer(mapped);
    map_layer& s = layer(source);
    ASSERT_GT(s.count(), 0);
    ASSERT_EQ(m.count(), s.count());
    int vertices = 0;
    for (m.first(), s.first(); !m.eof() && !s.eof(); m.next(), s.next()) {
      const polygon* got = std::get_if<polygon>(m.current_geometry());
      const polygon* from = std::get_if<polygon>(s.current_geometry());
      ASSERT_TRUE(got && from);
      ASSERT_EQ(got->contour.size(), from->contour.size());
      for (size_t c = 0; c < got->contour.size(); ++c) {
        ASSERT_EQ(got->contour[c].points.size(), from->contour[c].points.size());
        for (size_t i = 0; i < got->contour[c].points.size(); ++i, ++vertices) {
          const geo_point& q = from->contour[c].points[i];
          const geo_point want = t(q.x, q.y);
          EXPECT_NEAR(got->contour[c].points[i].x, want.x, 1e-6);
          EXPECT_NEAR(got->contour[c].points[i].y, want.y, 1e-6);
        }
      }
      EXPECT_EQ(m.get_text_at(0), s.get_text_at(0)) << "values copied";
    }
    EXPECT_GT(vertices, 0);
  }
  // Every request the server ran since start(), its parameters as the
  // server reads them (expanded from the compressed form: u32 stream
  // length, zlib stream; an empty store goes as no bytes at all).
  const std::vector<logged_request>& sent() {
    for (logged_request& r : g.requests()) {
      if ((r.kind == 4 || r.kind == 14) && !r.params.empty()) {
        std::vector<uint8_t> plain;
        EXPECT_GE(r.params.size(), 4u);
        EXPECT_EQ(zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(r.params.data()) + 4,
                                      r.params.size() - 4, plain),
                  0);
        r.params.assign(plain.begin(), plain.end());
      }
      seen.push_back(std::move(r));
    }
    return seen;
  }
  std::vector<logged_request> log_of(std::string_view service) {
    std::vector<logged_request> out;
    for (const logged_request& r : sent())
      if (r.service == service) out.push_back(r);
    return out;
  }

  testing::app_folders folders;
  CTolmviewV2App app;
  CTolmviewV2Doc doc;
  testing::gisserver_process g;
  testing::box_recorder boxes;
  int32_t server = 0;
  std::vector<logged_request> seen;
  entitaMappaCxf cxf;
};

// Three destination points on the grid and their origins in a frame turned
// by 0.4 degrees, scaled by 1.0003 and moved, as a surveyed sheet is.
std::vector<pair_row> turned_pairs() {
  const double t = 0.4 * 3.14159265358979323846 / 180, k = 1.0003;
  const geo_point dest[] = {{2479000, 4639600}, {2480000, 4639600}, {2479000, 4640600}};
  std::vector<pair_row> out;
  for (int i = 0; i < 3; ++i) {
    const double x = dest[i].x - 2479500, y = dest[i].y - 4640100;
    out.push_back({i + 1, 2479487.5 + k * (x * std::cos(t) - y * std::sin(t)),
                   4640108.25 + k * (x * std::sin(t) + y * std::cos(t)), dest[i].x, dest[i].y});
  }
  return out;
}

TEST_F(CxfMap, LoadMapsTheMapThroughItsThreePointCalibration) {
  start();
  layer("puntio").recordset()->add_point(0, 2479010, 4639610);
  layer("puntid").recordset()->add_point(0, 2479020, 4639620);
  ASSERT_TRUE(cxf.Load(doc.map, server));
  EXPECT_TRUE(boxes.boxes.empty());
  const std::vector<pair_row> p = pairs();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ((std::vector<int32_t>{p[0].pid, p[1].pid, p[2].pid}), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(cxf.calibration_id, 1);
  EXPECT_EQ(cxf.transform_type, 1) << "affine";
  expect_mapped("cxf_particella", "cxf_particella_calib", affine(p));
  expect_mapped("cxf_foglio", "cxf_foglio_calib", affine(p));
  EXPECT_EQ(layer("cxf_particella").count(), 20);
  EXPECT_EQ(layer("cxf_foglio").count(), 1);
  EXPECT_EQ(layer("puntio").count(), 0);
  EXPECT_EQ(layer("puntid").count(), 0);
}

TEST_F(CxfMap, ASubsetSearchCutShortIsNotedInTheMessageBar) {
  // Fourteen pairs of a third-order calibration have 1001 subsets of ten,
  // more than the limit set here: the map is mapped by the best fit tried,
  // and the message bar says the search was cut. A calibration whose
  // subsets were all tried says nothing.
  start();
  ASSERT_TRUE(cxf.Load(doc.map, server));
  testing::scoped_env limit("VELMO_CONTROL_POINT_SUBSET_LIMIT", "100");
  const double t = 0.4 * 3.14159265358979323846 / 180, k = 1.0003;
  std::vector<pair_row> rows;
  for (int i = 0; i < 14; ++i) {
    const double x = 250.0 * (i % 4) + 37 * (i / 4) - 500, y = 260.0 * (i / 4) + 23 * (i % 3) - 500;
    rows.push_back({i + 1, 2479487.5 + k * (x * std::cos(t) - y * std::sin(t)),
                    4640108.25 + k * (x * std::sin(t) + y * std::cos(t)), 2479500 + x,
                    4640100 + y});
  }
  set_points(rows, 9, kGeorefThirdOrder);
  cxf.transform_type = 0;
  ASSERT_TRUE(cxf.ApplyCalibration(doc.map, server));
  EXPECT_EQ(doc.map.bottom_message,
            u"Calibrazione: ricerca dei punti di controllo interrotta dopo 100 combinazioni, "
            u"usata la migliore trovata");
  EXPECT_EQ(layer("cxf_particella").count(), 20);

  doc.map.set_message(u"", 1);
  set_points(turned_pairs(), 9, 1);
  cxf.transform_type = 0;
  ASSERT_TRUE(cxf.ApplyCalibration(doc.map, server));
  EXPECT_EQ(doc.map.bottom_message, u"");
}

TEST_F(CxfMap, ACalibrationOfTypeZeroLeavesTheMappedLayersEmpty) {
  start();
  set_points(turned_pairs(), 0, 0);
  ASSERT_TRUE(cxf.SaveCalibration(doc.map, server, "demo"));
  layer("cxf_particella").recordset()->add_rectangle(2479000, 4639600, 2479100, 4639700);
  ASSERT_TRUE(cxf.Load(doc.map, server));
  EXPECT_EQ(cxf.transform_type, 0);
  EXPECT_EQ(pairs().size(), 3u);
  EXPECT_EQ(layer("cxf_particella").count(), 0);
  EXPECT_EQ(layer("cxf_foglio").count(), 0);
  EXPECT_EQ(layer("cxf_particella_calib").count(), 20) << "the map stays in its own frame";
  EXPECT_EQ(layer("cxf_foglio_calib").count(), 1);
}

TEST_F(CxfMap, AServerErrorOnThePointsKeepsThePreviousMap) {
  start({{"get_calib_points", "1", "--fail", "77", "Calibrazione illeggibile"}});
  map_layer& part = layer("cxf_particella");
  part.recordset()->add_rectangle(2479000, 4639600, 2479100, 4639700);
  part.recordset()->add_rectangle(2479100, 4639600, 2479200, 4639700);
  EXPECT_FALSE(cxf.Load(doc.map, server));
  EXPECT_EQ(part.count(), 2);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("Calibrazione illeggibile"), std::string::npos);
}

TEST_F(CxfMap, LoadCxfLayersReloadsOnlyTheMapInItsOwnFrame) {
  start();
  set_points(turned_pairs(), 9, 1);
  layer("puntio").recordset()->add_point(0, 2479010, 4639610);
  layer("cxf_particella").recordset()->add_rectangle(2479000, 4639600, 2479100, 4639700);
  layer("cxf_particella_calib").recordset()->add_rectangle(1, 1, 2, 2);
  ASSERT_TRUE(cxf.LoadCxfLayers(doc.map, server));
  EXPECT_EQ(layer("cxf_particella_calib").count(), 20) << "emptied on arrival";
  EXPECT_EQ(layer("cxf_foglio_calib").count(), 1);
  EXPECT_EQ(layer("cxf_particella").count(), 1);
  EXPECT_EQ(layer("cali_points").count(), 3);
  EXPECT_EQ(layer("puntio").count(), 1);
  std::vector<std::string> names;
  for (const logged_request& r : sent()) names.push_back(r.service);
  EXPECT_EQ(names, (std::vector<std::string>{"gis_part_cxf", "gis_fog_cxf"}));
  EXPECT_EQ(log_of("gis_part_cxf")[0].params, params().i(1).b);
  // Neither request can go on a session the map does not have.
  EXPECT_FALSE(cxf.LoadCxfLayers(doc.map, server + 1));
  EXPECT_EQ(sent().size(), 2u);
}

// The three lists of the first save: header with the old id 0, the
// calibration A = 101 (the demo's CALI_SEQ stands at 100) of type 1 on map
// 1, and the points B, C, D each followed by A.
const char* const kFirstSave =
    "0101" "00" "01040064656D6F" "0100000000" "0100"
    "0101" "0165000000" "0104000000" "0101000000" "0101000000" "00" "01040064656D6F" "0100"
    "0101" "0166000000" "0165000000" "0101000000"
    "01000000C0C5E94241" "0100000010DEB25141" "0100000000CCE94241" "0100000000DCB25141"
    "0101" "0167000000" "0165000000" "0102000000"
    "01000000C0B9EB4241" "0100000010DEB25141" "0100000000C0EB4241" "0100000000DCB25141"
    "0101" "0168000000" "0165000000" "0103000000"
    "01000000C0C5E94241" "0100000010D8B35141" "0100000000CCE94241" "0100000000D6B35141"
    "0100";

std::string from_hex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

const std::vector<pair_row> kSheetPairs = {
    {1, 2478987.5, 4639608.25, 2479000, 4639600},
    {2, 2479987.5, 4639608.25, 2480000, 4639600},
    {3, 2478987.5, 4640608.25, 2479000, 4640600},
};

TEST_F(CxfMap, SaveCalibrationSendsTheThreeListsAndTakesTheNewId) {
  start();
  set_points(kSheetPairs, 1, 1);
  ASSERT_TRUE(cxf.SaveCalibration(doc.map, server, "demo"));
  EXPECT_EQ(cxf.calibration_id, 101);
  std::vector<logged_request> seq = log_of("get_seq_val");
  ASSERT_EQ(seq.size(), 1u);
  const std::string item = params().item().t("CALI_SEQ").b;
  EXPECT_EQ(seq[0].params, item + item + item + item + params().end().b) << "points + 1 values";
  std::vector<logged_request> saved = log_of("inserisci_cali");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].kind, 4);
  EXPECT_EQ(saved[0].params, from_hex(kFirstSave));

  // The next save tells the server which calibration it replaces.
  set_points({kSheetPairs[0]}, 101, 2);
  ASSERT_TRUE(cxf.SaveCalibration(doc.map, server, "demo"));
  EXPECT_EQ(cxf.calibration_id, 105);
  EXPECT_EQ(cxf.transform_type, 2) << "taken from the points";
  saved = log_of("inserisci_cali");
  ASSERT_EQ(saved.size(), 2u);
  const std::string header = params().item().null().t("demo").i(101).end().b;
  EXPECT_EQ(saved[1].params.substr(0, header.size()), header);
  const std::string calibration = params().item().i(105).i(4).i(1).i(2).null().t("demo").end().b;
  EXPECT_EQ(saved[1].params.substr(header.size(), calibration.size()), calibration);
}

TEST_F(CxfMap, SaveCalibrationWithoutEnoughValuesSendsNothing) {
  struct Case {
    const char* what;
    const char* sql;  // the values get_seq_val answers with
  };
  const Case cases[] = {
      {"two values for three points", "SELECT 7 UNION ALL SELECT 8"},
      {"no value", "SELECT 1 WHERE 0"},
      {"a first value of 0", "SELECT 0 UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.stop();
    doc.map.remove_server(server);
    start({{"get_seq_val", "13", "--columns", "seqval:2", "--sql", c.sql}});
    set_points(kSheetPairs, 1, 1);
    cxf.calibration_id = 1;
    EXPECT_FALSE(cxf.SaveCalibration(doc.map, server, "demo"));
    EXPECT_EQ(log_of("get_seq_val").size(), 1u);
    EXPECT_TRUE(log_of("inserisci_cali").empty());
    EXPECT_EQ(cxf.calibration_id, 1);
  }
}

TEST_F(CxfMap, AFailedSaveKeepsTheCalibrationId) {
  start({{"inserisci_cali", "4", "--fail", "78", "Calibrazione rifiutata"}});
  set_points(kSheetPairs, 1, 1);
  cxf.calibration_id = 1;
  EXPECT_FALSE(cxf.SaveCalibration(doc.map, server, "demo"));
  EXPECT_EQ(cxf.calibration_id, 1);
  EXPECT_EQ(log_of("inserisci_cali").size(), 1u);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("Calibrazione rifiutata"), std::string::npos);
}

// Without points one value is asked for and the store goes empty; the
// server names no calibration in it and refuses it.
TEST_F(CxfMap, AnEmptyCalibrationGoesEmptyAndIsRefused) {
  start();
  ASSERT_TRUE(cxf.Load(doc.map, server));
  layer("cali_points").recordset()->clear();
  boxes.boxes.clear();
  EXPECT_FALSE(cxf.SaveCalibration(doc.map, server, "demo"));
  EXPECT_EQ(cxf.calibration_id, 1);
  std::vector<logged_request> seq = log_of("get_seq_val");
  ASSERT_EQ(seq.size(), 1u);
  EXPECT_EQ(seq[0].params, params().item().t("CALI_SEQ").end().b);
  std::vector<logged_request> saved = log_of("inserisci_cali");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].params, "");
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(CxfMap, ASavedCalibrationComesBackFromTheNextLoad) {
  start();
  const std::vector<pair_row> turned = turned_pairs();
  set_points(turned, 1, 1);
  ASSERT_TRUE(cxf.SaveCalibration(doc.map, server, "demo"));
  layer("cali_points").recordset()->clear();
  entitaMappaCxf again;
  again.SetKeys(u"Foglio 1", u"", 1, 0);
  ASSERT_TRUE(again.Load(doc.map, server));
  EXPECT_EQ(again.calibration_id, cxf.calibration_id);
  EXPECT_EQ(again.transform_type, 1);
  const std::vector<pair_row> back = pairs();
  ASSERT_EQ(back.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].pid, turned[i].pid);
    EXPECT_EQ(back[i].x_orig, turned[i].x_orig);
    EXPECT_EQ(back[i].y_orig, turned[i].y_orig);
    EXPECT_EQ(back[i].x_dest, turned[i].x_dest);
    EXPECT_EQ(back[i].y_dest, turned[i].y_dest);
  }
  expect_mapped("cxf_particella", "cxf_particella_calib", affine(turned));
  expect_mapped("cxf_foglio", "cxf_foglio_calib", affine(turned));
}

// A calibration whose deflated store passes 409,600 bytes goes through the
// large-request exchange and arrives whole.
TEST_F(CxfMap, ALargeCalibrationGoesInChunks) {
  start();
  std::vector<pair_row> many;
  uint32_t x = 2463534242u;
  auto noise = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return double(x) / 4294967296.0;
  };
  constexpr int kPoints = 20000;
  for (int i = 0; i < kPoints; ++i)
    many.push_back({i + 1, 2479000 + 1000 * noise(), 4639600 + 800 * noise(),
                    2479000 + 1000 * noise(), 4639600 + 800 * noise()});
  set_points(many, 1, 1);
  ASSERT_TRUE(cxf.SaveCalibration(doc.map, server, "demo"));
  EXPECT_GE(g.stat("large_begin"), 1);
  std::vector<logged_request> saved = log_of("inserisci_cali");
  ASSERT_EQ(saved.size(), 1u);
  // Header 17 bytes, calibration 32, each point 53, the end mark 2.
  ASSERT_EQ(saved[0].params.size(), 17u + 32u + 53u * kPoints + 2u);
  const pair_row& last = many.back();
  EXPECT_EQ(saved[0].params.substr(saved[0].params.size() - 55),
            params()
                .item()
                .i(101 + kPoints)
                .i(101)
                .i(last.pid)
                .d(last.x_orig)
                .d(last.y_orig)
                .d(last.x_dest)
                .d(last.y_dest)
                .end()
                .b);
  EXPECT_EQ(cxf.calibration_id, 101);
}

}  // namespace
}  // namespace velmo
