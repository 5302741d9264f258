// Binary layer files: golden bytes, round trips, renumbering, skipped
// kinds and the refusal of files that are not what the writer wrote.
#include "core/layer_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry_blob.h"
#include "core/recordset.h"
#include "core/tests/geometry_test_util.h"
#include "core/tests/layer_file_golden.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

constexpr const char* kAllColumns = "N int,X double,T string(20),W wstring(20),B bin,C char";

using golden = testing::layer_file_golden;

polygon grid_square(double east, double north, double side) {
  return test::square(east, north, east + side, north + side);
}

std::string read_all(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::read_file(path, bytes));
  return bytes;
}

std::vector<int32_t> ids_of(const recordset& rs) {
  std::vector<int32_t> ids;
  for (const auto& [id, slot] : rs.id_map()) ids.push_back(id);
  return ids;
}

bool load_bytes(recordset& rs, const std::string& bytes) {
  return layer_file_load_bytes(rs, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(LayerFile, GoldenBytes) {
  platform::temp_dir dir;
  recordset parcels(geometry_kind::polygon, "parcels", "N int");
  EXPECT_TRUE(layer_file_save(parcels, dir.file("empty.bin")));
  EXPECT_EQ(read_all(dir.file("empty.bin")), std::string("\0\0\0\0", 4));

  // A point recordset without columns: count, id, blob length and blob only.
  recordset points(geometry_kind::point, "points", "");
  points.add_point(7, 1500000.5, 4000000.25);
  golden expected;
  expected.u32(1).u32(7).point_blob(1500000.5, 4000000.25);
  EXPECT_TRUE(layer_file_save(points, dir.file("points.bin")));
  EXPECT_EQ(read_all(dir.file("points.bin")), expected.bytes);

  // A table without geometry: count, id and value block (N present, 42).
  recordset table(geometry_kind::none, "table", "N int");
  table.insert_geometry(3, geometry_value{});
  table.record_at(0)->set_long_at(0, 42);
  golden t;
  t.u32(1).u32(3).u32(5).u8(1).u32(42);
  EXPECT_EQ(layer_file_bytes(table), t.bytes);

  // A polygon record without geometry: length 0, then its value block.
  parcels.insert_geometry(9, geometry_value{});
  golden p;
  p.u32(1).u32(9).u32(0).u32(1).u8(0);
  EXPECT_EQ(layer_file_bytes(parcels), p.bytes);

  // Chosen ids in their order; one the recordset lacks is id 0 with nothing.
  recordset chosen(geometry_kind::point, "chosen", "N int");
  chosen.add_point(1, 2000001.0, 5000000.0);
  chosen.add_point(2, 2000002.0, 5000000.0);
  const int32_t ids[] = {2, 99, 1};
  golden c = golden().u32(3).u32(2).point_blob(2000002.0, 5000000.0).u32(1).u8(0);
  c.u32(0).u32(0).u32(0).u32(1).point_blob(2000001.0, 5000000.0).u32(1).u8(0);
  EXPECT_EQ(layer_file_bytes(chosen, ids), c.bytes);

  // Read back: the point, renumbered; the table value; the empty geometry.
  recordset points2(geometry_kind::point, "points2", "");
  ASSERT_TRUE(layer_file_load(points2, dir.file("points.bin")));
  ASSERT_EQ(ids_of(points2), std::vector<int32_t>{1});
  EXPECT_EQ(std::get<geo_point>(*points2.geometry_at(0)), (geo_point{1500000.5, 4000000.25}));
  recordset table2(geometry_kind::none, "table2", "N int");
  ASSERT_TRUE(load_bytes(table2, t.bytes));
  EXPECT_EQ(table2.record_at(0)->get_long_at(0), 42);
  recordset parcels2(geometry_kind::polygon, "parcels2", "N int");
  ASSERT_TRUE(load_bytes(parcels2, p.bytes));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*parcels2.geometry_at(0)));
  EXPECT_TRUE(parcels2.record_at(0)->is_null_at(0));
}

