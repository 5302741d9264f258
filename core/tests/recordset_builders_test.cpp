#include "core/recordset_builders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/geometry_measures.h"
#include "platform/base/temp_dir.h"
#include "testsupport/files.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

polygon square(double x, double y, double s) {
  polygon p;
  p.add_contour(vertex_list{{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}}, 0);
  return p;
}

const std::vector<geo_point>& outer(const recordset& rs, int32_t id) {
  return std::get<polygon>(*rs.geometry_at(rs.slot_of(id))).contour[0].points;
}

class TempDir : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    std::string path = dir_.file(name);
    testing::spit(path, text);
    return path;
  }
  platform::temp_dir dir_;
};

TEST(RecordsetBuilders, PointsQuadsAndRectanglesByKind) {
  recordset poly(geometry_kind::polygon, "p", "");
  int32_t id = poly.add_rectangle(0, 0, 10, 5);
  EXPECT_EQ(outer(poly, id), (std::vector<geo_point>{{0, 5}, {0, 0}, {10, 0}, {10, 5}}));
  const double* b = poly.record_at(poly.slot_of(id))->bbox();
  EXPECT_EQ((std::vector<double>{b[0], b[1], b[2], b[3]}), (std::vector<double>{0, 0, 10, 5}));
  id = poly.add_point(0, 100, 100);
  EXPECT_EQ(outer(poly, id), (std::vector<geo_point>{{95, 95}, {105, 95}, {105, 105}, {95, 105}}));

  recordset line(geometry_kind::line, "l", "");
  id = line.add_point(0, 100, 100);
  EXPECT_EQ(std::get<vertex_list>(*line.geometry_at(0)).points, (std::vector<geo_point>{{95, 95}, {105, 105}}));
  line.add_quad(0, {1, 1}, {2, 2}, {3, 3}, {4, 4});
  EXPECT_EQ(std::get<vertex_list>(*line.geometry_at(1)).points, (std::vector<geo_point>{{1, 1}, {2, 2}}));

  recordset pts(geometry_kind::point, "pt", "");
  pts.add_quad(7, {0, 0}, {4, 0}, {4, 2}, {0, 2});
  EXPECT_EQ(std::get<geo_point>(*pts.geometry_at(0)), (geo_point{2, 1}));
  recordset multi(geometry_kind::multipoint, "m", "");
  multi.add_point(0, 3, 4);
  EXPECT_EQ(std::get<vertex_list>(*multi.geometry_at(0)).points, (std::vector<geo_point>{{3, 4}}));

  recordset none(geometry_kind::none, "n", "");
  EXPECT_EQ(none.add_point(0, 1, 1), 0);
  EXPECT_EQ(none.add_rectangle(0, 0, 1, 1), 0);
  EXPECT_EQ(none.count(), 0);
}

TEST_F(TempDir, RasterRecordsFromCornersWorldFilesAndTileNames) {
  recordset rs(geometry_kind::polygon, "ortho", "PATH STRING(255)");
  std::string image = write("ortho.jpg", "jpeg bytes");
  EXPECT_EQ(rs.add_raster_file(image, 100, 200, 110, 190), 0);  // not a raster recordset yet
  rs.raster_path_column = 0;
  int32_t id = rs.add_raster_file(image, 100, 200, 110, 190);
  ASSERT_NE(id, 0);
  EXPECT_EQ(outer(rs, id), (std::vector<geo_point>{{100, 200}, {100, 190}, {110, 200}, {110, 190}}));
  EXPECT_EQ(rs.record_at(rs.slot_of(id))->get_text_at(0), image);
  EXPECT_EQ(rs.add_raster_file(dir_.file("missing.jpg"), 0, 0, 1, 1), 0);
  EXPECT_EQ(rs.count(), 1);

  write("ortho.tfw", "2\n0\n0\n-2\n1000\n5000\n");
  id = rs.add_raster_world_file(image, 100, 50);
  EXPECT_EQ(outer(rs, id), (std::vector<geo_point>{{1000, 5000}, {1000, 4900}, {1200, 5000}, {1200, 4900}}));

  // No world file: one map unit per pixel at the origin.
  std::string bare = write("bare.jpg", "x");
  id = rs.add_raster_world_file(bare, 4, 3);
  EXPECT_EQ(outer(rs, id), (std::vector<geo_point>{{0, 0}, {0, 3}, {4, 0}, {4, 3}}));

  rs.raster_tile_name_mode = 1;
  std::string tile = write("ma0001200034.jpg", "x");
  raster_corners c = read_world_file_corners(rs, tile, 512, 512);
  double C = 12 * 512 * 4 + 1000000.0, F = 35 * 512 * 4 + 3500000.0;
  EXPECT_EQ(c.p[0], (geo_point{C, F}));
  EXPECT_EQ(c.p[3], (geo_point{C + 2048, F - 2048}));
  struct Case {
    const char* name;
    double s;
  } sizes[] = {{"050001200034.jpg", 0.5}, {"0a0001200034.jpg", 0.2}, {"la0001200034.jpg", 16}, {"xa0001200034.jpg", 1}};
  for (const auto& k : sizes) {
    raster_corners t = read_world_file_corners(rs, "some\\folder/" + std::string(k.name), 1, 1);
    EXPECT_EQ(t.p[0], (geo_point{12 * 512 * k.s + 1000000, 35 * 512 * k.s + 3500000})) << k.name;
    EXPECT_NEAR(t.p[3].x - t.p[0].x, k.s, 1e-6) << k.name;
  }
  // A name too short for the tile rule falls back to its world file.
  std::string shortname = write("m01.jpg", "x");
  write("m01.tfw", "1 0 0 -1 10 20");
  c = read_world_file_corners(rs, shortname, 2, 2);
  EXPECT_EQ(c.p[0], (geo_point{10, 20}));
  EXPECT_EQ(c.p[3], (geo_point{12, 18}));
}

