// Binary layer files: golden bytes, round trips, renumbering, skipped
// kinds and the refusal of files that are not what the writer wrote.
#include "mapctl/layer_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/geometry_blob.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

using testing::grid_square;

constexpr const char* kAllColumns = "N int,X double,T string(20),W wstring(20),B bin,C char";

// Bytes written out by hand, as the format says.
struct golden {
  std::string bytes;
  golden& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xFF);
    return *this;
  }
  golden& u8(uint8_t v) {
    bytes += char(v);
    return *this;
  }
  golden& f64(double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    bytes.append(b, 8);
    return *this;
  }
  golden& point_blob(double x, double y) { return u32(17).u8(1).f64(x).f64(y); }
};

std::string read_all(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::read_file(path, bytes));
  return bytes;
}

std::vector<int32_t> ids_of(map_layer& layer) {
  std::vector<int32_t> ids;
  for (layer.first(); !layer.eof(); layer.next()) ids.push_back(layer.current_id());
  return ids;
}

bool load_bytes(map_layer& layer, const std::string& bytes) {
  return layer_load_bytes(layer, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(LayerFile, GoldenBytes) {
  platform::temp_dir dir;
  map_control ctl;
  ctl.create_recordset("defs", "N int");
  map_layer* parcels = ctl.add_layer("parcels", geometry_kind::polygon, "defs");
  EXPECT_TRUE(ctl.save_layer_file("parcels", dir.file("empty.bin"), ""));
  EXPECT_EQ(read_all(dir.file("empty.bin")), std::string("\0\0\0\0", 4));

  // A point layer without columns: count, id, blob length and blob only.
  map_layer* points = ctl.add_layer("points", geometry_kind::point);
  points->recordset()->add_point(7, 1500000.5, 4000000.25);
  golden expected;
  expected.u32(1).u32(7).point_blob(1500000.5, 4000000.25);
  EXPECT_TRUE(ctl.save_layer_file("points", dir.file("points.bin"), ""));
  EXPECT_EQ(read_all(dir.file("points.bin")), expected.bytes);

  // A table without geometry: count, id and value block (N present, 42).
  map_layer* table = ctl.add_layer("table", geometry_kind::none, "defs");
  table->recordset()->insert_geometry(3, geometry_value{});
  table->recordset()->record_at(0)->set_long_at(0, 42);
  golden t;
  t.u32(1).u32(3).u32(5).u8(1).u32(42);
  EXPECT_EQ(layer_file_bytes(*table), t.bytes);

  // A polygon record without geometry: length 0, then its value block.
  parcels->recordset()->insert_geometry(9, geometry_value{});
  golden p;
  p.u32(1).u32(9).u32(0).u32(1).u8(0);
  EXPECT_EQ(layer_file_bytes(*parcels), p.bytes);

  // Read back: the point, renumbered; the table value; the empty geometry.
  map_layer* points2 = ctl.add_layer("points2", geometry_kind::point);
  ASSERT_TRUE(ctl.load_layer_file("points2", dir.file("points.bin"), ""));
  ASSERT_EQ(ids_of(*points2), std::vector<int32_t>{1});
  points2->first();
  EXPECT_EQ(std::get<geo_point>(*points2->current_geometry()), (geo_point{1500000.5, 4000000.25}));
  map_layer* table2 = ctl.add_layer("table2", geometry_kind::none, "defs");
  ASSERT_TRUE(load_bytes(*table2, t.bytes));
  table2->first();
  EXPECT_EQ(table2->get_long("N"), 42);
  map_layer* parcels2 = ctl.add_layer("parcels2", geometry_kind::polygon, "defs");
  ASSERT_TRUE(load_bytes(*parcels2, p.bytes));
  parcels2->first();
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*parcels2->current_geometry()));
  EXPECT_TRUE(parcels2->is_null("N"));
}

// A layer of the kind with one record of every column type, one with nulls
// and (for kinds with geometry) one without geometry.
void fill_layer(recordset& rs, geometry_kind kind) {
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
    map_control ctl;
    ctl.create_recordset("defs", kAllColumns);
    map_layer* src = ctl.add_layer("src", kind, "defs");
    fill_layer(*src->recordset(), kind);
    const std::string path = dir.file("layer.bin");
    ASSERT_TRUE(ctl.save_layer_file("src", path, ""));
    map_layer* dst = ctl.add_layer("dst", kind, "defs");
    ASSERT_TRUE(ctl.load_layer_file("dst", path, ""));
    ASSERT_EQ(dst->count(), src->count());
    recordset& a = *src->recordset();
    recordset& b = *dst->recordset();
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
    std::string again = layer_file_bytes(*dst);
    EXPECT_EQ(again.size(), read_all(path).size());
  }
}

