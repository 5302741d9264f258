// "Buffer Vigneto Art. 75" against `gisserver demo` on loopback, its
// service answering rows set per case: the last row spacing counts (at
// most 600 cm), half of it grows the selected soil polygon; no row, 0 or
// a server error tell no_unar and change nothing; a code other than 410
// only warns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/document/tests/phase_fixture.h"
#include "client/editing/soil_import.h"
#include "client/tests/soil_edit_fixture.h"

namespace velmo {
namespace {

using testing::box_polygon;
using testing::kE0;
using testing::kN0;

constexpr const char* kNoUnar = "Nessuna unar collegata al poligono corrente";
constexpr const char* kNo410 = "Il poligono selezionato non \xE8 di tipo 410 VINO";

class BufferVigneto : public testing::editing_phase, public testing::soil_layers {
 public:
  BufferVigneto() : soil_layers(doc) {}

 protected:
  void SetUp() override {
    editing_phase::SetUp();
    entitaSuolo prototype;
    prototype.SetKeys(u"Suolo", {}, 0, 0);
    doc.NewEntita(&prototype);
    doc.soil_entity = doc.entities.at(doc.last_entity_number).get();
    doc.entities_loaded_for_edit.insert(doc.last_entity_number);
  }
  // Parcel 1001 with the vineyard (10 x 10, number 1, picked) and the soil
  // east of it.
  void put_vineyard(int32_t code, int32_t parcel = 1001) {
    doc.map.clear_layers("*");
    put("tolmpart", box_polygon(kE0, kN0, kE0 + 40, kN0 + 40), {{"id_particella", parcel}});
    vineyard = put("tolmsuolo", box_polygon(kE0 + 10, kN0 + 10, kE0 + 20, kN0 + 20),
                   {{"id_particella", parcel}, {"cod_varieta", code}, {"prog_poligono", 1}});
    put("tolmsuolo", box_polygon(kE0 + 20, kN0, kE0 + 40, kN0 + 40),
        {{"id_particella", parcel}, {"cod_varieta", 201}, {"prog_poligono", 2}});
    doc.map.find_layer("tolmsuolo_picked")->pick_set()->add(vineyard);
  }
  // The service's rows from now on.
  void spacing_rows(const std::string& sql) {
    ASSERT_EQ(g.command({"service", "tolmviewv2", "unar_sesto_particella", "1", "--handler",
                         "strict:ii", "--columns", "sesto:2", "--sql", sql}),
              0);
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const testing::phase_box& b : shown) out.push_back(b.text);
    return out;
  }
  int32_t vineyard = 0;
};

TEST_F(BufferVigneto, HalfTheLastRowSpacingGrowsTheVineyard) {
  struct Case {
    const char* what;
    const char* sql;
    int32_t code;
    double grown;  // metres each side; 0: nothing changes
    std::vector<std::string> boxes;
  } cases[] = {
      {"250 then 700: the last, lowered to 600", "SELECT 250 UNION ALL SELECT 700", 410, 3.0, {}},
      {"one of 255: 127 cm", "SELECT 255", 410, 1.27, {}},
      {"the request names the polygon's parcel and number",
       "SELECT 200 WHERE ?1 = 1001 AND ?2 = 1",
       410,
       1.0,
       {}},
      {"no record", "SELECT 250 WHERE 0", 410, 0, {kNoUnar}},
      {"a spacing of 0", "SELECT 0", 410, 0, {kNoUnar}},
      {"another code warns and goes on", "SELECT 250", 301, 1.25, {kNo410}},
      {"another code without a unit", "SELECT 250 WHERE 0", 301, 0, {kNo410, kNoUnar}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_vineyard(c.code);
    spacing_rows(c.sql);
    shown.clear();
    const double before = area("tolmsuolo");
    g.requests();

    soil_import(doc, nullptr).OnBufferVigneto();

    EXPECT_EQ(texts(), c.boxes);
    EXPECT_EQ(services_run(), std::vector<std::string>{"unar_sesto_particella"});
    const std::vector<int32_t> picked = ids("tolmsuolo_picked");
    ASSERT_EQ(picked.size(), 1u);
    if (c.grown == 0) {
      EXPECT_EQ(picked[0], vineyard);
      EXPECT_EQ(area("tolmsuolo"), before);
      EXPECT_EQ(soil_layers::count("tolmsuolo"), 2);
    } else {
      const double side = 10 + 2 * c.grown;
      EXPECT_NEAR(doc.map.find_layer("tolmsuolo")->area(picked[0]), side * side, 1e-6);
      EXPECT_NEAR(area("tolmsuolo"), 800 + side * (side - c.grown), 1e-6)
          << "the soil east of it cut back";
    }
    map_layer* reply = doc.map.find_layer("svc:gis:unar_sesto_particella");
    EXPECT_TRUE(reply == nullptr || reply->count() == 0) << "the reply layer is emptied";
  }
}

TEST_F(BufferVigneto, TheDemoVineyardWithAUnitGrowsByHalfItsSpacing) {
  // The demo's vineyards of code 410: number 1 of parcel 2296 has a unit 250
  // cm between its rows, number 1 of parcel 2290 none.
  put_vineyard(410, 2296);
  soil_import(doc, nullptr).OnBufferVigneto();
  EXPECT_TRUE(shown.empty());
  const std::vector<int32_t> picked = ids("tolmsuolo_picked");
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_NEAR(doc.map.find_layer("tolmsuolo")->area(picked[0]), 12.5 * 12.5, 1e-6);

  put_vineyard(410, 2290);
  soil_import(doc, nullptr).OnBufferVigneto();
  EXPECT_EQ(texts(), std::vector<std::string>{kNoUnar});
  EXPECT_EQ(ids("tolmsuolo_picked"), std::vector<int32_t>{vineyard});
}

TEST_F(BufferVigneto, AServerErrorOrNoSelectionChangesNothing) {
  put_vineyard(410);
  spacing_rows("SELECT 250");
  fail("unar_sesto_particella", 17, "guasto");
  g.requests();
  shown.clear();
  soil_import(doc, nullptr).OnBufferVigneto();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, kNoUnar);
  EXPECT_EQ(shown.back().icon, uint32_t(platform::ui::MB_ICONEXCLAMATION));
  EXPECT_EQ(shown.back().caption, "Informazione");
  EXPECT_EQ(ids("tolmsuolo_picked"), std::vector<int32_t>{vineyard});
  EXPECT_EQ(area("tolmsuolo"), 900);

  // Nothing selected: nothing asked, nothing told.
  fail("unar_sesto_particella", 0);
  doc.map.find_layer("tolmsuolo_picked")->clear();
  g.requests();
  shown.clear();
  soil_import(doc, nullptr).OnBufferVigneto();
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(services_run().empty());
  EXPECT_EQ(area("tolmsuolo"), 900);
}

}  // namespace
}  // namespace velmo
