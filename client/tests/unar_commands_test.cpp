// Menu 231 of the soil tab on hand-made layers: the tree-unit list opened
// for one soil polygon or one parcel, and the soil split on the band 3 m
// outside the selected polygon.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/editing/unar_commands.h"
#include "client/tests/soil_edit_fixture.h"

namespace velmo {
namespace {

using testing::box_polygon;
using testing::kE0;
using testing::kN0;

class UnarCommands : public testing::soil_document {
 protected:
  void SetUp() override {
    doc.show_unars = [this](int32_t parcel, int32_t soil) {
      opened.emplace_back(parcel, soil);
      return true;
    };
    parcel_a =
        put("tolmpart", box_polygon(kE0, kN0, kE0 + 40, kN0 + 40), {{"id_particella", 1001}});
    parcel_b =
        put("tolmpart", box_polygon(kE0 + 40, kN0, kE0 + 80, kN0 + 40), {{"id_particella", 1005}});
    chosen = put("tolmsuolo", box_polygon(kE0, kN0, kE0 + 20, kN0 + 40),
                 {{"id_particella", 1001}, {"prog_poligono", 1}, {"cod_varieta", 301}});
  }
  void pick(const char* selection, int32_t id) {
    doc.map.find_layer(selection)->pick_set()->add(id);
  }
  // prog_poligono -> the areas of its pieces in tolmsuolo, in id order.
  std::map<int32_t, std::vector<double>> pieces() {
    std::map<int32_t, std::vector<double>> out;
    map_layer* l = doc.map.find_layer("tolmsuolo");
    for (l->first(); !l->eof(); l->next())
      out[l->get_long("prog_poligono")].push_back(
          double(int64_t(l->area(l->current_id()) * 1000 + 0.5)) / 1000);
    return out;
  }

 public:
  std::vector<std::pair<int32_t, int32_t>> opened;
  int32_t parcel_a = 0, parcel_b = 0, chosen = 0, chosen_other = 0;
};

TEST_F(UnarCommands, TheListOpensForExactlyOneSelectedPolygonOrParcel) {
  const int32_t other = put("tolmsuolo", box_polygon(kE0 + 50, kN0, kE0 + 60, kN0 + 10),
                            {{"id_particella", 1005}, {"prog_poligono", 4}});
  using opening = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* what;
    void (*command)(CTolmviewV2Doc&, platform::ui::Wnd*);
    const char* selection;
    std::vector<int32_t UnarCommands::*> picked;
    opening expected;
    const char* message;  // null: none
  } cases[] = {
      {"one soil polygon",
       &UnarOfSuolo,
       "tolmsuolo_picked",
       {&UnarCommands::chosen},
       opening{{1001, 1}},
       nullptr},
      {"no soil polygon",
       &UnarOfSuolo,
       "tolmsuolo_picked",
       {},
       {},
       "Selezionare uno e un solo pol. suolo"},
      {"two soil polygons",
       &UnarOfSuolo,
       "tolmsuolo_picked",
       {&UnarCommands::chosen, &UnarCommands::chosen_other},
       {},
       "Selezionare uno e un solo pol. suolo"},
      {"one parcel: all its units",
       &UnarOfParticella,
       "tolmpart_picked",
       {&UnarCommands::parcel_b},
       opening{{1005, 0}},
       nullptr},
      {"two parcels",
       &UnarOfParticella,
       "tolmpart_picked",
       {&UnarCommands::parcel_a, &UnarCommands::parcel_b},
       {},
       "Selezionare una e una sola particella"},
      {"no parcel",
       &UnarOfParticella,
       "tolmpart_picked",
       {},
       {},
       "Selezionare una e una sola particella"},
  };
  chosen_other = other;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opened.clear();
    shown.clear();
    doc.map.clear_layers("tolmsuolo_picked;tolmpart_picked");
    for (auto member : c.picked) pick(c.selection, this->*member);
    c.command(doc, nullptr);
    EXPECT_EQ(opened, c.expected);
    if (!c.message) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].caption, "Suolo") << "the soil caption for parcels too";
  }
}

TEST_F(UnarCommands, SoilIsSplitOnTheBandThreeMetresOutsideTheSelectedPolygon) {
  // 2: a neighbour 2 m away, 3: soil 30 m away in the other parcel, 4: soil
  // outside every parcel and the band.
  put("tolmsuolo", box_polygon(kE0 + 22, kN0, kE0 + 40, kN0 + 40),
      {{"id_particella", 1001}, {"prog_poligono", 2}});
  put("tolmsuolo", box_polygon(kE0 + 50, kN0, kE0 + 80, kN0 + 40),
      {{"id_particella", 1005}, {"prog_poligono", 3}});
  put("tolmsuolo", box_polygon(kE0 + 100, kN0, kE0 + 110, kN0 + 10),
      {{"id_particella", 1009}, {"prog_poligono", 4}});
  pick("tolmsuolo_picked", chosen);

  SplitSuoloOnBuffer(doc, nullptr);
  EXPECT_TRUE(shown.empty());
  const auto after = pieces();
  EXPECT_EQ(after.at(1), std::vector<double>{800}) << "the selected polygon stays whole";
  ASSERT_EQ(after.count(2), 1u);
  std::vector<double> neighbour = after.at(2);
  std::sort(neighbour.begin(), neighbour.end());
  EXPECT_EQ(neighbour, (std::vector<double>{40, 680})) << "split at 3 m from the selected one";
  EXPECT_EQ(after.at(3), std::vector<double>{1200}) << "farther away: not split";
  EXPECT_EQ(after.count(4), 0u) << "outside every parcel and the band: gone";
  EXPECT_EQ(doc.map.find_layer("tmp_graf_s1"), nullptr);
  EXPECT_EQ(doc.map.find_layer("tmp_graf_s2"), nullptr);

  // Not exactly one polygon selected: the message, no split.
  doc.map.clear_layers("tolmsuolo_picked");
  const auto before = pieces();
  SplitSuoloOnBuffer(doc, nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Selezionare uno e un solo pol. suolo");
  EXPECT_EQ(shown[0].caption, "Suolo");
  EXPECT_EQ(pieces(), before);
}

}  // namespace
}  // namespace velmo
