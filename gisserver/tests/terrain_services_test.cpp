// The terrain service of the demo against the real gisserver: the
// triangles meeting a window, three rows of x, y, z each, in triangle and
// corner order, whichever way round the window's corners come.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gisserver/tests/demo_services.h"
#include "gisserver/tests/param_bytes.h"

namespace gisserver {
namespace {

using testing::params;

struct vertex {
  double x, y, z;
  friend bool operator==(const vertex&, const vertex&) = default;
};

// Rows of three present doubles (presence byte 1, f64 each); `ok` false
// when the bytes are not exactly that.
std::vector<vertex> read_vertices(const velmo::service_reply& r, bool& ok) {
  std::vector<vertex> out;
  uint32_t count = 0;
  std::vector<uint8_t> plain;
  ok = r.state == velmo::reply_complete && velmo::inflate_data_block(r.data(), count, plain);
  size_t at = 0;
  auto value = [&](double& d) {
    if (at + 9 > plain.size() || plain[at] != 1) return false;
    std::memcpy(&d, plain.data() + at + 1, 8);
    at += 9;
    return true;
  };
  for (uint32_t i = 0; ok && i < count; ++i) {
    vertex v{};
    ok = value(v.x) && value(v.y) && value(v.z);
    out.push_back(v);
  }
  ok = ok && at == plain.size();
  return out;
}

// The demo's heights: u, v from 0 to 1 across E 2,479,000-2,481,000 and
// N 4,639,600-4,640,400.
vertex at(double x, double y) {
  const double u = (x - 2479000.0) / 20.0 * 1.0 / 100, v = (y - 4639600.0) / 20.0 * 1.0 / 40;
  return {x, y, 180.0 + 60.0 * u * (1.0 - u) + 30.0 * v * v - 15.0 * u * v};
}

class TerrainServices : public testing::demo_services {};

TEST_F(TerrainServices, TheTrianglesMeetingTheWindowInOrder) {
  start();
  velmo::server_connection* c = login("demo");
  ASSERT_NE(c, nullptr);
  const double x0 = 2479400.0, y0 = 4640000.0;  // a cell's south-west corner
  const std::vector<vertex> one_cell = {at(x0, y0), at(x0 + 20, y0),      at(x0 + 20, y0 + 20),
                                        at(x0, y0), at(x0 + 20, y0 + 20), at(x0, y0 + 20)};
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    size_t rows;
    std::vector<vertex> first;  // the first rows expected
  } cases[] = {
      {"inside one cell, top-left then bottom-right", x0 + 5, y0 + 15, x0 + 15, y0 + 5, 6,
       one_cell},
      {"the same corners the other way round", x0 + 15, y0 + 5, x0 + 5, y0 + 15, 6, one_cell},
      // 20 m cells: this 50 x 30 m window meets 3 x 2 of them.
      {"across cells", x0 + 5, y0 + 35, x0 + 55, y0 + 5, 3 * 2 * 6, {}},
      {"the whole municipality", 2478000, 4641000, 2482000, 4639000, 100 * 40 * 6, {}},
      {"far away", 1600000, 5000100, 1600100, 5000000, 0, {}},
  };
  for (const Case& k : cases) {
    const velmo::service_reply r =
        call(c, "get_3d_terrain", params().d(k.x1).d(k.y1).d(k.x2).d(k.y2).b, 1);
    ASSERT_EQ(outcome(r), "") << k.what;
    bool ok = false;
    const std::vector<vertex> rows = read_vertices(r, ok);
    EXPECT_TRUE(ok) << k.what;
    EXPECT_EQ(rows.size(), k.rows) << k.what;
    for (size_t i = 0; i < k.first.size() && i < rows.size(); ++i)
      EXPECT_EQ(rows[i], k.first[i]) << k.what << " row " << i;
  }
}

TEST_F(TerrainServices, AWindowOfLessThanFourNumbersIsRefused) {
  start();
  velmo::server_connection* c = login("demo");
  ASSERT_NE(c, nullptr);
  const velmo::service_reply r =
      call(c, "get_3d_terrain", params().d(2479400).d(4640000).d(2479500).b, 1);
  EXPECT_NE(outcome(r), "");
}

}  // namespace
}  // namespace gisserver
