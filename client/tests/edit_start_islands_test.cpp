// The editing start keeps the island the technician chose: island clicked
// on the map over the whole sheet, "Edit particelle" on the main toolbar;
// the edit layers then hold every parcel of the island (the listed ones in
// tolmpart, the others set aside in tolmpart_ext) and every soil piece and
// plant group of the listed ones, as the server holds them.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "client/tests/edit_road_fixture.h"
#include "client/tests/soil_clicks.h"
#include "client/views/view_resources.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

struct island_case {
  int32_t island, year, list;
};
void PrintTo(const island_case& c, std::ostream* os) {
  *os << "island " << c.island << " of " << c.year << ", list " << c.list;
}

class EditStartIslands : public testing::edit_road_test,
                         public ::testing::WithParamInterface<island_case> {
 protected:
  std::pair<int32_t, int32_t> campaign() const override {
    return {GetParam().year, GetParam().list};
  }
  // The ids of a layer's column, as the server's texts are joined.
  std::string ids_of(const char* layer, const char* field) {
    std::set<int32_t> ids;
    map_layer* l = doc->map.find_layer(layer);
    for (l->first(); !l->eof(); l->next()) ids.insert(l->get_long(field));
    std::string out;
    for (int32_t id : ids) out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
  }
  std::string count_of(const char* layer, const char* field, const std::string& parcels) {
    int n = 0;
    map_layer* l = doc->map.find_layer(layer);
    const std::string spaced = " " + parcels + " ";
    for (l->first(); !l->eof(); l->next())
      n += spaced.find(" " + std::to_string(l->get_long(field)) + " ") != std::string::npos;
    return std::to_string(n);
  }
};

TEST_P(EditStartIslands, EveryParcelSoilAndPlantOfTheIslandReachesTheEditLayers) {
  const int32_t island = GetParam().island;
  if (!frame->IsWindowVisible()) frame->ShowWindow(true);
  testing::soil_clicks clicks(*doc, *view);
  const std::string id = std::to_string(island);
  // The island's parcels: those whose boxes its box holds.
  const std::string in_island =
      "SELECT p.id_particella FROM particelle p, isole i WHERE i.id_ilo = " + id +
      " AND p.minx >= i.minx - 0.01 AND p.maxx <= i.maxx + 0.01 AND p.miny >= i.miny - 0.01 "
      "AND p.maxy <= i.maxy + 0.01";
  const std::string all = server_value(in_island + " ORDER BY 1");
  const std::string listed =
      server_value(in_island +
                   " AND p.id_particella IN (SELECT id_particella FROM lavorazione_particelle "
                   "WHERE id_lav = " +
                   std::to_string(GetParam().list) + ") ORDER BY 1");
  ASSERT_FALSE(listed.empty()) << all;
  const std::string list = "(" + replace_all(listed, " ", ",") + ")";

  // The whole sheet on the view, the island clicked, "Edit particelle".
  doc->map.zoom_to_layer("ilo_azienda");
  doc->map.invalidate();
  ASSERT_TRUE(clicks.click_island(*frame, island));
  ASSERT_TRUE(click_main(ID_EDIT_PARTICELLE));
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  ASSERT_NE(doc->edit_lock_id, 0);

  EXPECT_EQ(ids_of("tolmpart", "id_particella"), listed) << "of " << all;
  const std::string kept = " " + ids_of("tolmpart", "id_particella") + " " +
                           ids_of("tolmpart_ext", "id_particella") + " ";
  for (const std::string& p : split(all, " "))
    EXPECT_NE(kept.find(" " + p + " "), std::string::npos) << "parcel " << p;
  EXPECT_EQ(count_of("tolmsuolo", "id_particella", listed),
            server_value("SELECT count(*) FROM suolo WHERE id_particella IN " + list));
  EXPECT_EQ(count_of("tolmpiante", "id_particella", listed),
            server_value("SELECT count(*) FROM piante WHERE id_particella IN " + list));
}

// Islands of three and four parcels, the listed one at the west end (the
// first four) and in the middle.
INSTANTIATE_TEST_SUITE_P(Demo, EditStartIslands,
                         ::testing::Values(island_case{1032, 2025, 11}, island_case{1008, 2025, 11},
                                           island_case{1044, 2025, 11}, island_case{1041, 2026, 13},
                                           island_case{1005, 2026, 13}));

}  // namespace
}  // namespace velmo
