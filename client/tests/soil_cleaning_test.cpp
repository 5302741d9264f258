// The soil tab's geometry cleaning on hand-made soil and parcels: the area
// limit per parcel, the per-parcel merge of small polygons and the ids it
// keeps or replaces, the whole command's holes, code-less soil, division
// and clean-up, and the three parcel tools that are not active.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/editing/soil_cleaning.h"
#include "client/tests/soil_edit_fixture.h"

namespace velmo {
namespace {

using testing::box_polygon;
using testing::kE0;
using testing::kN0;

TEST(SoilCleaningLimit, FivePercentOfTheParcelWithin25And100PlusOne) {
  struct Case {
    double area;
    int32_t limit;
  } cases[] = {{400, 26},   {509.9, 26},  {520, 27}, {1000, 51}, {1999.9, 100},
               {2000, 101}, {50000, 101}, {0, 26},   {10, 26}};
  for (const Case& c : cases) EXPECT_EQ(CleanAreaLimit(c.area), c.limit) << c.area;
}

class SoilCleaning : public testing::soil_document {};

TEST_F(SoilCleaning, APolygonBelowItsParcelsLimitMerges) {
  // One parcel of width w and height h at the corner; its soil a strip of
  // height s along the south side and the rest above it.
  struct Case {
    const char* what;
    double w, h, s;
    bool merged;
  } cases[] = {
      {"400 m²: 25 m² is below 26", 20, 20, 1.25, true},
      {"400 m²: 26 m² is not", 20, 20, 1.3, false},
      {"1000 m²: 50 m² is below 51", 40, 25, 1.25, true},
      {"1000 m²: 52 m² is not", 40, 25, 1.3, false},
      {"509.9 m² counts as 25: 26.5 m² stays", 10, 50.99, 2.65, false},
      {"509.9 m²: 25 m² merges", 10, 50.99, 2.5, true},
      {"2500 m² is capped at 101: 100 m² merges", 50, 50, 2, true},
      {"2500 m²: 102 m² stays", 50, 50, 2.04, false},
  };
  for (const Case& c : cases) {
    doc.map.clear_layers("tolmsuolo;tolmpart");
    put("tolmpart", box_polygon(kE0, kN0, kE0 + c.w, kN0 + c.h), {{"id_particella", 1001}});
    const int32_t strip = put("tolmsuolo", box_polygon(kE0, kN0, kE0 + c.w, kN0 + c.s),
                              {{"id_particella", 1001}, {"cod_varieta", 201}});
    const int32_t rest = put("tolmsuolo", box_polygon(kE0, kN0 + c.s, kE0 + c.w, kN0 + c.h),
                             {{"id_particella", 1001}, {"cod_varieta", 301}});
    ComposeSuoloByParticella(doc.map);
    const std::vector<int32_t> after = ids("tolmsuolo");
    if (c.merged) {
      ASSERT_EQ(after.size(), 1u) << c.what;
      EXPECT_GT(after[0], rest) << c.what << ": the parcel's soil is new records";
    } else {
      EXPECT_EQ(after, (std::vector<int32_t>{strip, rest})) << c.what;
    }
    EXPECT_NEAR(area("tolmsuolo"), c.w * c.h, 1e-6) << c.what;
  }
}

TEST_F(SoilCleaning, OneMergeRenewsEveryRecordOfItsParcelAndNoneOfTheOthers) {
  // Parcel 1001 (1600 m², limit 81) with a 40 m² strip, 1005 beside it with
  // two halves, 1009 without soil.
  put("tolmpart", box_polygon(kE0, kN0, kE0 + 40, kN0 + 40), {{"id_particella", 1001}});
  put("tolmpart", box_polygon(kE0 + 40, kN0, kE0 + 80, kN0 + 40), {{"id_particella", 1005}});
  put("tolmpart", box_polygon(kE0 + 80, kN0, kE0 + 120, kN0 + 40), {{"id_particella", 1009}});
  const int32_t a1 = put("tolmsuolo", box_polygon(kE0, kN0, kE0 + 40, kN0 + 1),
                         {{"id_particella", 1001}, {"cod_varieta", 201}});
  const int32_t a2 = put("tolmsuolo", box_polygon(kE0, kN0 + 1, kE0 + 20, kN0 + 40),
                         {{"id_particella", 1001}, {"cod_varieta", 201}});
  const int32_t a3 = put("tolmsuolo", box_polygon(kE0 + 20, kN0 + 1, kE0 + 40, kN0 + 40),
                         {{"id_particella", 1001}, {"cod_varieta", 301}});
  const int32_t b1 = put("tolmsuolo", box_polygon(kE0 + 40, kN0, kE0 + 60, kN0 + 40),
                         {{"id_particella", 1005}, {"cod_varieta", 201}});
  const int32_t b2 = put("tolmsuolo", box_polygon(kE0 + 60, kN0, kE0 + 80, kN0 + 40),
                         {{"id_particella", 1005}, {"cod_varieta", 301}});
  doc.map.find_layer("tolmsuolo_picked")->pick_set()->add(b1);

  ComposeSuoloByParticella(doc.map);

  auto by_parcel = ids_by_parcel("tolmsuolo");
  EXPECT_EQ(by_parcel[1005], (std::vector<int32_t>{b1, b2}));
  ASSERT_EQ(by_parcel[1001].size(), 2u) << "the strip merged into a neighbour";
  for (int32_t id : by_parcel[1001]) {
    EXPECT_GT(id, b2) << "every record of the parcel is new";
    EXPECT_NE(id, a1);
    EXPECT_NE(id, a2);
    EXPECT_NE(id, a3);
  }
  EXPECT_EQ(by_parcel.count(1009), 0u);
  EXPECT_EQ(area_by_parcel("tolmsuolo"), (std::map<int32_t, double>{{1001, 1600}, {1005, 1600}}));
  EXPECT_EQ(count("tolmsuolo_picked"), 0);
  EXPECT_EQ(doc.map.find_layer("tolmsuolo_part"), nullptr);
}

TEST_F(SoilCleaning, TheCommandFillsSmallHolesAndMergesOrDropsSoilWithoutCode) {
  const double e = kE0, n = kN0;
  // 1001: soil around an uncovered 5 x 10 piece (50 m²): filled.
  put("tolmpart", box_polygon(e, n, e + 40, n + 40), {{"id_particella", 1001}});
  polygon a = box_polygon(e, n, e + 40, n + 40);
  a.add_contour(
      vertex_list{{{e + 10, n + 10}, {e + 10, n + 20}, {e + 15, n + 20}, {e + 15, n + 10}}}, 1);
  put("tolmsuolo", a, {{"id_particella", 1001}, {"cod_varieta", 301}});
  // 1005: the same around 5 x 10.1 (50.5 m²): stays uncovered.
  put("tolmpart", box_polygon(e + 40, n, e + 80, n + 40), {{"id_particella", 1005}});
  polygon b = box_polygon(e + 40, n, e + 80, n + 40);
  b.add_contour(
      vertex_list{{{e + 50, n + 10}, {e + 50, n + 20.1}, {e + 55, n + 20.1}, {e + 55, n + 10}}}, 1);
  put("tolmsuolo", b, {{"id_particella", 1005}, {"cod_varieta", 301}});
  // 1009: 36 m² without soil, a hole touching no soil: deleted again.
  put("tolmpart", box_polygon(e + 200, n, e + 206, n + 6), {{"id_particella", 1009}});
  // 1013: a west part with code and an east part without: merged into it.
  put("tolmpart", box_polygon(e + 100, n, e + 140, n + 40), {{"id_particella", 1013}});
  put("tolmsuolo", box_polygon(e + 100, n, e + 130, n + 40),
      {{"id_particella", 1013}, {"cod_varieta", 201}});
  put("tolmsuolo", box_polygon(e + 130, n, e + 140, n + 40), {{"id_particella", 1013}});
  // 1017: its only soil has no code and no neighbour: deleted.
  put("tolmpart", box_polygon(e + 300, n, e + 310, n + 10), {{"id_particella", 1017}});
  put("tolmsuolo", box_polygon(e + 300, n, e + 310, n + 10), {{"id_particella", 1017}});
  // Plants across 1001 and 1005: divided by the parcels.
  put("tolmpiante", vertex_list{{{e + 30, n + 30}, {e + 35, n + 30}, {e + 45, n + 30}}},
      {{"id_particella", 1001}});

  OnCleanSuolo(doc);

  EXPECT_EQ(area_by_parcel("tolmsuolo"),
            (std::map<int32_t, double>{{1001, 1600}, {1005, 1549.5}, {1013, 1600}}));
  EXPECT_EQ(nulls("tolmsuolo", "cod_varieta"), 0);
  EXPECT_EQ(ids_by_parcel("tolmsuolo")[1013].size(), 1u);
  EXPECT_EQ(ids_by_parcel("tolmpiante").size(), 2u) << "the plants were divided";
  EXPECT_EQ(doc.map.find_layer("ll_tmp"), nullptr);
  EXPECT_EQ(doc.map.find_recordset("rs_tmp"), nullptr);
  EXPECT_EQ(doc.map.find_layer("tolmsuolo_part"), nullptr);
  EXPECT_EQ(count("tolmsuolo_picked"), 0);
  EXPECT_NE(doc.map.find_filter("flt_null_part"), nullptr);
  EXPECT_NE(doc.map.find_filter("flt_canc_not_hole"), nullptr);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SoilCleaning, TheInactiveParcelToolsOnlyTellSo) {
  struct Case {
    const char* what;
    std::function<void(platform::ui::Wnd*, const settings_store&)> run;
  } cases[] = {{"32811", OnVertexEdit}, {"32978", OnVertexSnap}, {"32982", OnCleanParticelle}};
  put("tolmpart", box_polygon(kE0, kN0, kE0 + 40, kN0 + 40), {{"id_particella", 1001}});
  put("tolmsuolo", box_polygon(kE0, kN0, kE0 + 40, kN0 + 1), {{"id_particella", 1001}});
  doc.map.find_layer("tolmpart_picked")->pick_set()->add(1);
  for (const Case& c : cases) {
    shown.clear();
    c.run(nullptr, app.message_catalogue);
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown[0].text, "Questa funzione di editing non \xE8 attiva") << c.what;
    EXPECT_EQ(shown[0].caption, "Informazione") << c.what;
    EXPECT_EQ(shown[0].icon, uint32_t(platform::ui::MB_ICONINFORMATION)) << c.what;
    EXPECT_EQ(count("tolmsuolo"), 1) << c.what;
    EXPECT_EQ(count("tolmpart_picked"), 1) << c.what;
  }
}

}  // namespace
}  // namespace velmo