// A recordset of the kind with one record of every column type, one with
// nulls and (for kinds with geometry) one without geometry.
void fill(recordset& rs, geometry_kind kind) {
  geometry_value shapes[2];
  const double e = 2100000.0, n = 4500000.0;
  switch (kind) {
    case geometry_kind::point:
      shapes[0] = geo_point{e, n};
      shapes[1] = geo_point{e + 10.5, n - 3.25};
      break;
    case geometry_kind::multipoint:
    case geometry_kind::line:
      shapes[0] = vertex_list{{{e, n}, {e + 5, n + 5}, {e + 9, n - 1}}};
      shapes[1] = vertex_list{{{e - 1, n}}};
      break;
    case geometry_kind::polygon: {
      polygon holed = grid_square(e, n, 100);
      holed.add_contour(grid_square(e + 10, n + 10, 20).contour[0], 1);
      holed.add_contour(grid_square(e + 500, n, 50).contour[0], 0);
      shapes[0] = holed;
      shapes[1] = grid_square(e - 300, n, 30);
      break;
    }
    case geometry_kind::none:
      break;
  }
  for (int i = 0; i < 2; ++i) {
    const int32_t id = rs.add_geometry(shapes[i], 10 * (i + 1));
    record& r = *rs.record_at(rs.slot_of(id));
    if (i == 0) {
      r.set_long_at(0, -123456);
      r.set_double_at(1, 4512345.125);
      r.set_text_at(2, "foglio \xE8");
      r.set_wtext_at(3, u"vign\u00E8to");
      const uint8_t bytes[3] = {0, 0xFF, 7};
      r.set_bin_at(4, bytes, 3);
      r.set_long_at(5, 'Z');
    } else {
      r.set_text_at(2, "solo testo");
    }
  }
  if (kind != geometry_kind::none) {
    const int32_t id = rs.insert_geometry(30, geometry_value{});
    rs.record_at(rs.slot_of(id))->set_long_at(0, 3);
  }
}

std::string blob_of(geometry_kind kind, const geometry_value* g) {
  if (!g || std::holds_alternative<std::monostate>(*g)) return "none";
  geometry_value copy = *g;
  std::vector<uint8_t> b = geometry_to_new_blob(kind, copy);
  return std::string(b.begin(), b.end());
}

TEST(LayerFile, RoundTripOfEveryColumnTypeAndGeometryKind) {
  platform::temp_dir dir;
  const geometry_kind kinds[] = {geometry_kind::point, geometry_kind::multipoint,
                                 geometry_kind::line, geometry_kind::polygon, geometry_kind::none};
  for (geometry_kind kind : kinds) {
    SCOPED_TRACE(int(kind));
    recordset a(kind, "src", kAllColumns);
    fill(a, kind);
    const std::string path = dir.file("layer.bin");
    ASSERT_TRUE(layer_file_save(a, path));
    recordset b(kind, "dst", kAllColumns);
    ASSERT_TRUE(layer_file_load(b, path));
    ASSERT_EQ(b.count(), a.count());
    for (int32_t slot = 0; slot < a.count(); ++slot) {
      const record& ra = *a.record_at(slot);
      const record& rb = *b.record_at(slot);
      EXPECT_EQ(b.id_of_slot(slot), slot + 1);
      for (int32_t c = 0; c < 6; ++c) {
        EXPECT_EQ(ra.is_null_at(c), rb.is_null_at(c)) << slot << " " << c;
        EXPECT_EQ(ra.get_text_at(c), rb.get_text_at(c)) << slot << " " << c;
      }
      EXPECT_EQ(ra.get_wtext_at(3), rb.get_wtext_at(3));
      EXPECT_EQ(ra.get_double_at(1), rb.get_double_at(1));
      const auto ba = ra.get_bin_at(4), bb = rb.get_bin_at(4);
      EXPECT_EQ(std::vector<uint8_t>(ba.begin(), ba.end()),
                std::vector<uint8_t>(bb.begin(), bb.end()));
      EXPECT_EQ(blob_of(kind, a.geometry_at(slot)), blob_of(kind, b.geometry_at(slot))) << slot;
    }
    // Saving what was loaded gives the same bytes but for the ids.
    EXPECT_EQ(layer_file_bytes(b).size(), read_all(path).size());
  }
}

