#include "gisserver/demo_unar_island.h"

#include <sqlite3.h>

#include <vector>

#include "core/geometry_blob.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

struct grove {
  int64_t parcel, prog, variety;
  double area, x1, y1, x2, y2;
};

constexpr double kMargin = 3, kGrid = 6;

bool remake_grove(gis_database& db, const grove& g) {
  {
    statement st(db.handle(), "DELETE FROM tolmunar WHERE id_particella = ?1");
    st.bind(1, g.parcel);
    if (st.step() != SQLITE_DONE) return false;
  }
  velmo::vertex_list points;
  for (double y = g.y1 - kMargin; y <= g.y2 + kMargin; y += kGrid)
    for (double x = g.x1 - kMargin; x <= g.x2 + kMargin; x += kGrid)
      points.points.push_back({x, y});
  velmo::geometry_value value = points;
  const std::vector<uint8_t> blob =
      velmo::geometry_to_new_blob(velmo::geometry_kind::multipoint, value);
  {
    statement st(db.handle(),
                 "UPDATE unar_piante SET geom = ?3, nume_pian = ?4 WHERE id_particella = ?1 AND "
                 "prog_poligono = ?2");
    st.bind(1, g.parcel).bind(2, g.prog).bind(4, int64_t(points.count()));
    sqlite3_bind_blob(st.get(), 3, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
    if (st.step() != SQLITE_DONE) return false;
  }
  for (int64_t unar = 1; unar <= 2; ++unar) {
    statement st(
        db.handle(),
        "INSERT INTO tolmunar VALUES(?1, ?2, ?2, ?3, ?4, 0, 500, 600, ?5, 2005, 'V', 0, 1, "
        "1, ?6, ?5, 1, 2026, 1, 1, ?7, 0, ?3)");
    const int64_t area = int64_t(g.area) / 2;
    st.bind(1, g.parcel).bind(2, unar).bind(3, g.prog).bind(4, area).bind(5, area / 30);
    st.bind(6, std::to_string(g.variety));
    st.bind(7, "VL-I-" + std::to_string(g.parcel) + "-" + std::to_string(unar));
    if (st.step() != SQLITE_DONE) return false;
  }
  return true;
}

}  // namespace

bool put_unar_island_demo(gis_database& db, std::string& why) {
  std::vector<grove> groves;
  int64_t parcels = 0;
  {
    statement st(db.handle(),
                 "SELECT p.id_particella, s.prog_poligono, s.cod_varieta, s.area_colt, p.minx, "
                 "p.miny, p.maxx, p.maxy FROM particelle p JOIN isole i ON i.id_ilo = ?1 AND "
                 "p.id_foglio = i.id_foglio LEFT JOIN unar_suolo s ON s.id_particella = "
                 "p.id_particella WHERE (p.minx + p.maxx) / 2 BETWEEN i.minx AND i.maxx AND "
                 "(p.miny + p.maxy) / 2 BETWEEN i.miny AND i.maxy ORDER BY p.id_particella");
    st.bind(1, kDemoUnarIsland);
    while (st.step() == SQLITE_ROW) {
      ++parcels;
      if (sqlite3_column_type(st.get(), 1) == SQLITE_NULL) continue;
      const auto number = [&](int i) { return sqlite3_column_double(st.get(), i); };
      groves.push_back({st.integer(0), st.integer(1), st.integer(2), number(3), number(4),
                        number(5), number(6), number(7)});
    }
  }
  for (const grove& g : groves) {
    if (!remake_grove(db, g)) {
      why = sqlite3_errmsg(db.handle());
      return false;
    }
  }
  if (parcels != 4 || groves.size() != 2 || groves[0].variety == groves[1].variety) {
    why = "demo: the tree-unit island is not four parcels with two groves";
    return false;
  }
  return true;
}

}  // namespace gisserver
