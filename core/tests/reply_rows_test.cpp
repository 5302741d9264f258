#include <gtest/gtest.h>

#include <cstring>

#include "core/bin_store.h"
#include "core/recordset.h"
#include "core/typed_value.h"

namespace velmo {
namespace {

// Little-endian bytes written by hand, so the goldens do not depend on the
// writers under test.
struct bytes {
  std::vector<uint8_t> b;
  bytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
  bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
  bytes& f64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    return u32(uint32_t(v)).u32(uint32_t(v >> 32));
  }
  bytes& text(const std::string& s) {
    u16(uint16_t(s.size()));
    for (char c : s) u8(uint8_t(c));
    return *this;
  }
  bytes& raw(const bytes& o) {
    b.insert(b.end(), o.b.begin(), o.b.end());
    return *this;
  }
};

bytes point_blob(double x, double y) { return bytes().u8(1).f64(x).f64(y); }

bytes multipoint_blob(std::initializer_list<std::pair<double, double>> pts, uint8_t kind = 2) {
  bytes o;
  o.u8(kind).u32(uint32_t(pts.size()));
  for (auto [x, y] : pts) o.f64(x).f64(y);
  return o;
}

bytes square_blob(double x, double y, double s) {
  return bytes().u8(4).u32(1).u8(0).u32(5).f64(x).f64(y).f64(x + s).f64(y).f64(x + s).f64(y + s).f64(x).f64(
      y + s).f64(x).f64(y);
}

// A row's geometry: presence 1, u32 length, blob.
bytes geom(const bytes& blob) { return bytes().u8(1).u32(uint32_t(blob.b.size())).raw(blob); }

std::vector<typed_value> columns(std::initializer_list<int32_t> codes) {
  std::vector<typed_value> out;
  for (int32_t c : codes) out.emplace_back(c);
  return out;
}

void load(recordset& rs, const bytes& payload, const std::vector<typed_value>& cols, uint32_t rows,
          std::string_view mapping = "", uint32_t* end_pos = nullptr) {
  bin_store store(0);
  store.attach(payload.b.data(), uint32_t(payload.b.size()));
  rs.read_bin_store(store, mapping, cols, rows);
  if (end_pos) *end_pos = store.read_position();
}

TEST(ReplyRows, GeometryPresentAndAbsent) {
  recordset rs(geometry_kind::point, "pts", "NAME STRING(20),N LONG");
  rs.insert_geometry(40, geo_point{0, 0});
  rs.set_modified(false);
  bytes p;
  p.raw(geom(point_blob(1, 2))).u8(1).text("uno").u8(1).u32(11);
  p.u8(0).u8(1).text("due").u8(1).u32(22);  // no geometry: values walked
  p.raw(geom(point_blob(3, 4))).u8(1).text("tre").u8(0);
  uint32_t end = 0;
  load(rs, p, columns({6, 3, 2}), 3, "", &end);
  EXPECT_EQ(end, p.b.size());
  ASSERT_EQ(rs.count(), 3);
  ASSERT_TRUE(rs.seek(41));
  EXPECT_EQ(rs.current_record()->get_text_at(0), "uno");
  EXPECT_EQ(rs.current_record()->get_long_at(1), 11);
  EXPECT_EQ(std::get<geo_point>(*rs.current_geometry()), (geo_point{1, 2}));
  EXPECT_FALSE(rs.current_record()->is_modified());
  ASSERT_TRUE(rs.seek(42));
  EXPECT_EQ(rs.current_record()->get_text_at(0), "tre");
  EXPECT_TRUE(rs.current_record()->is_null_at(1));
  EXPECT_FALSE(rs.modified());  // loading is not a change
  EXPECT_EQ(rs.get_extent(), (velmo::extent{0, 0, 3, 4}));
}

TEST(ReplyRows, KindsMatchOrRowIsDropped) {
  struct Case {
    geometry_kind kind;
    bytes blob;
    bool kept;
  } cases[] = {
      {geometry_kind::point, multipoint_blob({{5, 6}, {7, 8}, {9, 9}, {1, 1}, {2, 2}}), true},
      {geometry_kind::point, multipoint_blob({}), false},
      {geometry_kind::line, square_blob(0, 0, 1), false},
      {geometry_kind::line, multipoint_blob({{0, 0}, {1, 1}}, 3), true},
      {geometry_kind::multipoint, multipoint_blob({{0, 0}, {1, 1}}, 3), false},
      {geometry_kind::polygon, square_blob(0, 0, 1), true},
      {geometry_kind::none, point_blob(0, 0), false},
      {geometry_kind::polygon, bytes().u8(9).u32(0), false},  // unknown kind byte
  };
  for (auto& c : cases) {
    recordset rs(c.kind, "r", "V LONG");
    bytes p;
    p.raw(geom(c.blob)).u8(1).u32(7);
    p.raw(geom(point_blob(0, 0))).u8(1).u32(8);  // a second row stays aligned
    uint32_t end = 0;
    load(rs, p, columns({6, 2}), 2, "", &end);
    EXPECT_EQ(end, p.b.size());
    EXPECT_EQ(rs.seek(1) && rs.current_record()->get_long_at(0) == 7, c.kept) << int(c.kind);
  }
  recordset pts(geometry_kind::point, "r", "");
  load(pts, geom(multipoint_blob({{5, 6}, {7, 8}})), columns({6}), 1);
  ASSERT_TRUE(pts.seek(1));
  EXPECT_EQ(std::get<geo_point>(*pts.current_geometry()), (geo_point{5, 6}));
}

TEST(ReplyRows, EveryValueCodeAndAlignment) {
  bytes p;
  p.u8(1).u8(200);                                    // 0: byte
  p.u8(1).u16(0xFFFF);                                // 1: short, signed
  p.u8(1).u32(0xFFFFFFFE);                            // 2: int
  p.u8(1).text("abc");                                // 3: text
  p.u8(1);                                            // 4: nothing
  p.u8(1).f64(2.5);                                   // 5: double
  p.u8(1).u32(3).u8(1).u8(2).u8(3);                   // 6: skipped
  p.u8(1).u16(2).text("x").text("yz");               // 7: list, no item presence bytes
  p.u8(1).u16(2011).u8(12).u8(31).u8(23).u8(59).u8(58);  // 8: date
  p.u8(1).u32(2).u16(u'\u00e8').u16(u'z');            // 9: wide text
  p.u8(1).u16(1).u32(1).u16(u'q');                    // 10: list, skipped
  p.u8(1).f64(1).f64(2).f64(3).f64(4);                // 13: box, skipped
  p.u8(1).u32(2).u8(0xAB).u8(0xCD);                   // 15: block
  p.u8(1);                                            // 16: nothing
  p.u8(1).u32(99);                                    // 2 again: still aligned
  recordset rs2(geometry_kind::none, "t", "A LONG,B LONG,C LONG,D STRING(20),E DOUBLE,F STRING(20),W WSTRING(10),G BIN,H LONG");
  // Source column s -> record column t by "t=s" entries.
  uint32_t end = 0;
  std::vector<typed_value> cols = columns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 15, 16, 2});
  std::string m2 = "0=0;1=1\t2:2\n3=3;4=5;5=8\r\n6=9;7=12;8=14";
  load(rs2, p, cols, 1, m2, &end);
  EXPECT_EQ(end, p.b.size());
  ASSERT_TRUE(rs2.seek(1));
  record& r = *rs2.current_record();
  EXPECT_EQ(r.get_long_at(0), 200);
  EXPECT_EQ(r.get_long_at(1), -1);
  EXPECT_EQ(r.get_long_at(2), -2);
  EXPECT_EQ(r.get_text_at(3), "abc");
  EXPECT_EQ(r.get_double_at(4), 2.5);
  EXPECT_EQ(r.get_text_at(5), "20111231235958");
  EXPECT_EQ(r.get_wtext_at(6), u"\u00e8z");
  auto blk = r.get_bin_at(7);
  EXPECT_EQ(std::vector<uint8_t>(blk.begin(), blk.end()), (std::vector<uint8_t>{0xAB, 0xCD}));
  EXPECT_EQ(r.get_long_at(8), 99);
}

