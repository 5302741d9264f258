#include <gtest/gtest.h>

#include <cstring>

#include "core/bin_store.h"
#include "core/recordset.h"
#include "core/reply_rows.h"
#include "core/typed_value.h"
#include "core/zlib_buffer.h"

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

namespace velmo {
namespace {

// Rows loaded a piece at a time make the very records one read of the
// whole expanded stream makes: every value code, nulls, geometry, rows cut
// by a short payload or announced beyond it, pieces down to a byte.
struct stream_case {
  const char* what;
  std::vector<typed_value> cols;
  const char* spec;
  geometry_kind kind;
  bytes (*row)(uint32_t i);
  const char* shows;  // a value the loaded records hold
};

bytes all_codes_row(uint32_t i) {
  bytes p;
  // Column k of row i is null in one row of five, else its value follows.
  auto put = [&](uint32_t k, auto write) {
    if ((i * 7 + k * 3) % 5 == 0) {
      p.u8(0);
    } else {
      p.u8(1);
      write();
    }
  };
  auto repeat = [](uint32_t n, auto write) {
    for (uint32_t k = 0; k < n; ++k) write(k);
  };
  put(0, [&] { p.u8(uint8_t(i)); });
  put(1, [&] { p.u16(uint16_t(i * 3)); });
  put(2, [&] { p.u32(i * 1000003u); });
  put(3, [&] { p.text(std::string(i % 40, char('a' + i % 26))); });
  p.u8(1);  // 4: nothing follows
  put(5, [&] { p.f64(i * 0.25); });
  put(6, [&] {
    p.u32(i % 9);
    repeat(i % 9, [&](uint32_t k) { p.u8(uint8_t(k)); });
  });
  put(7, [&] {
    p.u16(uint16_t(i % 3));
    repeat(i % 3, [&](uint32_t) { p.text("it"); });
  });
  put(8, [&] {
    p.u16(uint16_t(2000 + i % 30)).u8(1 + i % 12).u8(1 + i % 28).u8(i % 24).u8(i % 60).u8(0);
  });
  put(9, [&] {
    p.u32(i % 5);
    repeat(i % 5, [&](uint32_t k) { p.u16(uint16_t(0xE0 + k)); });
  });
  put(10, [&] {
    p.u16(uint16_t(i % 2));
    if (i % 2) p.u32(1).u16(u'q');
  });
  put(13, [&] { p.f64(1).f64(2).f64(3).f64(4); });
  put(15, [&] {
    p.u32(i % 300);
    repeat(i % 300, [&](uint32_t k) { p.u8(uint8_t(k * i)); });
  });
  p.u8(1);  // 16: nothing follows
  return p;
}

bytes parcel_row(uint32_t i) {
  bytes p;
  if (i % 11 == 5) {
    p.u8(0);  // a row without its geometry: dropped
  } else {
    p.raw(geom(square_blob(1500000 + 40.0 * (i % 300), 4000000 + 40.0 * (i / 300), 30)));
  }
  p.u8(1).u32(i);
  if (i % 4) p.u8(1).text("p" + std::to_string(i));
  else p.u8(0);
  return p;
}

// Every record's id, geometry and values as text.
std::string dump(recordset& rs) {
  std::string out;
  for (rs.first(); !rs.eof(); rs.next()) {
    out += std::to_string(rs.current_id()) + ":";
    if (const geometry_value* g = rs.current_geometry())
      if (const auto* p = std::get_if<polygon>(g)) out += std::to_string(p->contour[0].points[0].x);
    record* r = rs.current_record();
    for (int32_t c = 0; r && c < r->schema()->column_count(); ++c)
      out += "|" + (r->is_null_at(c) ? std::string("-") : r->get_text_at(c));
    out += "\n";
  }
  return out;
}

TEST(ReplyRows, LoadedAPieceAtATimeAsFromTheWholeStream) {
  const stream_case cases[] = {
      {"every value code", columns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 15, 16}),
       "A LONG,B LONG,C LONG,D STRING(40),E DOUBLE,F STRING(20),W WSTRING(10),G BIN",
       geometry_kind::none, &all_codes_row, "|0|0|-|-|20000101000000|"},
      {"parcels", columns({6, 2, 3}), "ID LONG,NAME STRING(20)", geometry_kind::polygon,
       &parcel_row, "|p1\n"},
  };
  // Record column = source column: the double, date, wide text and block
  // land in E, F, W and G.
  const std::string m = "0=0;1=1;2=2;3=3;4=5;5=8;6=9;7=12";
  for (const stream_case& c : cases) {
    bytes stream;
    const uint32_t kRows = 600;
    for (uint32_t i = 0; i < kRows; ++i) stream.raw(c.row(i));
    const std::string mapping = c.kind == geometry_kind::none ? m : "";
    struct cut_case {
      const char* what;
      size_t keep;    // bytes of the row stream packed
      uint32_t rows;  // rows announced
    };
    const cut_case cuts[] = {
        {"whole", stream.b.size(), kRows},
        {"announced beyond the rows", stream.b.size(), kRows + 5},
        {"the last row cut", stream.b.size() - 3, kRows},
        {"fewer announced", stream.b.size(), kRows / 2},
    };
    for (const cut_case& k : cuts) {
      std::vector<uint8_t> packed;
      ASSERT_EQ(zlib_deflate_buffer(stream.b.data(), k.keep, packed), 0);
      recordset whole(c.kind, "w", c.spec);
      bin_store in(0);
      in.attach(stream.b.data(), uint32_t(k.keep));
      const bool complete = whole.read_bin_store(in, mapping, c.cols, k.rows);
      ASSERT_GT(whole.count(), int32_t(kRows / 3));
      // Values of every stored column arrived (a fault would show as nulls).
      const std::string loaded = dump(whole);
      EXPECT_NE(loaded.find(c.shows), std::string::npos) << c.shows;
      for (size_t piece : {size_t(1), size_t(7), size_t(100), size_t(4096), kReplyRowsPiece}) {
        SCOPED_TRACE(std::string(c.what) + ", " + k.what + ", piece " + std::to_string(piece));
        recordset pieces(c.kind, "p", c.spec);
        std::vector<uint8_t> window;
        const packed_rows_result got = load_packed_rows(
            pieces, packed.data() + 4, packed.size() - 4, k.rows, mapping, c.cols, window, piece);
        EXPECT_EQ(got, complete ? packed_rows_result::loaded : packed_rows_result::cut);
        EXPECT_EQ(pieces.count(), whole.count());
        EXPECT_EQ(dump(pieces), dump(whole));
      }
    }
  }
}