TEST(LayerFile, IdsRenumberedRecordsAppendedIndexesRebuilt) {
  recordset src(geometry_kind::point, "src", "N int,K string");
  for (int32_t id : {10, 20, 30}) {
    src.add_point(id, 1600000.0 + id, 4400000.0);
    src.record_at(src.slot_of(id))->set_text_at(1, id == 30 ? "b" : "a");
  }
  const std::string bytes = layer_file_bytes(src);
  recordset dst(geometry_kind::point, "dst", "N int,K string");
  dst.set_index_field(1, "K");
  int callbacks = 0;
  dst.set_callback([](void* n) { ++*static_cast<int*>(n); }, &callbacks);
  ASSERT_TRUE(load_bytes(dst, bytes));
  EXPECT_EQ(ids_of(dst), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(callbacks, 1);
  ASSERT_TRUE(load_bytes(dst, bytes));  // appended, next free ids
  EXPECT_EQ(ids_of(dst), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::get<geo_point>(*dst.geometry_at(dst.slot_of(6))).x, 1600030.0);
  std::vector<int32_t> found;
  EXPECT_EQ(dst.find_key_all("a", found), 4);
}

TEST(LayerFile, KindMismatchSkippedWithTheStreamAligned) {
  recordset polys(geometry_kind::polygon, "polys", "N int");
  polys.add_geometry(grid_square(1900000, 4700000, 10), 1);
  polys.record_at(0)->set_long_at(0, 111);
  // A polygon file into a point recordset: nothing added, the file read
  // through.
  recordset points(geometry_kind::point, "points", "N int");
  EXPECT_TRUE(load_bytes(points, layer_file_bytes(polys)));
  EXPECT_EQ(points.count(), 0);
  // A point record, then a polygon record: only the second is taken, with
  // its own values.
  golden mixed;
  mixed.u32(2).u32(5).point_blob(1900000, 4700000).u32(5).u8(1).u32(999);
  mixed.bytes += layer_file_bytes(polys).substr(4);
  recordset dst(geometry_kind::polygon, "dst", "N int");
  ASSERT_TRUE(load_bytes(dst, mixed.bytes));
  ASSERT_EQ(dst.count(), 1);
  EXPECT_EQ(dst.record_at(0)->get_long_at(0), 111);
  EXPECT_TRUE(std::holds_alternative<polygon>(*dst.geometry_at(0)));
}

TEST(LayerFile, RefusedFiles) {
  recordset src(geometry_kind::polygon, "src", "N int,T string(10)");
  fill(src, geometry_kind::polygon);
  const std::string good = layer_file_bytes(src);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"zero length", ""},
      {"garbage", "hello, this is not a layer file"},
      {"huge count", golden().u32(0xFFFFFFFFu).u32(1).u32(0).u32(0).bytes},
      {"blob longer than the file", golden().u32(1).u32(1).u32(0x7FFFFFFF).bytes},
      {"value block longer than the file", golden().u32(1).u32(1).u32(0).u32(1000).u8(0).bytes},
      {"unknown blob kind", golden().u32(1).u32(1).u32(1).u8(9).u32(0).bytes},
      {"blob counts past the blob", golden().u32(1).u32(1).u32(5).u8(4).u32(1000).u32(0).bytes},
      {"bytes after the last record", good + std::string("\0", 1)},
      {"a point layer's file without value blocks", golden().u32(1).u32(1).point_blob(1, 2).bytes},
  };
  for (size_t cut = 1; cut < good.size(); cut += 7)
    cases.push_back({"truncated", good.substr(0, cut)});
  for (const Case& c : cases) {
    recordset dst(geometry_kind::polygon, "dst", "N int,T string(10)");
    EXPECT_FALSE(load_bytes(dst, c.bytes)) << c.name << " " << c.bytes.size();
    EXPECT_EQ(dst.count(), 0) << c.name;
  }
  recordset dst(geometry_kind::polygon, "dst", "N int,T string(10)");
  EXPECT_TRUE(load_bytes(dst, good));
  EXPECT_EQ(dst.count(), src.count());
  platform::temp_dir dir;
  EXPECT_FALSE(layer_file_load(dst, dir.file("missing.bin")));
  EXPECT_FALSE(layer_file_save(src, dir.file("no/such/folder/l.bin")));
}

}  // namespace
}  // namespace velmo
