// The datum grid and the projection against PROJ's cs2cs (Debian proj-bin,
// installed by scripts/setup), run as a child process.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fieldviewer/datum_grid.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/numtext.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"

namespace velmo::fieldviewer {
namespace {

constexpr double kDeg = kPi / 180;
// EPSG:1660, Monte Mario to WGS 84: position-vector Helmert parameters.
constexpr const char* kRoma40 =
    "+proj=longlat +ellps=intl +towgs84=-104.1,-49.1,-9.9,0.971,-2.917,0.714,-11.68 +no_defs";

std::string find_cs2cs() {
  std::string path = platform::env_get("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string candidate = path.substr(start, end - start) + "/cs2cs";
    if (end > start && platform::file_readable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs cs2cs over "x y 0" input lines; the first two numbers of each output
// line.
std::vector<std::pair<double, double>> run_cs2cs(const std::vector<std::string>& args,
                                                 const std::vector<std::pair<double, double>>& input) {
  const std::string cs2cs = find_cs2cs();
  EXPECT_FALSE(cs2cs.empty()) << "cs2cs not found: scripts/setup installs proj-bin";
  if (cs2cs.empty()) return {};
  platform::temp_dir dir("velmo-proj");
  std::string text;
  for (const auto& [x, y] : input) text += platform::format_fixed(x, 12) + " " + platform::format_fixed(y, 12) + " 0\n";
  const std::string file = dir.file("input.txt");
  EXPECT_TRUE(platform::write_file_atomic(file, text));
  std::vector<std::string> all = {"-f", "%.10f"};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back(file);
  platform::net::child_process child;
  EXPECT_TRUE(child.start(cs2cs, all));
  child.close_stdin();
  std::vector<std::pair<double, double>> out;
  std::string line;
  while (out.size() < input.size() && child.read_line(line, 30000)) {
    size_t used = 0;
    const double a = platform::parse_double(line, &used);
    const double b = platform::parse_double(std::string_view(line).substr(used));
    out.emplace_back(a, b);
  }
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(out.size(), input.size());
  return out;
}

TEST(ProjComparison, EveryNodeShiftIsWithinAFifthOfAnArcSecondOfTheHelmert) {
  const ConvDatumGrid grid;
  std::vector<std::pair<double, double>> nodes;
  std::vector<const ConvDatumGrid::cell*> cells;
  for (int j = 0; j < ConvDatumGrid::kRows; ++j)
    for (int i = 0; i < ConvDatumGrid::kColumns; ++i) {
      const ConvDatumGrid::cell& c = grid.node(i, j);
      if (c.dx == ConvDatumGrid::kNoValue) continue;
      nodes.emplace_back((ConvDatumGrid::kOriginLongitude + i * ConvDatumGrid::kColumnStep) / kDeg,
                         (ConvDatumGrid::kOriginLatitude + j * ConvDatumGrid::kRowStep) / kDeg);
      cells.push_back(&c);
    }
  ASSERT_EQ(nodes.size(), 3370u);
  const auto wgs84 = run_cs2cs({kRoma40, "+to", "+proj=longlat +datum=WGS84 +no_defs"}, nodes);
  ASSERT_EQ(wgs84.size(), nodes.size());
  double worst = 0;
  for (size_t k = 0; k < nodes.size(); ++k) {
    const double dlon = (wgs84[k].first - nodes[k].first) * 3600;
    const double dlat = (wgs84[k].second - nodes[k].second) * 3600;
    worst = std::max({worst, std::fabs(dlon - cells[k]->dx / kRadiansPerArcSecond),
                      std::fabs(dlat - cells[k]->dy / kRadiansPerArcSecond)});
  }
  EXPECT_LE(worst, 0.2);
  // The grid is the Helmert plus a correction, not the Helmert itself.
  EXPECT_GT(worst, 0.01);
}

TEST(ProjComparison, ProjectionMatchesTransverseMercatorToMillimetres) {
  struct {
    double lon, lat;
    int32_t zone;
    const char* tmerc;
  } cases[] = {
      {12.5, 41.9, kZoneEast, "+proj=tmerc +ellps=intl +lon_0=15 +k=0.9996 +x_0=2520000 +y_0=0 +no_defs"},
      {9.2, 45.5, kZoneWest, "+proj=tmerc +ellps=intl +lon_0=9 +k=0.9996 +x_0=1500000 +y_0=0 +no_defs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmerc);
    const auto proj = run_cs2cs({"+proj=longlat +ellps=intl +no_defs", "+to", c.tmerc}, {{c.lon, c.lat}});
    ASSERT_EQ(proj.size(), 1u);
    const grid_coordinates g = project_national_grid(0, {c.lon * kDeg, c.lat * kDeg});
    EXPECT_NEAR(g.east, proj[0].first, 0.005);
    EXPECT_NEAR(g.north, proj[0].second, 0.005);
    // Zone code 0 chose the zone by longitude; the explicit code agrees.
    const grid_coordinates forced = project_national_grid(c.zone, {c.lon * kDeg, c.lat * kDeg});
    EXPECT_EQ(forced.east, g.east);
  }
}

}  // namespace
}  // namespace velmo::fieldviewer