TEST(ReplyRows, AStreamThatDoesNotExpandWholeLoadsNothing) {
  bytes stream;
  for (uint32_t i = 0; i < 400; ++i) stream.raw(parcel_row(i));
  std::vector<uint8_t> packed;
  ASSERT_EQ(zlib_deflate_buffer(stream.b.data(), stream.b.size(), packed), 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> flipped(packed.begin() + 4, packed.end());
  flipped[flipped.size() / 2] ^= 0x5A;
  std::vector<uint8_t> checksum(packed.begin() + 4, packed.end());
  checksum.back() ^= 1;
  const Case cases[] = {
      {"cut short", std::vector<uint8_t>(packed.begin() + 4, packed.end() - 10)},
      {"a flipped byte", flipped},
      {"a wrong checksum", checksum},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recordset rs(geometry_kind::polygon, "p", "ID LONG,NAME STRING(20)");
    rs.add_rectangle(1500000, 4000000, 1500010, 4000010);  // one held before
    const std::string before = dump(rs);
    std::vector<uint8_t> window;
    EXPECT_EQ(load_packed_rows(rs, c.bytes.data(), c.bytes.size(), 400, "", columns({6, 2, 3}),
                               window, 512),
              packed_rows_result::refused);
    EXPECT_EQ(dump(rs), before);
  }
}

}  // namespace
}  // namespace velmo
