#include "gisserver/unar_services.h"

#include <sqlite3.h>

#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

const char* const kTables = R"sql(
CREATE TABLE utilizzi(id INTEGER PRIMARY KEY, descr TEXT NOT NULL);
CREATE TABLE filtri_lavoro(id_lavoro INTEGER NOT NULL, id_filtro INTEGER NOT NULL,
  cod_filtro TEXT NOT NULL, descrizione TEXT NOT NULL, PRIMARY KEY(id_lavoro, id_filtro));
INSERT INTO utilizzi VALUES(1, 'Olivo'), (2, 'Seminativo'), (3, 'Vite'), (4, 'Pascolo');
INSERT INTO filtri_lavoro SELECT id_lavoro, 1, 'OLI', 'Varieta di olivo' FROM lavori;
)sql";

// Two vineyards of code 410 (the last two Sangiovese polygons), the later
// one with a tree unit of 250 cm between its rows.
const char* const kVineyards = R"sql(
UPDATE suolo SET cod_varieta = 410 WHERE id IN
  (SELECT id FROM suolo WHERE cod_varieta = 301 ORDER BY id DESC LIMIT 2);
INSERT INTO tolmunar(id_particella, unar, tipo_unar, gruppo, area, area_serv, sesto_su_fila,
  sesto_tra_file, num_ceppi, anno_impi, forma_all, flag_irri, cod_dest_prod, cod_tipo_colt,
  cod_varieta, num_pian_prod, cod_tipo_vari, campagna, cod_tipo_vign, tipo_impi, iden_regi,
  supplementari, prog_poligono)
SELECT s.id_particella,
  1 + coalesce((SELECT max(u.unar) FROM tolmunar u WHERE u.id_particella = s.id_particella), 0),
  1, s.prog_poligono, 0, 0, 90, 250, 0, 2001, 'G', 0, 1, 1, '410', 0, 1, 2026, 1, 1,
  'VL-V-' || s.id_particella, 0, s.prog_poligono
FROM suolo s WHERE s.id = (SELECT max(id) FROM suolo WHERE cod_varieta = 410);
)sql";

struct unar_service {
  const char* name;
  const char* layout;
  bool geometry;
  const char* definition;
  const char* sql;
};

const unar_service kServices[] = {
    {"elenco_utilizzi", "", false, "id int,descr string",
     "SELECT id, descr FROM utilizzi ORDER BY id"},
    {"elenco_varieta", "", false, "id int,descr string,id_utilizzo int",
     "SELECT cod_vari, descr, id_utilizzo FROM varieta ORDER BY cod_vari"},
    {"elenco_filtri_lavoro", "i", false, "id_filtro int,cod_filtro string,descrizione string",
     "SELECT id_filtro, cod_filtro, descrizione FROM filtri_lavoro WHERE id_lavoro = ?1 "
     "ORDER BY id_filtro"},
    // The row spacing of the units linked to one soil polygon.
    {"unar_sesto_particella", "ii", false, "sesto int",
     "SELECT sesto_tra_file FROM tolmunar WHERE id_particella = ?1 AND gruppo = ?2 ORDER BY unar"},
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
  std::string failed;
  if (!db.exec(kTables) || !db.exec(kVineyards)) failed = db.error();
  if (failed.empty() && put_unar_services(db, application, failed) && db.exec("RELEASE unar_demo"))
    return true;
  why = failed.empty() ? db.error() : failed;
  db.exec("ROLLBACK TO unar_demo; RELEASE unar_demo");
  return false;
}

}  // namespace gisserver
