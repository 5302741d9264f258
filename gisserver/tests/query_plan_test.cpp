// How SQLite runs the server's statements on a database of the demo's
// schema: no statement reads the whole of a table that grows with the
// municipality (a SCAN, or an automatic index built by one).
//
// Every test process of this program keeps the statements the services
// prepared while it ran (gisserver/prepared_sql.h) and plans them at its
// end; the tests below plan the demo catalogue's statements and show that
// the check finds a scan, and that serve gives a database made before the
// indexes its indexes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gisserver/database.h"
#include "gisserver/demo_data.h"
#include "gisserver/prepared_sql.h"
#include "gisserver/server.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/table_indexes.h"
#include "platform/base/temp_dir.h"

namespace gisserver {
namespace {

// Tables that hold a fixed list (catalogue, codes, settings, the
// country's municipalities and postal codes, the province's cadastral
// maps, the demo's toy tables)
// whatever the size of the municipality: read whole on purpose.
const std::set<std::string> kFixedTables = {"meta",
                                            "users",
                                            "applications",
                                            "services",
                                            "service_groups",
                                            "announcements",
                                            "sequences",
                                            "decodifiche",
                                            "varieta",
                                            "unar_deco",
                                            "gis_params",
                                            "tecnici",
                                            "overlays",
                                            "ortofoto",
                                            "province",
                                            "province_istat",
                                            "utilizzi",
                                            "filtri_lavoro",
                                            "tvlt_tipi_unar",
                                            "tvlt_utilizzi",
                                            "tvlt_overlay_condiz",
                                            "vino_decodifiche",
                                            "vino_province",
                                            "pb_tipi_vie",
                                            "pb_sso_parametri",
                                            "sqlite_master",
                                            "sqlite_schema",
                                            "utente_software",
                                            "unar_validita",
                                            "voli",
                                            "coperture",
                                            "cata_comuni",
                                            "mappe_catastali",
                                            "pb_comuni",
                                            "pb_cap",
                                            "pb_reg_comuni",
                                            "pb_reg_cap",
                                            "demo_note",
                                            "demo_particelle"};

// Statements that read a growing table whole by design, found by a piece
// of their text: searches for a text anywhere in a name (no index finds
// those), the registry's whole-table exports.
struct whole_read {
  const char* table;
  const char* text;
};
const whole_read kWholeReads[] = {
    {"isole", "instr(lower(titolare), lower(coalesce(?1, ''))) > 0"},
    {"pb_soggetti", "substr(upper(cognome), 1, length(?1)) = upper(?1)"},
    {"pb_vie", "v.indirizzo LIKE replace("},
    {"pb_reg_soggetti", "FROM pb_reg_soggetti ORDER BY"},
    {"pb_reg_schede", "FROM pb_reg_schede ORDER BY"},
    {"pb_reg_profili", "FROM pb_reg_profili ORDER BY"},
    {"pb_reg_vie", "FROM pb_reg_vie ORDER BY"},
    // The download's sheets of a municipality: the outer read of fogli
    // (sheets of every municipality) has no filter of its own.
    {"fogli",
     "FROM fogli f WHERE EXISTS (SELECT 1 FROM particelle p WHERE p.id_foglio = "
     "f.id_foglio AND p.comune = ?1)"},
};

bool read_whole_by_design(const std::string& table, const std::string& sql) {
  for (const whole_read& w : kWholeReads)
    if (table == w.table && sql.find(w.text) != std::string::npos) return true;
  return false;
}

// The table a plan's name stands for: itself, or the table the text gives
// that alias ("particelle p", "particelle AS p"); "" for a CTE or subquery.
std::string table_of(sqlite3* db, const std::string& sql, const std::string& name) {
  auto is_table = [&](const std::string& t) {
    statement st(db,
                 "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    st.bind(1, t);
    return st.step() == SQLITE_ROW;
  };
  if (is_table(name)) return name;
  const std::regex alias("\\b(\\w+)\\s+(?:AS\\s+)?" + name + "\\b", std::regex::icase);
  for (std::sregex_iterator it(sql.begin(), sql.end(), alias), end; it != end; ++it)
    if (is_table((*it)[1].str())) return (*it)[1].str();
  return "";
}

struct plan_line {
  std::string table, detail;
};

// The plan's reads of whole tables that grow; false when the text does not
// plan here (a table of a test's own, a statement of a later schema).
bool growing_scans(sqlite3* db, const std::string& sql, std::vector<plan_line>& out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  const std::regex scan("^SCAN (\\w+)"), automatic("^SEARCH (\\w+) USING AUTOMATIC");
  // An R-tree asked with constraints searches ("INDEX 2:D1B0..."); one
  // without reads every box ("INDEX 2:").
  const std::regex tree_search("^SCAN \\w+ VIRTUAL TABLE INDEX \\d+:\\w+");
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    std::smatch m;
    if (std::regex_search(detail, tree_search)) continue;
    if (!std::regex_search(detail, m, scan) && !std::regex_search(detail, m, automatic)) continue;
    const std::string table = table_of(db, sql, m[1].str());
    if (table.empty() || kFixedTables.count(table) != 0 || read_whole_by_design(table, sql))
      continue;
    out.push_back({table, detail});
  }
  sqlite3_finalize(st);
  return true;
}

// A database of the demo's schema, as `gisserver demo` makes it (in
// memory: only its plans are asked for).
struct demo_schema {
  gis_database db;
  std::string why;
  bool ok = db.open(":memory:", true) && build_demo(db, why);
};

// Plans texts, one failure per scan, the text in it.
void expect_no_scans(sqlite3* db, const std::vector<std::string>& texts, const char* where) {
  for (const std::string& sql : texts) {
    std::vector<plan_line> scans;
    growing_scans(db, sql, scans);
    for (const plan_line& l : scans)
      ADD_FAILURE() << where << ": " << l.detail << " (table " << l.table << ") in\n  " << sql;
  }
}

class prepared_plans : public ::testing::Environment {
 public:
  void SetUp() override { keep_prepared_sql(true); }
  void TearDown() override {
    keep_prepared_sql(false);
    const std::vector<std::string> texts = take_prepared_sql();
    if (texts.empty()) return;
    demo_schema demo;
    ASSERT_TRUE(demo.ok) << demo.why;
    expect_no_scans(demo.db.handle(), texts, "prepared by this test");
  }
};

[[maybe_unused]] ::testing::Environment* const kPlans =
    ::testing::AddGlobalTestEnvironment(new prepared_plans);

TEST(QueryPlan, CatalogueStatementsOfTheDemoSearch) {
  demo_schema demo;
  ASSERT_TRUE(demo.ok) << demo.why;
  std::vector<std::string> texts;
  statement st(demo.db.handle(), "SELECT sql FROM services WHERE sql <> ''");
  while (st.step() == SQLITE_ROW) texts.push_back(st.text(0));
  ASSERT_GT(texts.size(), 50u);
  std::vector<plan_line> scans;
  size_t planned = 0;
  for (const std::string& sql : texts)
    planned += growing_scans(demo.db.handle(), sql, scans) ? 1 : 0;
  // Every catalogue statement plans on the schema it was made with.
  EXPECT_EQ(planned, texts.size());
  expect_no_scans(demo.db.handle(), texts, "demo catalogue");
}

// The check itself: what it must find and what it must let pass, on the
// demo's schema.
TEST(QueryPlan, CheckFindsWholeReadsOfGrowingTables) {
  demo_schema demo;
  ASSERT_TRUE(demo.ok) << demo.why;
  struct Case {
    const char* sql;
    std::vector<std::string> scanned;
  } const cases[] = {
      {"SELECT geom FROM suolo WHERE cod_varieta + 0 = 3", {"suolo"}},
      {"SELECT count(*) FROM piante p WHERE p.stato_colt + 0 = ?1", {"piante"}},
      {"SELECT s.id FROM suolo_storico AS s JOIN particelle p ON p.se_row_id = s.se_row_id",
       {"suolo_storico", "particelle"}},
      {"SELECT id FROM suolo WHERE id IN (SELECT id FROM suolo_boxes)", {"suolo_boxes"}},
      {"SELECT id FROM suolo WHERE id IN (SELECT id FROM suolo_boxes WHERE maxx >= ?1 AND "
       "minx <= ?2)",
       {}},
      {"SELECT id FROM suolo WHERE id_particella = ?1", {}},
      {"DELETE FROM piante WHERE id_particella = ?1", {}},
      {"SELECT p.id_particella FROM particelle p JOIN fogli f ON f.id_foglio = p.id_foglio "
       "WHERE f.id_comune = ?1",
       {}},
      {"SELECT name FROM services", {}},  // a fixed list
      {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5) "
       "SELECT x FROM c",
       {}},
  };
  for (const Case& c : cases) {
    std::vector<plan_line> scans;
    ASSERT_TRUE(growing_scans(demo.db.handle(), c.sql, scans)) << c.sql;
    std::vector<std::string> tables;
    for (const plan_line& l : scans) tables.push_back(l.table);
    std::sort(tables.begin(), tables.end());
    std::vector<std::string> want = c.scanned;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(tables, want) << c.sql;
  }
}

// A database made before the indexes and the R-trees is served with them,
// the R-trees holding the boxes of the rows it had.
TEST(QueryPlan, ServeAddsTheIndexesToAnOlderDatabase) {
  platform::temp_dir dir{"velmo-plan"};
  const std::string path = dir.file("old.db");
  const char* const kCount =
      "SELECT (SELECT count(*) FROM sqlite_master WHERE type IN ('index', 'trigger') AND sql IS "
      "NOT NULL) || ' ' || (SELECT count(*) FROM sqlite_master WHERE name LIKE '%\\_boxes' "
      "ESCAPE '\\')";
  auto schema_count = [&](gis_database& d) {
    statement st(d.handle(), kCount);
    return st.step() == SQLITE_ROW ? st.text(0) : std::string("?");
  };
  std::string made;
  {
    gis_database d;
    ASSERT_TRUE(d.open(path, true));
    std::string why;
    ASSERT_TRUE(build_demo(d, why)) << why;
    made = schema_count(d);
    // As a database of before: no index, trigger or R-tree of ours.
    std::vector<std::string> drops;
    {
      statement list(d.handle(),
                     "SELECT 'DROP ' || type || ' \"' || name || '\"' FROM sqlite_master WHERE "
                     "(type IN ('index', 'trigger') AND sql IS NOT NULL AND name NOT LIKE "
                     "'catalogue\\_%' ESCAPE '\\') OR name LIKE '%\\_boxes' ESCAPE '\\'");
      while (list.step() == SQLITE_ROW) drops.push_back(list.text(0));
    }
    ASSERT_GT(drops.size(), 40u);
    for (const std::string& sql : drops) ASSERT_TRUE(d.exec(sql)) << sql << ": " << d.error();
    ASSERT_NE(schema_count(d), made);
  }
  {
    server_config c;
    c.database = path;
    gis_server server(c);
    ASSERT_TRUE(server.start()) << server.error();
    server.stop();
  }
  gis_database d;
  ASSERT_TRUE(d.open(path, false));
  EXPECT_EQ(schema_count(d), made);
  for (const char* table : {"particelle", "suolo", "piante", "isole"}) {
    statement st(d.handle(), (std::string("SELECT (SELECT count(*) FROM ") + table +
                              " WHERE minx IS NOT NULL), (SELECT count(*) FROM " + table +
                              "_boxes), (SELECT count(*) FROM " + table + " t JOIN " + table +
                              "_boxes b ON b.id = t.rowid WHERE b.minx > t.minx OR b.maxx < "
                              "t.maxx OR b.miny > t.miny OR b.maxy < t.maxy)")
                                 .c_str());
    ASSERT_EQ(st.step(), SQLITE_ROW) << table;
    EXPECT_GT(st.integer(0), 0) << table;
    EXPECT_EQ(st.integer(1), st.integer(0)) << table;
    EXPECT_EQ(st.integer(2), 0) << table << ": an R-tree box smaller than its row's";
  }
}

}  // namespace
}  // namespace gisserver
