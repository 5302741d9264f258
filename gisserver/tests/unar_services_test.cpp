// The tree-unit commands of the list dialog and its service areas, against
// the real gisserver with the demo database: the parameter forms they
// take, the unit closed into the history only in the session user's own
// name and address, and the orthophoto shift asked as a query.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "gisserver/tests/demo_services.h"

namespace gisserver {
namespace {

using testing::params;
using testing::read_rows;

constexpr int32_t kParcel = 1003;  // units 1, 2, 3; one service area

class UnarServices : public testing::demo_services {
 protected:
  void SetUp() override {
    demo_services::SetUp();
    ASSERT_EQ(g.command({"service", "tolmviewv2", "t_query", "1", "--columns", "value:3:255",
                         "--sql", "SELECT ''"}),
              0);
    start();
    demo = login("demo");
    ASSERT_NE(demo, nullptr);
  }
  std::string query(const std::string& sql) {
    EXPECT_EQ(g.command({"service", "tolmviewv2", "t_query", "1", "--columns", "value:3:255",
                         "--sql", sql}),
              0);
    const auto rows = read_rows(call(demo, "t_query", "", 1), "t");
    std::string out;
    for (const std::string& t : rows.texts) out += (out.empty() ? "" : " ") + t;
    return out;
  }
  // The parcel's units, the history's closings and the uproot records.
  std::string state() {
    return query(
        "SELECT coalesce((SELECT group_concat(unar, ',') FROM (SELECT unar FROM tolmunar WHERE "
        "id_particella = 1003 ORDER BY unar)), '') || ' / ' || coalesce((SELECT group_concat(unar "
        "|| "
        "'@' || data_fine || ':' || utente, ',') FROM tolmunar_storico), '') || ' / ' || "
        "coalesce((SELECT group_concat(unar || ':' || prog_poligono || ':' || data || ':' || "
        "id_indirizzo, ',') FROM unar_estirpate), '')");
  }
  velmo::server_connection* demo = nullptr;
};

TEST_F(UnarServices, DeleteAndUprootCloseTheUnitOnlyForTheSessionsUser) {
  const std::string untouched = "1,2,3 /  / ";
  struct Case {
    const char* what;
    const char* service;
    std::string bytes;
    std::string outcome;  // start of the refusal; "" success
    std::string state;
  } cases[] = {
      {"delete in another user's name", "cancella_unar",
       params().t("20260301101500").t("neri").i(kParcel).i(2).b, "error 13", untouched},
      {"delete at a time that is no date", "cancella_unar",
       params().t("2026-03-01").t("demo").i(kParcel).i(2).b, "error 22", untouched},
      {"delete of a unit the parcel has not", "cancella_unar",
       params().t("20260301101500").t("demo").i(kParcel).i(9).b, "error 22", untouched},
      {"uproot with another address", "estirpa_unita",
       params().i(kParcel).i(2).t("demo").date(2026, 3, 1, 10, 15).i(7003).b, "error 13",
       untouched},
      {"uproot on an area the parcel has not", "estirpa_unita_area",
       params().i(kParcel).i(2).i(1).t("demo").date(2026, 3, 1, 10, 15).i(7001).b, "error 22",
       untouched},
      {"uproot without the area's value", "estirpa_unita_area",
       params().i(kParcel).i(2).t("demo").date(2026, 3, 1, 10, 15).i(7001).b, "error 22",
       untouched},
      {"delete", "cancella_unar", params().t("20260301101500").t("demo").i(kParcel).i(2).b, "",
       "1,3 / 2@20260301101500:demo / "},
      {"uproot without an area", "estirpa_unita",
       params().i(kParcel).i(3).t("demo").date(2026, 3, 2, 8, 0, 5).i(7001).b, "",
       "1 / 2@20260301101500:demo,3@20260302080005:demo / 3:0:20260302080005:7001"},
      {"uproot on the parcel's service area", "estirpa_unita_area",
       params().i(kParcel).i(1).i(2).t("demo").date(2026, 3, 3).i(7001).b, "",
       " / 2@20260301101500:demo,3@20260302080005:demo,1@20260303000000:demo / "
       "3:0:20260302080005:7001,1:2:20260303000000:7001"},
  };
  for (const Case& c : cases) {
    const std::string got = outcome(call(demo, c.service, c.bytes, 2));
    EXPECT_EQ(got.substr(0, c.outcome.size()), c.outcome) << c.what << ": " << got;
    if (c.outcome.empty()) {
      EXPECT_EQ(got, "") << c.what;
    }
    EXPECT_EQ(state(), c.state) << c.what;
  }
}

TEST_F(UnarServices, ServiceAreasOfAParcel) {
  struct Case {
    int32_t parcel;
    std::vector<std::string> rows;  // prog_poligono|area_colt|se_row_id
  } cases[] = {{1003, {"2|210.5|501003"}}, {1006, {"1|180.25|501006", "2|95|501006"}}, {1001, {}}};
  for (const Case& c : cases) {
    const velmo::service_reply r = call(demo, "load_aree_servizio", params().i(c.parcel).b, 1);
    ASSERT_EQ(outcome(r), "") << c.parcel;
    // The cultivated area is a double: read the rows by hand.
    uint32_t count = 0;
    std::vector<uint8_t> plain;
    ASSERT_TRUE(velmo::inflate_data_block(r.data(), count, plain)) << c.parcel;
    std::vector<std::string> rows;
    size_t at = 0;
    auto le = [&](int n) {
      uint32_t v = 0;
      for (int i = 0; i < n; ++i) v |= uint32_t(plain.at(at++)) << (8 * i);
      return v;
    };
    for (uint32_t i = 0; i < count; ++i) {
      EXPECT_EQ(plain.at(at++), 1);
      const int32_t prog = int32_t(le(4));
      EXPECT_EQ(plain.at(at++), 1);
      double area = 0;
      std::memcpy(&area, plain.data() + at, 8);
      at += 8;
      EXPECT_EQ(plain.at(at++), 1);
      rows.push_back(std::to_string(prog) + "|" + velmo::to_narrow(velmo::double_to_wtext(area)) +
                     "|" + std::to_string(int32_t(le(4))));
    }
    EXPECT_EQ(at, plain.size());
    EXPECT_EQ(rows, c.rows) << c.parcel;
  }
  EXPECT_EQ(outcome(call(demo, "load_aree_servizio", params().t("1003").b, 1)).substr(0, 8),
            "error 22");
}

TEST_F(UnarServices, TheShiftIsAskedAsAQueryOrAsAList) {
  const std::string stored =
      query("SELECT id_particella || ':' || id_ortofoto FROM shift_particelle ORDER BY 1 LIMIT 1");
  ASSERT_FALSE(stored.empty());
  const int32_t parcel = std::stoi(stored.substr(0, stored.find(':')));
  const int32_t ortho = std::stoi(stored.substr(stored.find(':') + 1));
  struct Case {
    const char* what;
    int32_t kind;
    std::string bytes;
    size_t rows;
  } cases[] = {
      {"a query of one pair", 1, params().i(parcel).i(ortho).b, 1},
      {"a query of another orthophoto", 1, params().i(parcel).i(ortho + 1000).b, 0},
      {"a list of pairs", 13, params().item().i(parcel).i(ortho).end().b, 1},
  };
  for (const Case& c : cases) {
    const velmo::service_reply r = call(demo, "get_shift_particella", c.bytes, c.kind);
    ASSERT_EQ(outcome(r), "") << c.what;
    uint32_t count = 0;
    std::vector<uint8_t> plain;
    ASSERT_TRUE(velmo::inflate_data_block(r.data(), count, plain)) << c.what;
    EXPECT_EQ(count, c.rows) << c.what;
  }
  EXPECT_NE(outcome(call(demo, "get_shift_particella", params().i(parcel).b, 1)), "")
      << "one value is not a pair";
}

}  // namespace
}  // namespace gisserver