TEST(ReplyRows, MappingPastSchemaAndUnmappedColumnsSkip) {
  recordset rs(geometry_kind::none, "t", "A LONG,B LONG");
  bytes p;
  p.u8(1).u32(1).u8(1).u32(2).u8(1).u32(3).u8(1).text("zz");
  // Record column 7 does not exist; source column 3 has no target; the
  // single-number entry "4" is no pair.
  uint32_t end = 0;
  load(rs, p, columns({2, 2, 2, 3}), 1, "1=0;7=1;0=2;4", &end);
  EXPECT_EQ(end, p.b.size());
  ASSERT_TRUE(rs.seek(1));
  EXPECT_EQ(rs.current_record()->get_long_at(1), 1);
  EXPECT_EQ(rs.current_record()->get_long_at(0), 3);
  // Default mapping into a schema shorter than the reply: extra columns skip.
  recordset small(geometry_kind::point, "s", "A LONG");
  bytes q;
  q.raw(geom(point_blob(1, 1))).u8(1).u32(5).u8(1).u32(6).u8(1).text("x");
  load(small, q, columns({6, 2, 2, 3}), 1, "", &end);
  EXPECT_EQ(end, q.b.size());
  ASSERT_TRUE(small.seek(1));
  EXPECT_EQ(small.current_record()->get_long_at(0), 5);
  // No schema at all: values walked, records kept.
  recordset bare(geometry_kind::point, "b", "");
  load(bare, q, columns({6, 2, 2, 3}), 1, "", &end);
  EXPECT_EQ(end, q.b.size());
  EXPECT_EQ(bare.count(), 1);
}

