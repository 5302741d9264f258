#include "core/record_filter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/hashes.h"
#include "core/recordset.h"

namespace velmo {
namespace {

polygon rect(double x, double y, double w, double h) {
  polygon p;
  p.add_contour(vertex_list{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}, 0);
  return p;
}
polygon square(double x, double y, double s) { return rect(x, y, s, s); }

filter_operand operand(int32_t type, int32_t i = 0, double d = 0, const char* t = "") {
  filter_operand o;
  o.type = type;
  o.integer = i;
  o.dbl = d;
  o.text = t;
  return o;
}

// Five parcels:
//  id COD_VARIETA TIPO_ISOLA N     D     area  modified
//  1  null        DIS        1     2.5   100   no
//  2  V12         dis        2     2.0   25    yes
//  3  null        07         3     -1    64    no  (plus a hole: two contours)
//  4  ""(null)    7          -5    nan   49    yes
//  5  V12 X       ab         null  null  51    no
class FilterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    struct Row {
      const char* cod;
      const char* tipo;
      bool has_n;
      int32_t n;
      bool has_d;
      double d;
      double side;
      bool modified;
    } rows[] = {
        {nullptr, "DIS", true, 1, true, 2.5, 10, false},
        {"V12", "dis", true, 2, true, 2.0, 5, true},
        {nullptr, "07", true, 3, true, -1, 8, false},
        {"", "7", true, -5, true, std::nan(""), 7, true},
        {"V12 X", "ab", false, 0, false, 0, 0, false},
    };
    int32_t id = 0;
    for (const auto& r : rows) {
      ++id;
      polygon p = square(id * 100.0, 0, r.side);
      if (id == 3) p.add_contour(vertex_list{{{301, 1}, {302, 1}, {302, 2}}}, 1);
      if (id == 5) p = rect(500, 0, 51, 1);
      rs.insert_geometry(id, std::move(p));
      record& rec = *rs.current_record();
      if (r.cod) rec.set_text("COD_VARIETA", r.cod);
      rec.set_text("TIPO_ISOLA", r.tipo);
      if (r.has_n) rec.set_long("N", r.n);
      if (r.has_d) rec.set_double("D", r.d);
      rec.set_bin_at(4, "\x01\x02", 2);
      rec.set_modified(r.modified);
    }
  }

  std::vector<int32_t> passing(const record_filter& f, recordset& set) {
    std::vector<int32_t> out;
    for (set.first(); !set.eof(); set.next())
      if (!f.rejects(*set.current_record(), set.current_geometry(), set.kind())) out.push_back(set.current_id());
    return out;
  }
  std::vector<int32_t> passing(const std::string& text) { return passing(*record_filter::compile(text), rs); }

  recordset rs{geometry_kind::polygon, "parcels",
               "COD_VARIETA STRING(10),TIPO_ISOLA STRING(5),N LONG,D DOUBLE,B BIN"};
};

using ids = std::vector<int32_t>;

