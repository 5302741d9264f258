#include "terrain3d/terrain_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace terrain3d {
namespace {

struct ParseCase {
  const char* name;
  std::string text;
  bool tri;        // ".tri" (else ".pts")
  bool ok;
  size_t points;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, KeepsWholeGroupsAndChecksTheCount) {
  const ParseCase& c = GetParam();
  std::vector<terrain_point> out = {{1, 2, 3, 0}};  // something left from before
  bool ok = c.tri ? parse_tri_text(c.text, out) : parse_pts_text(c.text, out);
  EXPECT_EQ(ok, c.ok);
  EXPECT_EQ(out.size(), c.points);
  if (!ok) {
    EXPECT_TRUE(out.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseTable,
    ::testing::Values(
        ParseCase{"tri_9_numbers_no_final_newline", "0 0 100\n10 0 105\n10 10 110", true, true, 3},
        ParseCase{"tri_12_numbers_4_vertices", "0 0 1 1 0 1 1 1 1 0 1 1\n", true, false, 0},
        ParseCase{"tri_word_at_position_5", "0 0 1 1 abc 0 1 1 1\n", true, false, 0},
        ParseCase{"tri_stops_at_text_after_a_triangle", "1 2 3 4 5 6 7 8 9 end 1 2 3", true, true, 3},
        ParseCase{"tri_number_running_into_text", "1 2 3 4 5 6 7 8 9x 1 2 3", true, true, 3},
        ParseCase{"tri_float_overflow_stops", "1 2 3 4 5 6 7 8 1e39", true, false, 0},
        ParseCase{"tri_nan_is_not_a_number", "1 2 3 4 5 6 7 8 nan", true, false, 0},
        ParseCase{"tri_empty", "", true, false, 0},
        ParseCase{"tri_blanks_only", " \t\r\n ", true, false, 0},
        ParseCase{"tri_two_triangles_tabs_and_crlf",
                  "1600000\t4800000\t100\r\n1600010 4800000 105 1600010 4800010 110\r\n"
                  "1600000 4800000 100 1600010 4800010 110 1600000 4800010 105",
                  true, true, 6},
        ParseCase{"pts_odd_count_drops_the_last", "0 0 10 0 10 10 0", false, true, 3},
        ParseCase{"pts_one_number", "5", false, false, 0},
        ParseCase{"pts_empty", "", false, false, 0},
        ParseCase{"pts_nul_byte_stops", std::string("1 2 3 4\0 5 6", 12), false, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Files, NumbersReadInTheClassicForm) {
  std::vector<terrain_point> pts;
  ASSERT_TRUE(parse_pts_text("+1.5e3 -2.25\n.5 7.", pts));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0], (terrain_point{1500.0f, -2.25f, 0.0f, 0}));
  EXPECT_EQ(pts[1], (terrain_point{0.5f, 7.0f, 0.0f, 0}));

  std::vector<terrain_point> tri;
  ASSERT_TRUE(parse_tri_text("1600000.5 4800000.5 100.25 1600010 4800000 105 1600010 4800010 110", tri));
  EXPECT_EQ(tri[0], (terrain_point{1600000.5f, 4800000.5f, 100.25f, 0}));
}

TEST(Files, TextAboveTheLimitIsRefusedWhole) {
  std::string big(kMaxPtsBytes + 1, ' ');
  big.replace(0, 8, "1 2 3 4 ");
  std::vector<terrain_point> pts;
  EXPECT_FALSE(parse_pts_text(big, pts));
  EXPECT_TRUE(pts.empty());
  big.pop_back();
  EXPECT_TRUE(parse_pts_text(big, pts));
  EXPECT_EQ(pts.size(), 2u);
}

TEST(Files, ReadersOpenByWidePath) {
  platform::temp_dir dir;
  const std::string tri = dir.file("terrain.tri");
  ASSERT_TRUE(platform::write_file_atomic(tri, "0 0 100 10 0 105 10 10 110"));
  std::vector<terrain_point> model;
  EXPECT_TRUE(read_tri_file(velmo::to_wide(tri), model));
  EXPECT_EQ(model.size(), 3u);

  // Missing, a folder, an empty file: nothing read.
  EXPECT_FALSE(read_tri_file(velmo::to_wide(dir.file("missing.tri")), model));
  EXPECT_TRUE(model.empty());
  EXPECT_FALSE(read_pts_file(velmo::to_wide(dir.path()), model));
  const std::string empty = dir.file("particella.pts");
  ASSERT_TRUE(platform::write_file_atomic(empty, ""));
  EXPECT_FALSE(read_pts_file(velmo::to_wide(empty), model));

  // A name the narrow code page cannot hold is missing, not a "?" look-alike.
  ASSERT_TRUE(platform::write_file_atomic(dir.file("a?.tri"), "0 0 1 1 0 1 1 1 1"));
  EXPECT_FALSE(read_tri_file(velmo::to_wide(dir.path()) + u"/a\u4E00.tri", model));
  EXPECT_TRUE(model.empty());
}

TEST(Files, FileAboveTheLimitIsRefused) {
  platform::temp_dir dir;
  const std::string pts = dir.file("huge.pts");
  std::string body(kMaxPtsBytes + 10, ' ');
  body.replace(0, 12, "0 0 10 0 5 5");
  ASSERT_TRUE(platform::write_file_atomic(pts, body));
  std::vector<terrain_point> parcel;
  EXPECT_FALSE(read_pts_file(velmo::to_wide(pts), parcel));
  EXPECT_TRUE(parcel.empty());
}

}  // namespace
}  // namespace terrain3d
