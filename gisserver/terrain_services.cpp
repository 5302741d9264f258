#include "gisserver/terrain_services.h"

#include <sqlite3.h>

#include "gisserver/demo_municipality.h"
#include "gisserver/entity_services.h"
#include "gisserver/services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/table_indexes.h"

namespace gisserver {

namespace {

constexpr const char* kTables = R"(
CREATE TABLE terreno_vertici(triangolo INTEGER NOT NULL, vertice INTEGER NOT NULL,
  x REAL NOT NULL, y REAL NOT NULL, z REAL NOT NULL, PRIMARY KEY(triangolo, vertice));
CREATE TABLE terreno_triangoli(id INTEGER PRIMARY KEY, minx REAL, miny REAL, maxx REAL,
  maxy REAL);
)";

// Cell (i, j) of the grid from (?1, ?2), ?3 metres a side, ?4 x ?5 cells,
// holds triangles 2 (j ?4 + i) + 1 and + 2. Heights: u, v run from 0 to 1
// across the grid.
constexpr const char* kVertices = R"(
WITH RECURSIVE
  c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i + 1 < ?4),
  r(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM r WHERE j + 1 < ?5),
  corner(t, k, dx, dy) AS (VALUES (0, 0, 0, 0), (0, 1, 1, 0), (0, 2, 1, 1),
                                  (1, 0, 0, 0), (1, 1, 1, 1), (1, 2, 0, 1)),
  p(tri, k, x, y, u, v) AS (
    SELECT (j * ?4 + i) * 2 + t + 1, k, ?1 + (i + dx) * ?3, ?2 + (j + dy) * ?3,
           (i + dx) * 1.0 / ?4, (j + dy) * 1.0 / ?5
    FROM c, r, corner)
INSERT INTO terreno_vertici
  SELECT tri, k, x, y, 180.0 + 60.0 * u * (1.0 - u) + 30.0 * v * v - 15.0 * u * v FROM p
)";

constexpr const char* kBoxes =
    "INSERT INTO terreno_triangoli SELECT triangolo, min(x), min(y), max(x), max(y) "
    "FROM terreno_vertici GROUP BY triangolo";

constexpr const char* kTerrainSql =
    "SELECT v.x, v.y, v.z FROM terreno_triangoli t JOIN terreno_vertici v ON v.triangolo = t.id "
    "WHERE t.id IN (SELECT id FROM terreno_triangoli_boxes WHERE maxx >= min(?1, ?3) AND "
    "minx <= max(?1, ?3) AND maxy >= min(?2, ?4) AND miny <= max(?2, ?4)) "
    "AND t.maxx >= min(?1, ?3) AND t.minx <= max(?1, ?3) "
    "AND t.maxy >= min(?2, ?4) AND t.miny <= max(?2, ?4) ORDER BY t.id, v.vertice";

}  // namespace

bool put_terrain_demo(gis_database& db, const std::string& application, std::string& why) {
  if (!db.exec(kTables)) {
    why = db.error();
    return false;
  }
  statement grid(db.handle(), kVertices);
  grid.bind_double(1, kSheetWest).bind_double(2, kSheetSouth).bind_double(3, kTerrainCell);
  grid.bind(4, int64_t(kSheetCount * kSheetWidth / kTerrainCell));
  grid.bind(5, int64_t(kSheetHeight / kTerrainCell));
  if (grid.step() != SQLITE_DONE || !db.exec(kBoxes)) {
    why = sqlite3_errmsg(db.handle());
    return false;
  }
  if (!add_table_indexes(db, why)) return false;
  if (!put_strict_service(db, application, "get_3d_terrain", 1, "dddd", "", false,
                          "x double,y double,z double", kTerrainSql, kRightRead)) {
    why = db.error();
    return false;
  }
  return true;
}

}  // namespace gisserver
