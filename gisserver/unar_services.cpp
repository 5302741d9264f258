#include "gisserver/unar_services.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

const char* const kTables = R"sql(
CREATE TABLE utilizzi(id INTEGER PRIMARY KEY, descr TEXT NOT NULL);
CREATE TABLE filtri_lavoro(id_lavoro INTEGER NOT NULL, id_filtro INTEGER NOT NULL,
  cod_filtro TEXT NOT NULL, descrizione TEXT NOT NULL, PRIMARY KEY(id_lavoro, id_filtro));
CREATE TABLE unita_arboree(id_particella INTEGER NOT NULL, unar INTEGER NOT NULL,
  tipo_unar INTEGER NOT NULL, gruppo INTEGER, area INTEGER, area_serv INTEGER,
  sesto_su_fila INTEGER, sesto_tra_file INTEGER, num_ceppi INTEGER, anno_impi INTEGER,
  forma_all TEXT, flag_irri INTEGER, cod_dest_prod INTEGER, cod_tipo_colt INTEGER,
  cod_varieta TEXT, num_pian_prod INTEGER, cod_tipo_vari INTEGER, campagna INTEGER,
  cod_tipo_vign INTEGER, tipo_impi INTEGER, iden_regi TEXT, supplementari INTEGER,
  prog_poligono INTEGER, PRIMARY KEY(id_particella, unar));
CREATE TABLE unita_suolo(id INTEGER PRIMARY KEY, id_particella INTEGER NOT NULL,
  prog_poligono INTEGER NOT NULL, gruppo INTEGER, cod_varieta INTEGER,
  area_colt REAL NOT NULL, geom BLOB NOT NULL);
CREATE TABLE unita_piante(id INTEGER PRIMARY KEY, id_particella INTEGER NOT NULL,
  prog_poligono INTEGER NOT NULL, cod_varieta INTEGER, nume_pian INTEGER NOT NULL,
  geom BLOB NOT NULL);
INSERT INTO utilizzi VALUES(1, 'Olivo'), (2, 'Seminativo'), (3, 'Vite'), (4, 'Pascolo');
INSERT INTO filtri_lavoro SELECT id_lavoro, 1, 'OLI', 'Varieta di olivo' FROM lavori;
)sql";

struct unar_service {
  const char* name;
  const char* layout;
  bool geometry;
  const char* definition;
  const char* sql;
};

const unar_service kServices[] = {
    {"unar_particella_v3", "i", false,
     "unar int,tipo_unar int,gruppo int,area int,area_serv int,sesto_su_fila int,"
     "sesto_tra_file int,num_ceppi int,anno_impi int,forma_all string,flag_irri int,"
     "cod_dest_prod int,cod_tipo_colt int,cod_varieta string,num_pian_prod int,"
     "cod_tipo_vari int,campagna int,cod_tipo_vign int,tipo_impi int,iden_regi string,"
     "supplementari int,id_particella int,prog_poligono int",
     "SELECT unar, tipo_unar, gruppo, area, area_serv, sesto_su_fila, sesto_tra_file, "
     "num_ceppi, anno_impi, forma_all, flag_irri, cod_dest_prod, cod_tipo_colt, cod_varieta, "
     "num_pian_prod, cod_tipo_vari, campagna, cod_tipo_vign, tipo_impi, iden_regi, "
     "supplementari, id_particella, prog_poligono FROM unita_arboree WHERE id_particella = ?1 "
     "ORDER BY unar"},
    {"suolo_unar_particella_v2", "i", true,
     "prog_poligono int,gruppo int,cod_varieta int,area_colt double,id_particella int",
     "SELECT geom, prog_poligono, gruppo, cod_varieta, area_colt, id_particella FROM unita_suolo "
     "WHERE id_particella = ?1 ORDER BY prog_poligono"},
    {"piante_unar_particella_v2", "i", true,
     "prog_poligono int,cod_varieta int,nume_pian int,id_particella int",
     "SELECT geom, prog_poligono, cod_varieta, nume_pian, id_particella FROM unita_piante "
     "WHERE id_particella = ?1 ORDER BY prog_poligono"},
    {"elenco_utilizzi", "", false, "id int,descr string",
     "SELECT id, descr FROM utilizzi ORDER BY id"},
    {"elenco_varieta", "", false, "id int,descr string,id_utilizzo int",
     "SELECT cod_vari, descr, id_utilizzo FROM varieta ORDER BY cod_vari"},
    {"elenco_filtri_lavoro", "i", false, "id_filtro int,cod_filtro string,descrizione string",
     "SELECT id_filtro, cod_filtro, descrizione FROM filtri_lavoro WHERE id_lavoro = ?1 "
     "ORDER BY id_filtro"},
};

std::vector<uint8_t> blob_of(statement& st, int column) {
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st.get(), column));
  return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(st.get(), column))
           : std::vector<uint8_t>();
}

// The polygon's area, or the multipoint's number of points; -1 for a blob
// of another kind.
double measure(const std::vector<uint8_t>& blob) {
  velmo::geometry_kind kind = velmo::geometry_kind::none;
  velmo::geometry_value value;
  if (!velmo::geometry_from_blob(blob.data(), blob.size(), kind, value)) return -1;
  if (const auto* p = std::get_if<velmo::polygon>(&value)) return velmo::polygon_area(*p);
  if (const auto* v = std::get_if<velmo::vertex_list>(&value)) return double(v->points.size());
  return -1;
}

struct soil_row {
  int64_t prog = 0, variety = 0;
  bool olive = false;
  double area = 0;
  std::vector<uint8_t> geom;
};

class demo_writer {
 public:
  explicit demo_writer(gis_database& db) : db_(db) {}
  bool ok() const { return why.empty(); }
  std::string why;