TEST_F(FilterFixture, TermsOverFiveRecords) {
  struct Case {
    const char* text;
    ids pass;
  } cases[] = {
      {"cod_varieta is null", {1, 3, 4}},
      {"cod_varieta IS NOT NULL", {1, 3, 4}},  // IS ignores the right operand
      {"cod_varieta = ''", {1, 3, 4}},         // a null text reads as empty
      {"cod_varieta = null", {1, 3, 4}},       // none compares as the empty text
      {"cod_varieta = 'V12 X'", {5}},          // a quoted literal with a blank
      {"cod_varieta like 'V1%'", {2, 5}},
      {"cod_varieta like '%X'", {5}},
      {"cod_varieta lu '%x%'", {5}},
      {"tipo_isola like '%is%'", {2}},
      {":modified = 1", {2, 4}},
      {":MODIFIED = 1", {2, 4}},
      {":modified = 0", {1, 3, 5}},
      {":other = 1", {1, 2, 3, 4, 5}},  // unknown pseudo-field: type none
      {"geometry:area > 50", {1, 3, 5}},
      {"geometry:area <= 25", {2}},
      {"geometry:num_contours = 2", {3}},
      {"geometry:num_isles = 1", {1, 2, 3, 4, 5}},
      {"geometry:perimeter >= 40", {1, 5}},  // holes count: 3 has 32 + 3.4
      {"geometry:volume > 1", {1, 2, 3, 4, 5}},  // unknown measure holds
      {"D = '2.5'", {1}},                  // text constant read as a double
      {"N = '2.5'", {2}},                  // ... as an integer: 2
      {"N > 1.9", {2, 3}},                 // double truncated to 1
      {"N < 0", {4}},
      {"N >= 2 & D < 3", {2, 3}},
      {"D > 0", {1, 2, 4}},                // NaN holds for ordered codes
      {"D = 0", {5}},                      // NaN equals nothing; null reads 0.0
      {"D != 2", {1, 3, 4, 5}},
      {"TIPO_ISOLA = 7", {4}},             // text compare: "07" is not "7"
      {"TIPO_ISOLA = \"DIS\"", {1}},
      {"TIPO_ISOLA =U \"dis\"", {1, 2}},
      {"TIPO_ISOLA !=U 'DIS'", {3, 4, 5}},
      {"TIPO_ISOLA != 'DIS'", {2, 3, 4, 5}},
      {"TIPO_ISOLA > 'DIS'", {2, 5}},      // lower case bytes sort after upper
      {"TIPO_ISOLA < 'a'", {1, 3, 4}},
      {"TIPO_ISOLA > 'a'", {2, 5}},        // "ab" > "a": the longer is greater
      {"TIPO_ISOLA <= 'ab'", {1, 3, 4, 5}},
      {"TIPO_ISOLA < 'b'", {1, 3, 4, 5}},  // "ab" < "b": the first byte decides
      {"B = 1", {1, 2, 3, 4, 5}},          // binary: type none holds for 1 to 6
      {"B < 'x'", {1, 2, 3, 4, 5}},
      {"B != 'x'", {1, 2, 3, 4, 5}},
      {"B like '%x%'", {}},                // ... but the text tests see an empty text
      {"B like '%x'", {}},
      {"B like 'x%'", {}},
      {"B like 7", {}},                    // a number pattern as its text
      {"B like '%%'", {1, 2, 3, 4, 5}},    // an empty pattern fits every text
      {":other like 'x%'", {}},
      {"geometry:volume lu '%1%'", {}},
      {"N ! 3", {1, 2, 3, 4, 5}},
      {"N ?? 3", {1, 2, 3, 4, 5}},
      {"", {1, 2, 3, 4, 5}},
      {"TIPO_ISOLA|N = 'DIS1'", {1}},     // no such column: a field expression
      {"TIPO_ISOLA|N = DIS", {}},          // DIS names no column: the empty text
      {"N = TIPO_ISOLA", {5}},             // two fields; "ab" reads as 0, null N as 0
      {"TIPO_ISOLA = N", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(passing(c.text), c.pass) << c.text;
}

TEST_F(FilterFixture, PointLayerMeasuresAreZero) {
  recordset pts(geometry_kind::point, "pts", "N LONG");
  pts.insert_geometry(0, geo_point{1, 1});
  auto f = record_filter::compile("geometry:area > 50");
  EXPECT_EQ(passing(*f, pts), ids{});
  EXPECT_EQ(passing(*record_filter::compile("geometry:area = 0"), pts), ids{1});
  // A record without geometry: every measure is 0.
  EXPECT_FALSE(f->rejects(*rs.record_at(0), nullptr, geometry_kind::polygon) == false);
}

TEST_F(FilterFixture, ColumnCacheFollowsTheLastFilter) {
  auto f1 = record_filter::compile("N = 2");
  auto f2 = record_filter::compile("TIPO_ISOLA = 'ab' & N is null");
  record_schema& s = *rs.schema();
  EXPECT_EQ(passing(*f1, rs), ids{2});
  EXPECT_EQ(s.resolved_filter, elf_hash_string("N = 2"));
  EXPECT_EQ(s.filter_left_columns, (std::vector<int32_t>{2}));
  EXPECT_EQ(passing(*f2, rs), ids{5});
  EXPECT_EQ(s.filter_left_columns, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s.filter_right_columns, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(passing(*f1, rs), ids{2});
  EXPECT_EQ(s.filter_left_columns, (std::vector<int32_t>{2}));
  // A filter whose identity matches a stale cache of another size is
  // resolved again rather than read out of range.
  s.resolved_filter = f2->identity();
  s.filter_left_columns = {7};
  s.filter_right_columns = {};
  EXPECT_EQ(passing(*f2, rs), ids{5});
}

TEST_F(FilterFixture, FiltersWithCollidingHashesNeverShareColumns) {
  // Two one-term filters; the cache is made to claim the second filter's
  // hash while it still holds the first one's columns, as a collision would.
  auto f1 = record_filter::compile("N = 2");
  auto f3 = record_filter::compile("TIPO_ISOLA = 'ab'");
  record_schema& s = *rs.schema();
  const ids expected = passing(*f3, rs);
  EXPECT_EQ(passing(*f1, rs), ids{2});
  s.resolved_filter = f3->identity();
  EXPECT_EQ(passing(*f3, rs), expected);
  EXPECT_EQ(s.filter_left_columns, (std::vector<int32_t>{1}));
}

TEST(RecordFilter, OperandConversions) {
  struct Case {
    filter_operand left, right;
    int32_t type, integer;
    double dbl;
    const char* text;
  } cases[] = {
      {operand(operand_integer), operand(operand_double, 0, -2.7), operand_integer, -2, 0, ""},
      {operand(operand_integer), operand(operand_text, 0, 0, "12abc"), operand_integer, 12, 0, ""},
      {operand(operand_integer), operand(operand_text, 0, 0, "x"), operand_integer, 0, 0, ""},
      {operand(operand_double), operand(operand_integer, 3), operand_double, 3, 3, ""},
      {operand(operand_double), operand(operand_text, 0, 0, " 2.5e1"), operand_double, 0, 25, ""},
      {operand(operand_text), operand(operand_double, 0, 1234.5678), operand_text, 0, 1234.5678, "1234.57"},
      {operand(operand_text), operand(operand_integer, -7), operand_text, -7, 0, "-7"},
      {operand(operand_none), operand(operand_integer, 4), operand_integer, 4, 0, ""},
  };
  for (auto& c : cases) {
    record_filter::convert_operand(c.left, c.right);
    EXPECT_EQ(c.right.type, c.type);
    if (c.type == operand_integer) {
      EXPECT_EQ(c.right.integer, c.integer);
    }
    if (c.type == operand_double) {
      EXPECT_DOUBLE_EQ(c.right.dbl, c.dbl);
    }
    if (c.type == operand_text) {
      EXPECT_EQ(c.right.text, c.text);
    }
  }
}

}  // namespace
}  // namespace velmo
