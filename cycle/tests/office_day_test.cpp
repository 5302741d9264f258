// A technician's day in the office on the demo, against one `gisserver
// demo` served on loopback, each program run in a process of its own
// (tests/steps/office_steps.cpp), by clicks:
//   1 the main program logs in (year 2025, work list 11), opens sheet 1,
//     loads year 1's orthophoto, locks island 1032, draws a soil polygon
//     inside its listed parcel 1205, codes it through "..." and the code
//     picker and saves ("Salva Edit");
//   2 the server's soil holds the new polygon with its code, its history
//     the polygon it replaced, and no lock is left;
//   3 a new process logs in and shows the saved polygon, in the soil block
//     and at the next editing start of the island.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_utils.h"
#include "cycle/tests/step_runner.h"
#include "platform/base/temp_dir.h"
#include "plugins/tvlt_carica/tests/carica_host.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

using texts = std::vector<std::string>;

class OfficeDay : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::serve_demo(g)); }
  testing::step_result run(const std::string& test,
                           const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return testing::run_step(g, root.file("scarico"), "office_steps", test, env);
  }
  texts sql(const std::string& query) { return testing::query_column(g.db(), query); }

  testing::gisserver_process g;
  platform::temp_dir root;
};

TEST_F(OfficeDay, DrawnSoilIsStoredWithItsCodeAndShownNextTime) {
  const texts before =
      sql("SELECT id || ' ' || cod_varieta FROM suolo WHERE id_particella = 1205 ORDER BY id");
  ASSERT_EQ(before.size(), 1u);
  testing::step_result r;
  {
    SCOPED_TRACE("step 1: drawn, coded and saved by clicks");
    r = run("Office.DrawsCodesAndSavesSoil");
    ASSERT_EQ(r.code, 0) << r.output();
  }
  const std::string code = r.value("code");
  const std::vector<std::string> box = split(r.value("box"), " ");
  ASSERT_EQ(box.size(), 4u) << r.output();
  {
    SCOPED_TRACE("step 2: what the server holds");
    std::string where = "id_particella = 1205 AND cod_varieta = " + code;
    const char* columns[] = {"minx", "miny", "maxx", "maxy"};
    for (int k = 0; k < 4; ++k)
      where += std::string(" AND abs(") + columns[k] + " - " + box[size_t(k)] + ") < 0.01";
    EXPECT_EQ(sql("SELECT count(*) FROM suolo WHERE " + where), texts{"1"})
        << "the drawn polygon with its code; the parcel holds "
        << sql("SELECT group_concat(cod_varieta || ' ' || minx || ' ' || miny || ' ' || maxx || "
               "' ' || maxy, '; ') FROM suolo WHERE id_particella = 1205")
               .at(0);
    // Today's save, the start date the save's time.
    EXPECT_EQ(sql("SELECT length(data_inizio_val) FROM suolo WHERE " + where), texts{"14"});
    // The polygon before the cut, in history under the save.
    EXPECT_EQ(sql("SELECT s.id || ' ' || s.cod_varieta FROM suolo_storico s WHERE "
                  "s.id_particella = 1205 AND s.id_salvataggio = (SELECT max(id) FROM "
                  "salvataggi)"),
              before);
    EXPECT_EQ(sql("SELECT count(*) FROM edit_locks WHERE rilasciato IS NULL"), texts{"0"});
  }
  {
    SCOPED_TRACE("step 3: a new process shows it");
    const testing::step_result shown = run(
        "Office.ShowsTheSavedSoil", {{"VELMO_DAY_CODE", code}, {"VELMO_DAY_BOX", r.value("box")}});
    EXPECT_EQ(shown.code, 0) << shown.output();
    EXPECT_EQ(sql("SELECT count(*) FROM edit_locks WHERE rilasciato IS NULL"), texts{"0"});
  }
}

}  // namespace
}  // namespace velmo
