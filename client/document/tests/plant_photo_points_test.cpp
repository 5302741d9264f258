// Trees entered one by one and merged, the plantation grid, and photo
// shooting points sent to `gisserver demo` and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/document/tests/phase_fixture.h"
#include "client/entities/entita_rilievi.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::editing_phase;

class PlantPhotoPoints : public editing_phase {
 protected:
  std::vector<geo_point> points_of(int32_t id) {
    map_layer* l = doc.map.find_layer("tolmpiante");
    if (!l->seek(id)) return {};
    const auto* v = std::get_if<vertex_list>(l->current_geometry());
    return v ? v->points : std::vector<geo_point>{};
  }
  std::vector<int32_t> picked_plants() {
    std::vector<int32_t> out;
    map_layer* p = doc.map.find_layer("tolmpiante_picked");
    for (p->first(); !p->eof(); p->next()) out.push_back(p->current_id());
    return out;
  }
};

TEST_F(PlantPhotoPoints, SingleTreesBecomeOneSelectedGroup) {
  const double x = 2479010, y = 4639610;
  struct Case {
    const char* what;
    bool drop_second;  // the second point's record goes before the merge
    std::vector<geo_point> group;
  } cases[] = {
      {"three points", false, {{x, y}, {x + 5, y}, {x + 10, y + 5}}},
      {"a point no longer there is left out", true, {{x, y}, {x + 10, y + 5}}},
  };
  for (const Case& c : cases) {
    doc.map.find_layer("tolmpiante")->clear();
    doc.map.find_layer("tolmpiante_picked")->clear();
    doc.pending_action = 1;
    const int32_t before = doc.link.mode();
    doc.link.set_mode(1, 0);
    for (const geo_point& p : {geo_point{x, y}, geo_point{x + 5, y}, geo_point{x + 10, y + 5}})
      doc.AddPiantaAtPoint(p.x, p.y);
    ASSERT_EQ(doc.pending_tree_points.size(), 3u) << c.what;
    EXPECT_EQ(count("tolmpiante"), 3) << c.what;
    if (c.drop_second) doc.map.find_layer("tolmpiante")->remove_ids(doc.pending_tree_points[1]);
    doc.MergePianteGroups();
    EXPECT_EQ(count("tolmpiante"), 1) << c.what << ": the one-point records are gone";
    const std::vector<int32_t> picked = picked_plants();
    ASSERT_EQ(picked.size(), 1u) << c.what;
    const std::vector<geo_point> got = points_of(picked[0]);
    ASSERT_EQ(got.size(), c.group.size()) << c.what;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].x, c.group[k].x) << c.what << " " << k;
      EXPECT_EQ(got[k].y, c.group[k].y) << c.what << " " << k;
    }
    EXPECT_TRUE(doc.pending_tree_points.empty());
    EXPECT_EQ(doc.pending_action, 0);
    EXPECT_EQ(doc.link.mode(), before) << "the point input ended";
  }
  // With a group selected a click only clears the selection.
  doc.pending_action = 1;
  doc.AddPiantaAtPoint(x + 50, y + 50);
  EXPECT_TRUE(picked_plants().empty());
  EXPECT_EQ(count("tolmpiante"), 1);
  EXPECT_TRUE(doc.pending_tree_points.empty());
  // Another pending action: the merge does nothing.
  doc.pending_action = 2;
  doc.AddPiantaAtPoint(x + 50, y + 50);
  doc.MergePianteGroups();
  EXPECT_EQ(doc.pending_action, 2);
  EXPECT_EQ(doc.pending_tree_points.size(), 1u);
}

TEST_F(PlantPhotoPoints, ThePlantationGridIsOneSelectedGroup) {
  doc.plant_grid.origin_x = 2479010;
  doc.plant_grid.origin_y = 4639610;
  doc.plant_grid.count_x = 3;
  doc.plant_grid.count_y = 2;
  doc.plant_grid.step_x = doc.plant_grid.step_y = 5;
  point_grid_rotated(doc.plant_grid);
  doc.AddPianteGrid();
  const std::vector<int32_t> picked = picked_plants();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(points_of(picked[0]).size(), 6u);
}

TEST_F(PlantPhotoPoints, ShootingPointsGoToTheServerAndComeBackSelected) {
  entitaScatto& shots = make<entitaScatto>();
  doc.photo_point_entity = &shots;
  const double x = 2479020.5, y = 4639630.25;
  std::string point(1, '\x01');
  point += std::string(reinterpret_cast<const char*>(&x), 8);
  point += std::string(reinterpret_cast<const char*>(&y), 8);
  auto text = [](const std::string& t) { return "\x01" + ::velmo::testing::counted(t); };
  const std::string tail = "\x01" + ::velmo::testing::le32(275) + text("demo") + "\x01" +
                           ::velmo::testing::le32(17) + point;
  struct Case {
    const char* what;
    const char* technician;
    const char* date;
    std::string params;
  } cases[] = {
      {"no field check", "", "", std::string(2, '\0') + tail},
      {"a technician without date", "T07", "", std::string(2, '\0') + tail},
      {"a field check", "T07", "20260301", text("20260301") + text("T07") + tail},
  };
  for (const Case& c : cases) {
    doc.technician_code = c.technician;
    doc.field_check_date = c.date;
    doc.map.find_layer("tv2_scatti_picked")->clear();
    doc.InsertScatto(275, x, y);
    const auto log = g.requests();
    ASSERT_GE(log.size(), 2u) << c.what;
    EXPECT_EQ(log[0].service, "inserisci_scatto") << c.what;
    EXPECT_EQ(log[0].kind, 2) << c.what;
    EXPECT_EQ(log[0].params, c.params) << c.what;
    EXPECT_EQ(log[1].service, "get_scatti") << c.what << ": the points are loaded again";
    map_layer* picked = doc.map.find_layer("tv2_scatti_picked");
    ASSERT_EQ(picked->count(), 1) << c.what;
    map_layer* all = doc.map.find_layer("tv2_scatti");
    all->first();
    picked->first();
    EXPECT_EQ(picked->current_id(), all->current_id()) << c.what << ": the first one";
  }
  EXPECT_TRUE(shown.empty());
  // The new points are the server's: three more at (x, y), 275 degrees.
  map_layer* all = doc.map.find_layer("tv2_scatti");
  int at_point = 0;
  for (all->first(); !all->eof(); all->next()) {
    const auto* p = std::get_if<geo_point>(all->current_geometry());
    if (p && p->x == x && p->y == y && all->get_long("rotation") == 275) ++at_point;
  }
  EXPECT_EQ(at_point, 3);
}

}  // namespace
}  // namespace velmo