  // The parcels that have olive soil, in id order.
  std::vector<int64_t> olive_parcels() {
    std::vector<int64_t> out;
    statement st(db_.handle(),
                 "SELECT DISTINCT s.id_particella FROM suolo s JOIN varieta v ON "
                 "v.cod_vari = s.cod_varieta WHERE v.id_utilizzo = 1 ORDER BY s.id_particella");
    while (st.step() == SQLITE_ROW) out.push_back(st.integer(0));
    return out;
  }

  void parcel(int64_t id) {
    std::vector<soil_row> soil;
    {
      statement st(db_.handle(),
                   "SELECT s.prog_poligono, s.cod_varieta, coalesce(v.id_utilizzo, 0) = 1, s.geom "
                   "FROM suolo s LEFT JOIN varieta v ON v.cod_vari = s.cod_varieta "
                   "WHERE s.id_particella = ?1 ORDER BY s.prog_poligono");
      st.bind(1, id);
      while (st.step() == SQLITE_ROW) {
        soil_row r{st.integer(0), st.integer(1), st.integer(2) != 0, 0, blob_of(st, 3)};
        r.area = std::round(measure(r.geom) * 100) / 100;
        soil.push_back(std::move(r));
      }
    }
    std::map<int64_t, int64_t> trees;  // prog_poligono -> trees
    {
      statement st(db_.handle(),
                   "SELECT prog_poligono, cod_varieta, geom FROM piante WHERE id_particella = ?1 "
                   "ORDER BY prog_poligono");
      st.bind(1, id);
      while (st.step() == SQLITE_ROW) {
        const std::vector<uint8_t> geom = blob_of(st, 2);
        const auto n = int64_t(measure(geom));
        trees[st.integer(0)] += n;
        run("INSERT INTO unita_piante(id_particella, prog_poligono, cod_varieta, nume_pian, geom) "
            "VALUES(?1, ?2, ?3, ?4, ?5)",
            [&](statement& ins) {
              ins.bind(1, id).bind(2, st.integer(0)).bind(3, st.integer(1)).bind(4, n);
              sqlite3_bind_blob(ins.get(), 5, geom.data(), int(geom.size()), SQLITE_TRANSIENT);
            });
      }
    }
    int64_t unar = 0;
    for (const soil_row& s : soil) {
      run("INSERT INTO unita_suolo(id_particella, prog_poligono, gruppo, cod_varieta, area_colt, "
          "geom) VALUES(?1, ?2, ?2, ?3, ?4, ?5)",
          [&](statement& ins) {
            ins.bind(1, id).bind(2, s.prog).bind(3, s.variety).bind_double(4, s.area);
            sqlite3_bind_blob(ins.get(), 5, s.geom.data(), int(s.geom.size()), SQLITE_TRANSIENT);
          });
      if (s.olive) unit(id, ++unar, 1, s.prog, int64_t(s.area), trees[s.prog], s.variety);
    }
    if (soil.size() > 1) unit(id, ++unar, 2, 0, 120, 12, soil[0].variety);
  }

 private:
  template <class Bind>
  void run(const char* sql, Bind bind) {
    if (!ok()) return;
    statement st(db_.handle(), sql);
    bind(st);
    if (st.step() != SQLITE_DONE) why = sqlite3_errmsg(db_.handle());
  }

  void unit(int64_t parcel, int64_t unar, int64_t type, int64_t group, int64_t area, int64_t plants,
            int64_t variety) {
    run("INSERT INTO unita_arboree VALUES(?1, ?2, ?3, ?4, ?5, 0, 700, 700, ?6, ?7, ?8, ?9, "
        "?10, 1, ?11, ?12, 9, ?13, 1, ?14, ?15, ?16, ?4)",
        [&](statement& st) {
          st.bind(1, parcel).bind(2, unar).bind(3, type).bind(4, group).bind(5, area);
          st.bind(6, plants).bind(7, 1985 + parcel % 30);
          st.bind(8, std::string(parcel % 2 ? "V" : "M")).bind(9, int64_t(parcel % 3 == 0));
          st.bind(10, 1 + parcel % 2).bind(11, std::to_string(variety));
          st.bind(12, plants - plants / 10);
          if (parcel % 4 == 0) st.bind_null(13);
          else st.bind(13, int64_t(2025));
          st.bind(14, 1 + parcel % 2);
          st.bind(15, "VL" + std::to_string(parcel) + "-" + std::to_string(unar));
          st.bind(16, int64_t(parcel % 5 == 0));
        });
  }

  gis_database& db_;
};

}  // namespace

bool put_unar_services(gis_database& db, const std::string& application, std::string& why) {
  for (const unar_service& u : kServices) {
    service_row s;
    s.application = application;
    s.name = u.name;
    s.title = u.name;
    s.kind = 1;
    s.columns = reply_columns(u.geometry, u.definition);
    s.sql = u.sql;
    s.handler = std::string("strict:") + u.layout;
    s.rights = kRightRead;
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  }
  return true;
}

bool put_unar_demo(gis_database& db, const std::string& application, std::string& why) {
  if (!db.exec("SAVEPOINT unar_demo")) {
    why = db.error();
    return false;
  }
  demo_writer w(db);
  if (!db.exec(kTables)) w.why = db.error();
  if (w.ok())
    for (int64_t parcel : w.olive_parcels()) w.parcel(parcel);
  if (w.ok() && put_unar_services(db, application, w.why) && db.exec("RELEASE unar_demo"))
    return true;
  why = w.why.empty() ? db.error() : w.why;
  db.exec("ROLLBACK TO unar_demo; RELEASE unar_demo");
  return false;
}

}  // namespace gisserver
