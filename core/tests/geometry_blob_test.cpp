#include "core/geometry_blob.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/clip/tests/exact_orientation.h"

namespace velmo {
namespace {

using bytes = std::vector<uint8_t>;

// Hand-assembled expected blobs.
struct golden {
  bytes b;
  golden& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  golden& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  golden& pt(double x, double y) {
    for (double d : {x, y}) {
      uint64_t v;
      std::memcpy(&v, &d, 8);
      for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    return *this;
  }
  golden& ring(uint8_t flag, std::vector<geo_point> pts) {
    u8(flag).u32(uint32_t(pts.size()));
    for (const geo_point& p : pts) pt(p.x, p.y);
    return *this;
  }
};

geometry_value poly_value(std::vector<std::pair<std::vector<geo_point>, int32_t>> rings) {
  polygon p;
  for (auto& [pts, flag] : rings) p.add_contour(vertex_list{pts}, flag);
  return p;
}

const std::vector<geo_point> kCcw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<geo_point> kCw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

TEST(GeometryBlob, PointBytesAreLittleEndian) {
  geometry_value v = geo_point{1.0, 2.0};
  const bytes expect = {0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40};
  EXPECT_EQ(geometry_to_new_blob(geometry_kind::point, v), expect);
}

TEST(GeometryBlob, MultipointAndLineLayouts) {
  geometry_value v = vertex_list{{{1, 2}, {3, 4}}};
  EXPECT_EQ(geometry_to_new_blob(geometry_kind::multipoint, v),
            golden{}.u8(2).u32(2).pt(1, 2).pt(3, 4).b);
  EXPECT_EQ(geometry_to_new_blob(geometry_kind::line, v), golden{}.u8(3).u32(2).pt(1, 2).pt(3, 4).b);
  geometry_value empty = vertex_list{};
  EXPECT_EQ(geometry_to_new_blob(geometry_kind::line, empty), golden{}.u8(3).u32(0).b);
}

struct polygon_case {
  const char* name;
  geometry_value value;
  bytes expect;
  std::vector<int32_t> counts_after;  // the caller's value after writing
};

void PrintTo(const polygon_case& c, std::ostream* os) { *os << c.name; }

class PolygonBlob : public ::testing::TestWithParam<polygon_case> {};

TEST_P(PolygonBlob, GoldenBytes) {
  polygon_case c = GetParam();
  EXPECT_EQ(geometry_to_new_blob(geometry_kind::polygon, c.value), c.expect);
  const polygon& p = std::get<polygon>(c.value);
  std::vector<int32_t> counts;
  for (const vertex_list& v : p.contour) counts.push_back(v.count());
  EXPECT_EQ(counts, c.counts_after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolygonBlob,
    ::testing::Values(
        polygon_case{"SquareGetsClosingRepeat", poly_value({{kCcw, 0}}),
                     golden{}.u8(4).u32(1).ring(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}).b,
                     {4}},
        polygon_case{"RepeatedFirstPointDroppedFromValue",
                     poly_value({{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0}}),
                     golden{}.u8(4).u32(1).ring(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}).b,
                     {4}},
        polygon_case{"TriangleLosesRepeat", poly_value({{{{0, 0}, {2, 0}, {0, 2}, {0, 0}}, 0}}),
                     golden{}.u8(4).u32(1).ring(0, {{0, 0}, {2, 0}, {0, 2}, {0, 0}}).b, {3}},
        polygon_case{"ThreePointsKeepTheirRepeat", poly_value({{{{0, 0}, {2, 0}, {0, 0}}, 0}}),
                     golden{}.u8(4).u32(1).ring(0, {{0, 0}, {2, 0}, {0, 0}, {0, 0}}).b, {3}},
        polygon_case{"ClockwiseOuterReversed", poly_value({{kCw, 0}}),
                     golden{}.u8(4).u32(1).ring(0, {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}).b,
                     {4}},
        polygon_case{"CounterClockwiseHoleReversedAndAfterOuter",
                     poly_value({{kCcw, 1}, {{{-1, -1}, {2, -1}, {2, 2}, {-1, 2}}, 0}}),
                     golden{}
                         .u8(4)
                         .u32(2)
                         .ring(0, {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}, {-1, -1}})
                         .ring(1, {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}})
                         .b,
                     {4, 4}},
        polygon_case{"HoleFlagLowByte", poly_value({{kCw, 0x102}}),
                     golden{}.u8(4).u32(1).ring(2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}).b,
                     {4}},
        polygon_case{"OneAndTwoPointContours", poly_value({{{{5, 5}}, 0}, {{{1, 1}, {2, 2}}, 0}}),
                     golden{}
                         .u8(4)
                         .u32(2)
                         .ring(0, {{5, 5}, {5, 5}})
                         .ring(0, {{1, 1}, {2, 2}, {1, 1}})
                         .b,
                     {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeometryBlob, ReadWriteIsIdempotent) {
  geometry_value v = poly_value({{kCw, 1}, {{{-1, -1}, {2, -1}, {2, 2}, {-1, 2}}, 0},
                                 {{{5, 5}, {9, 5}, {9, 9}, {7, 10}, {5, 9}}, 0}});
  const bytes first = geometry_to_new_blob(geometry_kind::polygon, v);
  geometry_kind kind = geometry_kind::none;
  geometry_value read;
  ASSERT_TRUE(geometry_from_blob(first.data(), first.size(), kind, read));
  EXPECT_EQ(kind, geometry_kind::polygon);
  const polygon& p = std::get<polygon>(read);
  ASSERT_EQ(p.count(), 3);
  EXPECT_EQ(p.contour[0].count(), 5) << "the closing repeat is kept";
  EXPECT_EQ(p.hole, (std::vector<int32_t>{0, 0, 1})) << "outers before holes";
  EXPECT_EQ(geometry_to_new_blob(geometry_kind::polygon, read), first);

  for (geometry_kind k : {geometry_kind::point, geometry_kind::multipoint, geometry_kind::line}) {
    geometry_value src = k == geometry_kind::point ? geometry_value{geo_point{3, -4}}
                                                   : geometry_value{vertex_list{{{1, 2}, {3, 4}}}};
    const bytes b = geometry_to_new_blob(k, src);
    geometry_kind rk = geometry_kind::none;
    geometry_value rv;
    ASSERT_TRUE(geometry_from_blob(b.data(), b.size(), rk, rv));
    EXPECT_EQ(rk, k);
    EXPECT_EQ(rv, src);
  }
}

TEST(GeometryBlob, BufferReusedOrReplacedAtExactSize) {
  blob_buffer buf;
  geometry_value big = vertex_list{{{1, 2}, {3, 4}, {5, 6}}};
  ASSERT_TRUE(geometry_to_blob_holder(geometry_kind::line, big, buf));
  EXPECT_EQ(buf.size, 53u);
  EXPECT_EQ(buf.capacity, 53u);
  const uint8_t* first = buf.data.get();
  geometry_value small = geo_point{1, 1};
  ASSERT_TRUE(geometry_to_blob_holder(geometry_kind::point, small, buf));
  EXPECT_EQ(buf.size, 17u);
  EXPECT_EQ(buf.capacity, 53u);
  EXPECT_EQ(buf.data.get(), first);
  geometry_value bigger = vertex_list{{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
  ASSERT_TRUE(geometry_to_blob_holder(geometry_kind::multipoint, bigger, buf));
  EXPECT_EQ(buf.size, 69u);
  EXPECT_EQ(buf.capacity, 69u);
}

TEST(GeometryBlob, NothingWrittenForOtherKindsOrMismatchedValues) {
  blob_buffer buf;
  geometry_value pt = geo_point{1, 1};
  ASSERT_TRUE(geometry_to_blob_holder(geometry_kind::point, pt, buf));
  const uint8_t* data = buf.data.get();
  EXPECT_FALSE(geometry_to_blob_holder(geometry_kind::none, pt, buf));
  EXPECT_EQ(buf.size, 0u);
  EXPECT_EQ(buf.data.get(), data);
  EXPECT_FALSE(geometry_to_blob_holder(geometry_kind::polygon, pt, buf));
  geometry_value hollow = poly_value({{{}, 0}});
  EXPECT_FALSE(geometry_to_blob_holder(geometry_kind::polygon, hollow, buf))
      << "a contour without points cannot be written";
}

TEST(GeometryBlob, CutAndLyingBlobsRefused) {
  geometry_value v = poly_value({{kCcw, 0}, {{{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}}, 1}});
  const bytes whole = geometry_to_new_blob(geometry_kind::polygon, v);
  geometry_value pv = geo_point{1, 2};
  const bytes point = geometry_to_new_blob(geometry_kind::point, pv);
  geometry_value lv = vertex_list{{{1, 2}, {3, 4}}};
  const bytes line = geometry_to_new_blob(geometry_kind::line, lv);
  for (const bytes* b : {&whole, &point, &line})
    for (size_t cut = 0; cut < b->size(); ++cut) {
      geometry_kind kind = geometry_kind::none;
      geometry_value out = geo_point{};
      EXPECT_FALSE(geometry_from_blob(b->data(), cut, kind, out)) << "cut at " << cut;
      EXPECT_TRUE(std::holds_alternative<std::monostate>(out));
      EXPECT_EQ(kind, geometry_kind::none);
    }
  // Counts that claim more than the bytes hold: a huge point count, and a
  // contour count far beyond the records present.
  for (bytes lying : {golden{}.u8(2).u32(0xFFFFFFFF).pt(1, 1).b,
                      golden{}.u8(4).u32(0x40000000).ring(0, {{0, 0}}).b,
                      golden{}.u8(4).u32(1).u8(0).u32(3).pt(0, 0).pt(1, 1).b}) {
    geometry_kind kind = geometry_kind::none;
    geometry_value out;
    EXPECT_FALSE(geometry_from_blob(lying.data(), lying.size(), kind, out));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(out));
  }
}

TEST(GeometryBlob, UnknownKindByteReadsNothing) {
  for (uint8_t tag : {0, 5, 0xFF}) {
    const bytes b = golden{}.u8(tag).pt(1, 2).b;
    geometry_kind kind = geometry_kind::line;
    geometry_value out = geo_point{};
    EXPECT_FALSE(geometry_from_blob(b.data(), b.size(), kind, out));
    EXPECT_EQ(kind, geometry_kind::line);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(out));
  }
}

TEST(GeometryBlob, RingOrientationKeptAtNationalGridMagnitudes) {
  // Needles (twice their area 1e-4 to 1e-3 over 5-15 m), thin strips and
  // plain squares near the grid's corners, each given either way round and
  // flagged outer or hole: the stored ring runs counter-clockwise for an
  // outer contour and clockwise for a hole, by the exact area.
  std::mt19937_64 rng(4600000);
  std::uniform_real_distribution<double> place(0, 1000), turn(0, 2 * M_PI), length(5, 15),
      twice_area(1e-4, 1e-3);
  const std::vector<geo_point> shifts = {{1.5e6, 4.6e6}, {2.6e6, 5.2e6}, {1.5e6, 4.0e6}};
  for (int i = 0; i < 300; ++i) {
    const geo_point by = shifts[i % shifts.size()];
    const geo_point o{by.x + place(rng), by.y + place(rng)};
    const double a = turn(rng), d = length(rng), ux = std::cos(a), uy = std::sin(a);
    vertex_list ring;
    switch (i % 3) {
      case 0: {  // needle
        const double h = twice_area(rng) / d;
        ring.points = {o, {o.x + d * ux, o.y + d * uy},
                       {o.x + 0.5 * d * ux - h * uy, o.y + 0.5 * d * uy + h * ux}};
        break;
      }
      case 1: {  // strip 0.1 mm wide
        const double w = 1e-4;
        ring.points = {o, {o.x + d * ux, o.y + d * uy},
                       {o.x + d * ux - w * uy, o.y + d * uy + w * ux}, {o.x - w * uy, o.y + w * ux}};
        break;
      }
      default:  // square
        ring.points = {o, {o.x + d, o.y}, {o.x + d, o.y + d}, {o.x, o.y + d}};
    }
    if (rng() % 2) std::reverse(ring.points.begin(), ring.points.end());
    const int32_t flag = static_cast<int32_t>(rng() % 2);
    geometry_value v = poly_value({{ring.points, flag}});
    const bytes blob = geometry_to_new_blob(geometry_kind::polygon, v);
    geometry_kind kind = geometry_kind::none;
    geometry_value read;
    ASSERT_TRUE(geometry_from_blob(blob.data(), blob.size(), kind, read)) << i;
    const polygon& p = std::get<polygon>(read);
    ASSERT_EQ(p.count(), 1) << i;
    const std::optional<int> sign = platform::test::exact_orientation(p.contour[0]);
    ASSERT_TRUE(sign.has_value()) << i;
    EXPECT_EQ(*sign, flag ? -1 : 1) << "ring " << i << " kind " << i % 3 << " flag " << flag;
  }
}

}  // namespace
}  // namespace velmo
