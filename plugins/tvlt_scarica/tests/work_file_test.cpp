// Local work files (".slt") as the plug-ins write them through the map
// control: golden bytes written out by hand from the format, and each file
// read back into a layer of the same layout gives the same bytes again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/tests/layer_file_golden.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

using golden = testing::layer_file_golden;

constexpr double kEast = 2480000.0, kNorth = 4640000.0;

vertex_list ring(std::initializer_list<geo_point> points) { return vertex_list{points}; }

// The 10 m square at the grid point, counter-clockwise, with or without its
// closing point.
vertex_list square(double side, bool closed) {
  vertex_list r = ring({{kEast, kNorth},
                        {kEast + side, kNorth},
                        {kEast + side, kNorth + side},
                        {kEast, kNorth + side}});
  if (closed) r.points.push_back(r.points.front());
  return r;
}

// A ring as the blob holds it: hole flag, count, points.
golden& put_ring(golden& g, uint8_t hole, std::initializer_list<geo_point> points) {
  g.u8(hole).u32(uint32_t(points.size()));
  for (const geo_point& p : points) g.f64(p.x).f64(p.y);
  return g;
}

// The counter-clockwise square written: its four corners and the first
// again; 5 + 5 + 16 x 5 = 90 bytes.
golden square_blob(double side) {
  golden g;
  g.u32(90).u8(4).u32(1);
  put_ring(g, 0,
           {{kEast, kNorth},
            {kEast + side, kNorth},
            {kEast + side, kNorth + side},
            {kEast, kNorth + side},
            {kEast, kNorth}});
  return g;
}

std::string utf16le(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += {char(c & 0xFF), char(c >> 8)};
  return out;
}

struct Case {
  const char* name;
  geometry_kind kind;
  const char* columns;
  std::function<void(recordset&)> fill;
  std::string bytes;
};

TEST(WorkFiles, GoldenBytesAndReadBack) {
  const polygon holed = [] {
    polygon p;
    // The outer ring clockwise, the hole counter-clockwise: both come out
    // reversed, each closed by its first written point.
    p.add_contour(ring({{kEast, kNorth},
                        {kEast, kNorth + 20},
                        {kEast + 20, kNorth + 20},
                        {kEast + 20, kNorth}}),
                  0);
    p.add_contour(ring({{kEast + 5, kNorth + 5},
                        {kEast + 15, kNorth + 5},
                        {kEast + 15, kNorth + 15},
                        {kEast + 5, kNorth + 15}}),
                  1);
    return p;
  }();
  golden holed_blob;
  holed_blob.u32(5 + 2 * (5 + 16 * 5)).u8(4).u32(2);
  put_ring(holed_blob, 0,
           {{kEast + 20, kNorth},
            {kEast + 20, kNorth + 20},
            {kEast, kNorth + 20},
            {kEast, kNorth},
            {kEast + 20, kNorth}});
  put_ring(holed_blob, 1,
           {{kEast + 5, kNorth + 15},
            {kEast + 15, kNorth + 15},
            {kEast + 15, kNorth + 5},
            {kEast + 5, kNorth + 5},
            {kEast + 5, kNorth + 15}});
  auto one_polygon = [](polygon p) { return [p](recordset& rs) { rs.insert_geometry(1, p); }; };
  auto polygon_of = [](vertex_list r) {
    polygon p;
    p.add_contour(std::move(r), 0);
    return p;
  };
  const std::u16string wide = u"Citt\u00E0 \u0219\u20AC";

  const Case cases[] = {
      {"an empty layer", geometry_kind::polygon, "N int", [](recordset&) {}, golden().u32(0).bytes},
      {"the square, closed", geometry_kind::polygon, "", one_polygon(polygon_of(square(10, true))),
       golden().u32(1).u32(1).bytes + square_blob(10).bytes},
      {"the square, open", geometry_kind::polygon, "", one_polygon(polygon_of(square(10, false))),
       golden().u32(1).u32(1).bytes + square_blob(10).bytes},
      {"outer ring and hole reversed", geometry_kind::polygon, "", one_polygon(holed),
       golden().u32(1).u32(1).bytes + holed_blob.bytes},
      {"a null and a value", geometry_kind::point, "N int,T string",
       [](recordset& rs) {
         rs.add_point(1, kEast, kNorth);
         rs.record_at(0)->set_text_at(1, "foglio \xE8");
       },
       golden().u32(1).u32(1).point_blob(kEast, kNorth).u32(1 + 1 + 2 + 8).u8(0).u8(1).bytes +
           std::string("\x08\x00", 2) + "foglio \xE8"},
      {"UTF-16LE wide text", geometry_kind::none, "W wstring(20)",
       [&](recordset& rs) {
         rs.insert_geometry(1, geometry_value{});
         rs.record_at(0)->set_wtext_at(0, wide);
       },
       golden().u32(1)
               .u32(1)
               .u32(uint32_t(1 + 4 + 2 * wide.size()))
               .u8(1)
               .u32(uint32_t(wide.size()))
               .bytes +
           utf16le(wide)},
      {"a table: id and value block", geometry_kind::none, "N int,X double",
       [](recordset& rs) {
         rs.insert_geometry(1, geometry_value{});
         rs.record_at(0)->set_long_at(0, -7);
         rs.record_at(0)->set_double_at(1, 0.5);
       },
       golden().u32(1).u32(1).u32(1 + 4 + 1 + 8).u8(1).u32(uint32_t(-7)).u8(1).f64(0.5).bytes},
      {"a record without geometry", geometry_kind::polygon, "N int",
       [](recordset& rs) {
         rs.insert_geometry(1, geometry_value{});
         rs.record_at(0)->set_long_at(0, 3);
       },
       golden().u32(1).u32(1).u32(0).u32(5).u8(1).u32(3).bytes},
  };
  platform::temp_dir dir;
  for (const Case& c : cases) {
    map_control map;
    map.create_recordset("defs", c.columns);
    map_layer* layer = map.add_layer("layer", c.kind, *c.columns ? "defs" : "");
    c.fill(*layer->recordset());
    const std::string path = dir.file("layer.slt");
    ASSERT_TRUE(map.save_layer_file("layer", path, "")) << c.name;
    std::string bytes;
    ASSERT_TRUE(platform::read_file(path, bytes)) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
    // Read back into a layer of the same layout, written again: the same.
    map_layer* again = map.add_layer("again", c.kind, *c.columns ? "defs" : "");
    ASSERT_TRUE(map.load_layer_file("again", path, "")) << c.name;
    ASSERT_TRUE(map.save_layer_file("again", dir.file("again.slt"), "")) << c.name;
    ASSERT_TRUE(platform::read_file(dir.file("again.slt"), bytes));
    EXPECT_EQ(bytes, c.bytes) << c.name << " read back";
    EXPECT_EQ(again->count(), layer->count()) << c.name;
  }
}

}  // namespace
}  // namespace velmo
