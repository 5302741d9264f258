// Marking a parcel as worked: the coverage check of its soil (results 1 to
// 5, each limit a strict "more than 2.0"), the request sent when it passes,
// and the work-context block every lavora_particella_lav carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/document/tests/save_fixture.h"
#include "core/bin_store.h"
#include "platform/base/clock.h"

namespace velmo {
namespace {

using testing::kParcelA;
using testing::kS1;
using testing::kW1;
using testing::params;
using testing::rect;

class MarkWorked : public testing::save_phase {};

TEST_F(MarkWorked, TheSoilMustCoverTheParcelWithinTwoSquareMetres) {
  // The parcel: 32 x 40 = 1280 square metres; 0.0625 m is exact in binary,
  // so a strip of 32 x 0.0625 leaves exactly 2.0 uncovered.
  const double x = kW1, y = kS1, top = kS1 + 40;
  struct Case {
    const char* what;
    const char* parcel_layer;  // where the parcel is, or null
    std::vector<polygon> soil;
    int32_t result;
  } cases[] = {
      {"no parcel", nullptr, {rect(x, y, x + 32, top)}, 1},
      {"no soil", "tolmpart", {}, 2},
      {"covered", "tolmpart", {rect(x, y, x + 32, top)}, 0},
      {"covered, the parcel from the work area", "area_lav", {rect(x, y, x + 32, top)}, 0},
      {"exactly 2.0 uncovered", "tolmpart", {rect(x, y, x + 32, top - 0.0625)}, 0},
      {"4.0 uncovered", "tolmpart", {rect(x, y, x + 32, top - 0.125)}, 3},
      {"soil overlapping by 3",
       "tolmpart",
       {rect(x, y, x + 32, top), rect(x + 1, y + 1, x + 2, y + 4)},
       4},
      {"soil beside the parcel, a strip uncovered", "tolmpart", {rect(x + 3, y, x + 42, top)}, 5},
  };
  for (const Case& c : cases) {
    doc.map.clear_layers("tolmpart;area_lav;tolmsuolo");
    doc.worked_parcels.clear();
    if (c.parcel_layer) put(c.parcel_layer, rect(x, y, x + 32, top), {{"id_particella", kParcelA}});
    for (const polygon& p : c.soil) put("tolmsuolo", p, {{"id_particella", kParcelA}});
    put("tolmsuolo", rect(x, y, x + 32, top), {{"id_particella", 2001}});  // another parcel's
    doc.map.select_layer("tolmsuolo");
    g.requests();
    EXPECT_EQ(doc.MarkParticellaLavorata(kParcelA), c.result) << c.what;
    EXPECT_EQ(doc.map.find_layer("tmp_graf_p"), nullptr) << c.what;
    EXPECT_EQ(doc.map.find_layer("tmp_graf_s"), nullptr) << c.what;
    ASSERT_NE(doc.map.current_layer, nullptr) << c.what;
    EXPECT_EQ(doc.map.current_layer->name, "tolmsuolo") << c.what;
    const auto log = g.requests();
    if (c.result != 0) {
      EXPECT_TRUE(log.empty()) << c.what;
      EXPECT_TRUE(doc.worked_parcels.empty()) << c.what;
      continue;
    }
    // Two lists of the same block, then the parcel id.
    params block;
    block.null().t("demo").null().null().null().null().i(kParcelA).i(13);
    const std::string one = params().item().raw(block.b).end().b;
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_EQ(log[0].service, "lavora_particella_lav");
    EXPECT_EQ(log[0].kind, 4);
    EXPECT_EQ(plain_params(log[0]), one + one + params().item().i(kParcelA).end().b) << c.what;
    EXPECT_EQ(doc.worked_parcels, std::set<int32_t>{kParcelA}) << c.what;
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(query1("SELECT lav FROM lavorazione_particelle WHERE id_lav = 13 AND id_particella = "
                   "1001"),
            "S");

  // Refused by the server: still 0, the parcel not recorded.
  doc.map.clear_layers("tolmpart;area_lav;tolmsuolo");
  put("tolmpart", rect(x, y, x + 32, top), {{"id_particella", kParcelA}});
  put("tolmsuolo", rect(x, y, x + 32, top), {{"id_particella", kParcelA}});
  fail("lavora_particella_lav", 5, "Elenco chiuso");
  doc.worked_parcels.clear();
  EXPECT_EQ(doc.MarkParticellaLavorata(kParcelA), 0);
  EXPECT_TRUE(doc.worked_parcels.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("Elenco chiuso"), std::string::npos);
}

TEST_F(MarkWorked, TheWorkContextBlockIsNullWhereAValueIsMissing) {
  // 2026-05-01 at noon UTC: the same day in every time zone of the grid.
  platform::manual_clock clock(1777636800);
  platform::scoped_clock installed(clock);
  struct Case {
    const char* user;
    const char* technician;
    const char* check_date;
    const char* text;
    std::string expected;
  } cases[] = {
      {"demo", "T001", "20260401", "",
       params().null().t("demo").t("T001").t("20260401").null().null().i(1005).i(13).b},
      {"demo", "T001", "", "",
       params().null().t("demo").null().null().null().null().i(1005).i(13).b},
      {"demo", "", "20260401", "",
       params().null().t("demo").null().null().null().null().i(1005).i(13).b},
      {"demo", "", "", "S01",
       params().null().t("demo").null().null().t("S01").t("20260501").i(1005).i(13).b},
      // An empty user is still a text.
      {"", "", "", "", params().null().t("").null().null().null().null().i(1005).i(13).b},
  };
  for (const Case& c : cases) {
    doc.user_name = c.user;
    doc.technician_code = c.technician;
    doc.field_check_date = c.check_date;
    bin_store store = bin_store::init_marked();
    doc.AddLavorazioneParams(store, 1005, c.text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(store.data()), store.size()), c.expected)
        << c.user << "/" << c.technician << "/" << c.check_date << "/" << c.text;
  }
}

}  // namespace
}  // namespace velmo