TEST(ReplyRows, CutPayloadNeverReadsPastTheEnd) {
  bytes full;
  full.raw(geom(square_blob(0, 0, 10))).u8(1).text("parcel").u8(1).u32(42);
  full.raw(geom(square_blob(20, 0, 10))).u8(1).text("other").u8(1).u32(43);
  for (size_t cut = 0; cut <= full.b.size(); ++cut) {
    recordset rs(geometry_kind::polygon, "p", "NAME STRING(20),N LONG");
    bytes p;
    p.b.assign(full.b.begin(), full.b.begin() + std::ptrdiff_t(cut));
    uint32_t end = 0;
    load(rs, p, columns({6, 3, 2}), 2, "", &end);
    EXPECT_LE(end, cut);
    if (cut == full.b.size()) {
      EXPECT_EQ(rs.count(), 2);
    }
    if (rs.seek(1)) {
      std::string name = rs.current_record()->get_text_at(0);
      EXPECT_TRUE(name.empty() || name == "parcel") << cut;
    }
  }
  // A row count beyond the payload adds nothing once the bytes are spent.
  recordset table(geometry_kind::none, "t", "N LONG");
  bytes two;
  two.u8(1).u32(5).u8(0);
  load(table, two, columns({2}), 4000000000u);
  EXPECT_EQ(table.count(), 2);
  // A cut long is stored as 0; a cut text is not stored.
  recordset rs(geometry_kind::none, "t", "T STRING(9),N LONG");
  bytes p;
  p.u8(1).u16(10).u8('a').u8('b');
  load(rs, p, columns({3, 2}), 1);
  ASSERT_TRUE(rs.seek(1));
  EXPECT_TRUE(rs.current_record()->is_null_at(0));
  bytes q;
  q.u8(1).text("ok").u8(1).u8(7).u8(0);
  load(rs, q, columns({3, 2}), 1);
  ASSERT_TRUE(rs.seek(2));
  EXPECT_FALSE(rs.current_record()->is_null_at(1));
  EXPECT_EQ(rs.current_record()->get_long_at(1), 0);
}

// A data block may announce far more rows than it carries: what the loader
// takes up front follows the bytes that arrived, and it reports the cut.
TEST(ReplyRows, AnnouncedRowsBeyondThePayload) {
  struct Case {
    const char* name;
    bytes payload;
    uint32_t rows;
    bool whole;
    int32_t loaded;
  };
  const std::vector<Case> cases = {
      {"no row at all", bytes(), 0xFFFEFFFFu, false, 0},
      {"two rows of many", bytes().u8(1).text("a").u8(1).text("b"), 0xFFFEFFFFu, false, 2},
      {"value presence missing", bytes().u8(1).text("a"), 1, true, 1},
      {"every row", bytes().u8(1).text("a").u8(0), 2, true, 2},
  };
  for (const Case& c : cases) {
    recordset rs(geometry_kind::none, "t", "A STRING(9),B STRING(9),C STRING(9)");
    bin_store store(0);
    store.attach(c.payload.b.data(), uint32_t(c.payload.b.size()));
    const bool whole = rs.read_bin_store(store, "", columns({3}), c.rows);
    EXPECT_EQ(whole, c.whole) << c.name;
    EXPECT_EQ(rs.count(), c.loaded) << c.name;
    // Three string columns per row that the bytes could hold, at most.
    EXPECT_LE(rs.strings().capacity(), 3 * c.payload.b.size() + 3) << c.name;
  }
  // A row whose second value's presence byte lies past the end is cut.
  recordset rs(geometry_kind::none, "t", "A STRING(9),N LONG");
  bytes p;
  p.u8(1).text("a");
  bin_store store(0);
  store.attach(p.b.data(), uint32_t(p.b.size()));
  EXPECT_FALSE(rs.read_bin_store(store, "", columns({3, 2}), 1));
  EXPECT_EQ(rs.count(), 1);

  // Rows of a reply without columns take no bytes, so only the count speaks
  // for them: nothing is made of it.
  recordset bare(geometry_kind::none, "t", "A STRING(9)");
  bin_store empty(0);
  EXPECT_TRUE(bare.read_bin_store(empty, "", {}, 0xFFFEFFFFu));
  EXPECT_EQ(bare.count(), 0);
}

TEST(ReplyRows, KeysAndCallbacksDuringLoad) {
  recordset rs(geometry_kind::point, "pts", "COD STRING(10)");
  rs.set_index_field(0, "COD");
  rs.set_index_field(1, "COD");
  int calls = 0;
  rs.set_callback([](void* u) { ++*static_cast<int*>(u); }, &calls);
  bytes p;
  p.raw(geom(point_blob(1, 1))).u8(1).text("K1");
  p.raw(geom(point_blob(2, 2))).u8(1).text("K2");
  load(rs, p, columns({6, 3}), 2);
  EXPECT_EQ(calls, 2 * 2 + 1);  // insert and values per row, then the end
  EXPECT_EQ(rs.seek_key("K2"), 2);
  std::vector<int32_t> ids;
  EXPECT_EQ(rs.find_key_all("K1", ids), 1);
}

}  // namespace
}  // namespace velmo