TEST(RecordsetBuilders, FootprintResults) {
  recordset poly(geometry_kind::polygon, "fp", "A LONG");
  ntt_point verts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {4, 2}, {4, 4}};
  ntt_part parts[] = {{0, 4, 0}, {4, 3, 2}};
  ntt_geometry g{};
  g.kind = 6;
  g.points = verts;
  g.point_count = 7;
  g.part_count = 2;
  g.parts = parts;
  int32_t id = poly.add_ntt_geometry(g);
  ASSERT_EQ(id, 1);
  const polygon& p = std::get<polygon>(*poly.geometry_at(0));
  EXPECT_EQ(p.hole, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(p.contour[1].points.size(), 3u);
  EXPECT_EQ(poly.record_at(0)->label_point()[0], 5);
  EXPECT_FALSE(poly.modified());
  EXPECT_FALSE(poly.record_at(0)->is_modified());
  EXPECT_EQ(poly.get_extent(), (velmo::extent{0, 0, 10, 10}));

  ntt_geometry n3{}, n2{}, n1{};
  n1.kind = n2.kind = n3.kind = 1;
  n1.x = 1, n1.y = 1, n1.next = &n2;
  n2.x = 2, n2.y = 5, n2.next = &n3;
  n3.x = 3, n3.y = 0;
  recordset line(geometry_kind::line, "l", "");
  line.add_ntt_geometry(n1);
  EXPECT_EQ(std::get<vertex_list>(*line.geometry_at(0)).points, (std::vector<geo_point>{{1, 1}, {2, 5}, {3, 0}}));
  recordset pts(geometry_kind::point, "p", "");
  pts.add_ntt_geometry(n1);
  EXPECT_EQ(std::get<geo_point>(*pts.geometry_at(0)), (geo_point{1, 1}));
  ntt_geometry list{};
  list.kind = 5;
  list.points = verts;
  list.point_count = 3;
  recordset multi(geometry_kind::line, "m", "");
  ASSERT_EQ(multi.add_ntt_geometry(list), 1);
  EXPECT_EQ(std::get<vertex_list>(*multi.geometry_at(0)).points,
            (std::vector<geo_point>{{0, 0}, {10, 0}, {10, 10}}));
  ntt_geometry odd{};
  odd.kind = 3;
  EXPECT_EQ(pts.add_ntt_geometry(odd), 0);
}

TEST(RecordsetBuilders, PolygonCuts) {
  recordset rs(geometry_kind::polygon, "soil", "");
  rs.insert_geometry(1, square(0, 0, 10));
  rs.insert_geometry(2, square(10, 0, 10));
  rs.insert_geometry(3, square(100, 100, 5));

  // The drawn polygon minus the records, sparing record 2.
  polygon drawn = square(5, 2, 10), out;
  rs.polygon_minus_records(drawn, 2, out);
  EXPECT_NEAR(polygon_area(out), 60, 1e-9);  // 100 less the 40 under record 1
  rs.polygon_minus_records(drawn, 0, out);
  EXPECT_NEAR(polygon_area(out), 20, 1e-9);
  rs.polygon_minus_records(square(1, 1, 3), 0, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(rs.count(), 3);

  // Records cut by a polygon: 3 is inside it and goes, 1 loses a strip.
  rs.subtract_polygon(square(8, -1, 200));
  EXPECT_EQ(rs.count(), 1);
  ASSERT_EQ(rs.slot_of(1), 0);
  EXPECT_NEAR(polygon_area(std::get<polygon>(*rs.geometry_at(0))), 80, 1e-9);
  const double* b = rs.record_at(0)->bbox();
  EXPECT_EQ(b[2], 8);
  EXPECT_EQ(rs.get_extent(), (velmo::extent{0, 0, 8, 10}));
  rtree_search(&rs.rtree(), 9, 1, 9.5, 2);
  EXPECT_TRUE(rs.rtree().result.empty());
}

TEST(RecordsetBuilders, SubtractRecordsInIdOrder) {
  recordset rs(geometry_kind::polygon, "soil", "");
  rs.insert_geometry(5, square(4, 0, 10));   // overlaps 2 on x 4..10
  rs.insert_geometry(2, square(0, 0, 10));
  rs.insert_geometry(8, square(1, 1, 2));    // inside 2: removed
  rs.insert_geometry(9, square(50, 50, 1));  // apart
  rs.subtract_records({2, 5, 8, 77});
  EXPECT_EQ(rs.count(), 3);
  EXPECT_EQ(rs.slot_of(8), -1);
  EXPECT_NEAR(polygon_area(std::get<polygon>(*rs.geometry_at(rs.slot_of(2)))), 100, 1e-9);
  EXPECT_NEAR(polygon_area(std::get<polygon>(*rs.geometry_at(rs.slot_of(5)))), 40, 1e-9);
  EXPECT_NEAR(polygon_area(std::get<polygon>(*rs.geometry_at(rs.slot_of(9)))), 1, 1e-9);
  EXPECT_TRUE(rs.rtree().check());
}

}  // namespace
}  // namespace velmo
