#include "gisserver/search_services.h"

#include "gisserver/entity_services.h"

namespace gisserver {

namespace {

const char* const kSchema = R"sql(
CREATE TABLE cata_comuni(id_comune INTEGER PRIMARY KEY, cod_comune TEXT NOT NULL UNIQUE,
  nome TEXT NOT NULL);
CREATE TABLE cata_sezioni(id_sezione INTEGER PRIMARY KEY, id_comune INTEGER NOT NULL,
  sezione TEXT NOT NULL, nome TEXT NOT NULL, UNIQUE(id_comune, sezione));
CREATE TABLE cata_fogli(id_foglio INTEGER PRIMARY KEY, id_comune INTEGER NOT NULL,
  sezione TEXT NOT NULL, foglio INTEGER NOT NULL, UNIQUE(id_comune, sezione, foglio));
)sql";

const char* const kComuni = "SELECT id_comune, cod_comune, nome FROM cata_comuni WHERE ";
// The municipality of the code ?1, and its section ?2.
#define VELMO_OF_CODE " JOIN cata_comuni c USING(id_comune) WHERE c.cod_comune = ?1 COLLATE NOCASE"
#define VELMO_OF_SECTION VELMO_OF_CODE " AND f.sezione = ?2 COLLATE NOCASE"

struct search_service {
  const char* name;
  const char* layout;
  const char* definition;
  std::string sql;
};

const search_service kServices[] = {
    {"ricerca_comu_codice", "t", "ID_COMUNE long,COD_COMUNE varchar2(15),NOME varchar2(120)",
     std::string(kComuni) + "cod_comune LIKE ?1 ORDER BY cod_comune"},
    {"ricerca_comu_nome", "t", "ID_COMUNE long,COD_COMUNE varchar2(15),NOME varchar2(120)",
     std::string(kComuni) + "nome LIKE ?1 ORDER BY nome"},
    {"ricerca_sezioni", "t", "SEZIONE varchar2(10),NOME varchar2(70),ID_SEZIONE long",
     "SELECT s.sezione, s.nome, s.id_sezione FROM cata_sezioni s" VELMO_OF_CODE
     " ORDER BY s.sezione"},
    {"ricerca_fogli", "tt", "foglio long",
     "SELECT f.foglio FROM cata_fogli f" VELMO_OF_SECTION " ORDER BY f.foglio"},
    {"foglio_from_literals", "tti",
     "ID_COMUNE long,ID_FOGLIO long,SEZIONE varchar2(10),FOGLIO long",
     "SELECT c.id_comune, f.id_foglio, f.sezione, f.foglio FROM cata_fogli f" VELMO_OF_SECTION
     " AND f.foglio = ?3 ORDER BY f.id_foglio"},
};

// Valdoliva's sheets are the demo's sheets 1 and 2 (demo_municipality.h).
const char* const kDemoRows = R"sql(
INSERT INTO cata_comuni VALUES(1, 'V001', 'Valdoliva'), (2, 'M140', 'Montefalcò');
INSERT INTO cata_sezioni VALUES(11, 1, ' ', 'Valdoliva'), (12, 1, 'A', 'Valdoliva Alta'),
  (21, 2, ' ', 'Montefalcò');
INSERT INTO cata_fogli VALUES(1, 1, ' ', 1), (2, 1, 'A', 2), (201, 2, ' ', 1), (202, 2, ' ', 2),
  (203, 2, ' ', 3);
)sql";

}  // namespace

bool put_search_demo(gis_database& db, const std::string& application) {
  if (!db.exec(kSchema) || !db.exec(kDemoRows)) return false;
  for (const search_service& e : kServices) {
    service_row s;
    s.application = application;
    s.name = s.title = e.name;
    s.kind = 1;
    s.columns = reply_columns(false, e.definition);
    s.sql = e.sql;
    s.handler = std::string("strict:") + e.layout;
    s.rights = kRightRead;
    if (!db.put_service(s)) return false;
  }
  return true;
}

}  // namespace gisserver