TEST(LayerFile, IdsRenumberedAndRecordsAppended) {
  map_control ctl;
  ctl.create_recordset("defs", "N int");
  map_layer* src = ctl.add_layer("src", geometry_kind::point, "defs");
  for (int32_t id : {10, 20, 30}) src->recordset()->add_point(id, 1600000.0 + id, 4400000.0);
  const std::string bytes = layer_file_bytes(*src);
  map_layer* dst = ctl.add_layer("dst", geometry_kind::point, "defs");
  int callbacks = 0;
  dst->set_callback([](void* n) { ++*static_cast<int*>(n); }, &callbacks);
  ASSERT_TRUE(load_bytes(*dst, bytes));
  EXPECT_EQ(ids_of(*dst), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(callbacks, 1);
  ASSERT_TRUE(load_bytes(*dst, bytes));  // appended, next free ids
  EXPECT_EQ(ids_of(*dst), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  dst->seek(6);
  EXPECT_EQ(std::get<geo_point>(*dst->current_geometry()).x, 1600030.0);
}

TEST(LayerFile, KindMismatchSkippedWithTheStreamAligned) {
  map_control ctl;
  ctl.create_recordset("defs", "N int");
  map_layer* polys = ctl.add_layer("polys", geometry_kind::polygon, "defs");
  polys->recordset()->add_geometry(grid_square(1900000, 4700000, 10), 1);
  polys->recordset()->record_at(0)->set_long_at(0, 111);
  // A polygon file into a point layer: nothing added, the file read through.
  map_layer* points = ctl.add_layer("points", geometry_kind::point, "defs");
  EXPECT_TRUE(load_bytes(*points, layer_file_bytes(*polys)));
  EXPECT_EQ(points->count(), 0);
  // A point record, then a polygon record: only the second is taken, with
  // its own values.
  golden mixed;
  mixed.u32(2).u32(5).point_blob(1900000, 4700000).u32(5).u8(1).u32(999);
  const std::string poly = layer_file_bytes(*polys).substr(4);
  mixed.bytes += poly;
  map_layer* dst = ctl.add_layer("dst", geometry_kind::polygon, "defs");
  ASSERT_TRUE(load_bytes(*dst, mixed.bytes));
  ASSERT_EQ(dst->count(), 1);
  dst->first();
  EXPECT_EQ(dst->get_long("N"), 111);
  EXPECT_TRUE(std::holds_alternative<polygon>(*dst->current_geometry()));
}

TEST(LayerFile, RefusedFiles) {
  map_control ctl;
  ctl.create_recordset("defs", "N int,T string(10)");
  map_layer* src = ctl.add_layer("src", geometry_kind::polygon, "defs");
  fill_layer(*src->recordset(), geometry_kind::polygon);
  const std::string good = layer_file_bytes(*src);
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
    map_layer* dst = ctl.add_layer("dst", geometry_kind::polygon, "defs");
    EXPECT_FALSE(load_bytes(*dst, c.bytes)) << c.name << " " << c.bytes.size();
    EXPECT_EQ(dst->count(), 0) << c.name;
  }
  map_layer* dst = ctl.find_layer("dst");
  EXPECT_TRUE(load_bytes(*dst, good));
  EXPECT_EQ(dst->count(), src->count());
}

TEST(LayerFile, SaveAndLoadThroughTheControl) {
  platform::temp_dir dir;
  map_control ctl;
  ctl.create_recordset("defs", "N int");
  map_layer* src = ctl.add_layer("src", geometry_kind::point, "defs");
  for (int32_t id : {1, 2, 3}) src->recordset()->add_point(id, 2000000.0 + id, 5000000.0);
  const std::string path = dir.file("l.bin");
  ASSERT_TRUE(ctl.save_layer_file("src", path, ""));
  // APPEND replaces the file: only the picked record is in it afterwards.
  ctl.find_layer("src_picked")->pick_set()->add(2);
  ASSERT_TRUE(ctl.save_layer_file("src_picked", path, "append:1"));
  golden one;
  one.u32(1).u32(2).point_blob(2000002.0, 5000000.0).u32(1).u8(0);
  EXPECT_EQ(read_all(path), one.bytes);

  // A picked id the recordset lacks is written as id 0 with nothing.
  ctl.find_layer("src_picked")->pick_set()->add(99);
  golden stale = golden().u32(2).u32(2).point_blob(2000002.0, 5000000.0).u32(1).u8(0);
  stale.u32(0).u32(0).u32(0);
  EXPECT_EQ(layer_file_bytes(*ctl.find_layer("src_picked")), stale.bytes);
  ctl.find_layer("src_picked")->pick_set()->remove_id(99);

  EXPECT_FALSE(ctl.save_layer_file("nowhere", path, ""));
  EXPECT_FALSE(ctl.save_layer_file("src", dir.file("no/such/folder/l.bin"), ""));
  // The old file is never written in place: a link to it keeps the old
  // bytes, and no temporary file stays beside the new one.
  std::filesystem::create_hard_link(path, dir.file("old.bin"));
  ASSERT_TRUE(ctl.save_layer_file("src", path, ""));
  EXPECT_EQ(read_all(dir.file("old.bin")), one.bytes);
  EXPECT_NE(read_all(path), one.bytes);
  EXPECT_EQ(platform::list_folder(dir.path()).size(), 2u);
  ASSERT_TRUE(ctl.save_layer_file("src_picked", path, ""));
  // A target that cannot be replaced fails and stays as it was.
  ASSERT_TRUE(platform::make_dir(dir.file("folder.bin")));
  ASSERT_TRUE(platform::write_file_atomic(dir.file("folder.bin/inside"), "x"));
  EXPECT_FALSE(ctl.save_layer_file("src", dir.file("folder.bin"), ""));
  EXPECT_EQ(read_all(dir.file("folder.bin/inside")), "x");

  // The load empties the layer first, also when the file is missing.
  EXPECT_TRUE(ctl.load_layer_file("src", path, ""));
  EXPECT_EQ(ids_of(*src), std::vector<int32_t>{1});
  EXPECT_FALSE(ctl.load_layer_file("src", dir.file("missing.bin"), ""));
  EXPECT_EQ(src->count(), 0);
  EXPECT_FALSE(ctl.load_layer_file("nowhere", path, ""));
  // A refused file leaves the emptied layer empty.
  ASSERT_TRUE(platform::write_file_atomic(dir.file("bad.bin"), "\x05\0\0\0"));
  EXPECT_FALSE(ctl.load_layer_file("src", dir.file("bad.bin"), ""));
}

}  // namespace
}  // namespace velmo
