#include "gisserver/demo_tree_units.h"

#include <sqlite3.h>

#include <cstdint>
#include <vector>

#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

const char* const kUnarColumns =
    "unar int,tipo_unar int,gruppo int,area int,area_serv int,sesto_su_fila int,"
    "sesto_tra_file int,num_ceppi int,anno_impi int,forma_all string,flag_irri int,"
    "cod_dest_prod int,cod_tipo_colt int,cod_varieta string,num_pian_prod int,"
    "cod_tipo_vari int,campagna int,cod_tipo_vign int,tipo_impi int,iden_regi string,"
    "supplementari int,id_particella int,prog_poligono int";

struct unit_service {
  const char* name;
  bool geometry;
  const char* definition;
  const char* sql;
};

const unit_service kServices[] = {
    {"unar_particella_v3", false, kUnarColumns,
     "SELECT unar, tipo_unar, gruppo, area, area_serv, sesto_su_fila, sesto_tra_file, num_ceppi, "
     "anno_impi, forma_all, flag_irri, cod_dest_prod, cod_tipo_colt, cod_varieta, num_pian_prod, "
     "cod_tipo_vari, campagna, cod_tipo_vign, tipo_impi, iden_regi, supplementari, "
     "id_particella, prog_poligono FROM tolmunar WHERE id_particella = ?1 ORDER BY unar"},
    {"suolo_unar_particella_v2", true,
     "prog_poligono int,gruppo int,cod_varieta int,area_colt double,id_particella int",
     "SELECT geom, prog_poligono, gruppo, cod_varieta, area_colt, id_particella FROM unar_suolo "
     "WHERE id_particella = ?1 ORDER BY prog_poligono"},
    {"piante_unar_particella_v2", true,
     "prog_poligono int,cod_varieta int,nume_pian int,id_particella int",
     "SELECT geom, prog_poligono, cod_varieta, nume_pian, id_particella FROM unar_piante "
     "WHERE id_particella = ?1 ORDER BY prog_poligono"},
};

const char* const kTypeNames[kTreeUnitTypes] = {"Oliveto specializzato", "Oliveto consociato",
                                                "Olivi sparsi"};

struct grove {
  int64_t parcel, prog, variety;
  std::vector<uint8_t> soil, plants;
  double area = 0;
  int64_t trees = 0;
};

std::vector<uint8_t> column_blob(statement& st, int i) {
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st.get(), i));
  return std::vector<uint8_t>(p, p + sqlite3_column_bytes(st.get(), i));
}

bool read_groves(gis_database& db, std::vector<grove>& out) {
  statement st(db.handle(),
               "SELECT p.id_particella, p.prog_poligono, p.cod_varieta, s.geom, p.geom "
               "FROM piante p JOIN suolo s ON s.id_particella = p.id_particella AND "
               "s.prog_poligono = p.prog_poligono ORDER BY p.id");
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    grove g{st.integer(0), st.integer(1), st.integer(2), column_blob(st, 3), column_blob(st, 4)};
    velmo::geometry_kind kind;
    velmo::geometry_value soil, plants;
    if (!velmo::geometry_from_blob(g.soil.data(), g.soil.size(), kind, soil) ||
        kind != velmo::geometry_kind::polygon ||
        !velmo::geometry_from_blob(g.plants.data(), g.plants.size(), kind, plants) ||
        kind != velmo::geometry_kind::multipoint)
      return false;
    g.area = velmo::polygon_area(std::get<velmo::polygon>(soil));
    g.trees = std::get<velmo::vertex_list>(plants).count();
    out.push_back(std::move(g));
  }
  return rc == SQLITE_DONE;
}

}  // namespace

bool build_demo_tree_units(gis_database& db, const std::string& application, std::string& why) {
  auto failed = [&] {
    why = sqlite3_errmsg(db.handle());
    return false;
  };
  for (int t = 0; t < kTreeUnitTypes; ++t) {
    statement st(db.handle(), "INSERT INTO unar_deco VALUES(0, 'TIPO_UNAR', ?1, ?2, '0')");
    st.bind(1, std::to_string(t + 1)).bind(2, std::string(kTypeNames[t]));
    if (st.step() != SQLITE_DONE) return failed();
  }
  std::vector<grove> groves;
  if (!read_groves(db, groves)) return failed();
  int64_t last_parcel = 0, unar = 0;
  for (const grove& g : groves) {
    if (g.parcel != last_parcel) unar = 0;
    last_parcel = g.parcel;
    {
      statement st(db.handle(), "INSERT INTO unar_suolo VALUES(?1, ?2, ?2, ?3, ?4, ?5)");
      st.bind(1, g.parcel)
          .bind(2, g.prog)
          .bind(3, g.variety)
          .bind_double(4, double(int64_t(g.area * 100)) / 100);
      sqlite3_bind_blob(st.get(), 5, g.soil.data(), int(g.soil.size()), SQLITE_TRANSIENT);
      if (st.step() != SQLITE_DONE) return failed();
    }
    {
      statement st(db.handle(), "INSERT INTO unar_piante VALUES(?1, ?2, ?3, ?4, ?5)");
      st.bind(1, g.parcel).bind(2, g.prog).bind(3, g.variety).bind(4, g.trees);
      sqlite3_bind_blob(st.get(), 5, g.plants.data(), int(g.plants.size()), SQLITE_TRANSIENT);
      if (st.step() != SQLITE_DONE) return failed();
    }
    // Two to four units share the grove: its area and trees split between them.
    const int64_t seed = g.parcel * 7 + g.prog * 3;
    const int units = 2 + int(seed % 3);
    for (int u = 0; u < units; ++u) {
      ++unar;
      const int64_t area = int64_t(g.area) / units, trees = g.trees / units;
      statement st(
          db.handle(),
          "INSERT INTO tolmunar VALUES(?1, ?2, ?3, ?4, ?5, ?6, 700, 700, ?7, ?8, ?9, ?10, 1, "
          "?11, ?12, ?13, 1, 2026, 1, 1, ?14, 0, ?4)");
      st.bind(1, g.parcel).bind(2, unar).bind(3, int64_t(1 + (seed + u) % kTreeUnitTypes));
      st.bind(4, g.prog).bind(5, area).bind(6, area / 10).bind(7, trees);
      st.bind(8, int64_t(1960 + (seed * 5 + u * 11) % 60));
      st.bind(9, std::string((seed + u) % 2 ? "V" : "M")).bind(10, int64_t(u % 2));
      st.bind(11, int64_t(1 + (seed + u) % 2)).bind(12, std::to_string(g.variety));
      st.bind(13, trees - (u == 0 ? 1 : 0));
      st.bind(14, "VL-" + std::to_string(g.parcel) + "-" + std::to_string(unar));
      if (st.step() != SQLITE_DONE) return failed();
    }
  }
  for (const unit_service& u : kServices) {
    service_row s;
    s.application = application;
    s.name = u.name;
    s.title = u.name;
    s.columns = reply_columns(u.geometry, u.definition);
    s.sql = u.sql;
    s.handler = "strict:i";
    s.rights = kRightRead;
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  }
  return true;
}

}  // namespace gisserver
