#include "gisserver/unar_services.h"

#include <sqlite3.h>

#include <set>
#include <vector>

#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/write_transaction.h"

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

// The start of each parcel's current set of units, and the units a later
// set closed, with their validity.
const char* const kValidityTables = R"sql(
CREATE TABLE IF NOT EXISTS unar_validita(id_particella INTEGER PRIMARY KEY,
  data_inizio TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tolmunar_storico(id_particella INTEGER NOT NULL, unar INTEGER NOT NULL,
  tipo_unar INTEGER NOT NULL, gruppo INTEGER, area INTEGER, area_serv INTEGER,
  sesto_su_fila INTEGER, sesto_tra_file INTEGER, num_ceppi INTEGER, anno_impi INTEGER,
  forma_all TEXT, flag_irri INTEGER, cod_dest_prod INTEGER, cod_tipo_colt INTEGER,
  cod_varieta TEXT, num_pian_prod INTEGER, cod_tipo_vari INTEGER, campagna INTEGER,
  cod_tipo_vign INTEGER, tipo_impi INTEGER, iden_regi TEXT, supplementari INTEGER,
  prog_poligono INTEGER, data_inizio TEXT, data_fine TEXT NOT NULL, utente TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS unar_aree_servizio(id_particella INTEGER NOT NULL,
  prog_poligono INTEGER NOT NULL, area_colt REAL NOT NULL,
  PRIMARY KEY(id_particella, prog_poligono));
CREATE TABLE IF NOT EXISTS unar_estirpate(id_particella INTEGER NOT NULL, unar INTEGER NOT NULL,
  prog_poligono INTEGER NOT NULL, data TEXT NOT NULL, utente TEXT NOT NULL,
  id_indirizzo INTEGER NOT NULL);
)sql";

// The service areas of two demo groves: one on parcel 1003, two on 1006.
const char* const kServiceAreas = R"sql(
INSERT INTO unar_aree_servizio VALUES(1003, 2, 210.5), (1006, 1, 180.25), (1006, 2, 95);
)sql";

// The columns of a unit, as tolmunar and tolmunar_storico hold them.
constexpr const char* kUnitColumns =
    "id_particella, unar, tipo_unar, gruppo, area, area_serv, sesto_su_fila, sesto_tra_file, "
    "num_ceppi, anno_impi, forma_all, flag_irri, cod_dest_prod, cod_tipo_colt, cod_varieta, "
    "num_pian_prod, cod_tipo_vari, campagna, cod_tipo_vign, tipo_impi, iden_regi, supplementari, "
    "prog_poligono";

constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kNoRights = 13;
constexpr uint32_t kSqlFailed = 5;

service_result refused(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}
service_result sql_refused(gis_database& db) {
  return refused(kSqlFailed, sqlite3_errmsg(db.handle()));
}

bool is_date_time(const std::string& t) {
  return t.size() == 14 && t.find_first_not_of("0123456789") == std::string::npos;
}

int64_t user_address(gis_database& db, const std::string& user) {
  statement st(db.handle(), "SELECT id_indirizzo FROM utenti_dati WHERE utente = ?1");
  st.bind(1, user);
  return st.step() == SQLITE_ROW ? st.integer(0) : -1;
}

// Places 5 to 23 of an item are the columns unar ... supplementari,
// without area_serv, place 24 the campaign; the unit's polygon is its
// group.
bool insert_unit(gis_database& db, int64_t parcel, const std::vector<strict_value>& u) {
  statement st(db.handle(),
               "INSERT INTO tolmunar(id_particella, unar, tipo_unar, gruppo, area, sesto_su_fila, "
               "sesto_tra_file, num_ceppi, anno_impi, forma_all, flag_irri, cod_dest_prod, "
               "cod_tipo_colt, cod_varieta, num_pian_prod, cod_tipo_vari, cod_tipo_vign, "
               "tipo_impi, iden_regi, supplementari, campagna, prog_poligono) VALUES(?1, ?2, ?3, "
               "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
               "?21, ?4)");
  st.bind(1, parcel);
  for (int i = 4; i <= 22; ++i) bind_value(st.get(), i - 2, u[size_t(i)]);
  bind_value(st.get(), 21, u[23]);
  return st.step() == SQLITE_DONE;
}

// The island form: an empty first list; per unit the 25 values (its own
// parcel in place 4, the soil polygon in place 7); the parcels. The units
// join those the parcels have.
service_result insert_unar_island(gis_database& db, const strict_params& p,
                                  const std::string& user) {
  if (!p.lists.at(0).empty())
    return refused(kBadParameters, "Parametri non validi: prima lista non vuota");
  std::set<int64_t> parcels;
  for (const auto& item : p.lists.at(2)) parcels.insert(item[0].integer);
  const int64_t address = user_address(db, user);
  for (const auto& u : p.lists.at(1)) {
    if (u[0].text != u[1].text || !is_date_time(u[0].text))
      return refused(kBadParameters, "Parametri non validi: date di validita' delle unita'");
    if (u[2].text != user)
      return refused(kNoRights, "Utente della richiesta diverso da quello collegato: " + u[2].text);
    if (!parcels.count(u[3].integer))
      return refused(kBadParameters, "Parametri non validi: particella fuori elenco");
    if (u[24].integer != address)
      return refused(kNoRights, "id_indirizzo diverso da quello dell'utente collegato");
  }
  write_transaction tx(db);
  if (!tx.ok()) return sql_refused(db);
  for (const auto& u : p.lists.at(1)) {
    if (!insert_unit(db, u[3].integer, u)) return sql_refused(db);
    statement st(db.handle(),
                 "INSERT INTO unar_validita VALUES(?1, ?2) ON CONFLICT(id_particella) DO NOTHING");
    st.bind(1, u[3].integer).bind(2, u[0].text);
    if (st.step() != SQLITE_DONE) return sql_refused(db);
  }
  if (!tx.commit()) return sql_refused(db);
  return pack_rows(velmo::bin_store(0), 0);
}

// {time, user, island, type}: the units of that type on the island's
// parcels move to tolmunar_storico closed at the time.
service_result delete_unar_island(gis_database& db, const strict_params& p, const std::string& user,
                                  int32_t) {
  const auto& v = p.values;
  if (v[1].text != user)
    return refused(kNoRights, "Utente della richiesta diverso da quello collegato: " + v[1].text);
  if (!is_date_time(v[0].text))
    return refused(kBadParameters, "Parametri non validi: data di chiusura");
  const std::string units =
      " FROM tolmunar WHERE tipo_unar = ?2 AND id_particella IN (SELECT p.id_particella FROM "
      "particelle p JOIN isole i ON i.id_ilo = ?1 AND p.id_foglio = i.id_foglio WHERE (p.minx + "
      "p.maxx) / 2 BETWEEN i.minx AND i.maxx AND (p.miny + p.maxy) / 2 BETWEEN i.miny AND "
      "i.maxy)";
  write_transaction tx(db);
  if (!tx.ok()) return sql_refused(db);
  {
    const std::string close = std::string("INSERT INTO tolmunar_storico SELECT ") + kUnitColumns +
                              ", (SELECT data_inizio FROM unar_validita v WHERE v.id_particella = "
                              "tolmunar.id_particella), ?3, ?4" +
                              units;
    statement st(db.handle(), close.c_str());
    st.bind(1, v[2].integer).bind(2, v[3].integer).bind(3, v[0].text).bind(4, user);
    if (st.step() != SQLITE_DONE) return sql_refused(db);
  }
  {
    statement st(db.handle(), ("DELETE" + units).c_str());
    st.bind(1, v[2].integer).bind(2, v[3].integer);
    if (st.step() != SQLITE_DONE) return sql_refused(db);
  }
  if (!tx.commit()) return sql_refused(db);
  return pack_rows(velmo::bin_store(0), 0);
}

// {C, user, parcel}; per unit the 25 values; {parcel}. Or the island form.
service_result insert_unar(gis_database& db, const strict_params& p, const std::string& user,
                           int32_t) {
  if (p.lists.size() == 3) return insert_unar_island(db, p, user);
  const auto& v = p.values;
  const auto& units = p.lists.at(0);
  const std::string& closing = v[0].text;
  const int64_t parcel = v[2].integer;
  if (v[1].text != user)
    return refused(kNoRights, "Utente della richiesta diverso da quello collegato: " + v[1].text);
  if (v[3].integer != parcel || !is_date_time(closing))
    return refused(kBadParameters, "Parametri non validi: particella o data di chiusura");
  const int64_t address = user_address(db, user);
  std::string start;
  for (const auto& u : units) {
    if (u[0].text != u[1].text || !is_date_time(u[0].text) || u[0].text <= closing ||
        (!start.empty() && u[0].text != start))
      return refused(kBadParameters, "Parametri non validi: date di validita' delle unita'");
    start = u[0].text;
    if (u[2].text != user)
      return refused(kNoRights, "Utente della richiesta diverso da quello collegato: " + u[2].text);
    if (u[3].integer != parcel)
      return refused(kBadParameters, "Parametri non validi: unita' di un'altra particella");
    if (u[24].integer != address)
      return refused(kNoRights, "id_indirizzo diverso da quello dell'utente collegato");
  }
  write_transaction tx(db);
  if (!tx.ok()) return sql_refused(db);
  {
    const std::string close = std::string("INSERT INTO tolmunar_storico SELECT ") + kUnitColumns +
                              ", (SELECT data_inizio FROM unar_validita WHERE id_particella = ?1), "
                              "?2, ?3 FROM tolmunar WHERE id_particella = ?1";
    statement st(db.handle(), close.c_str());
    st.bind(1, parcel).bind(2, closing).bind(3, user);
    if (st.step() != SQLITE_DONE) return sql_refused(db);
  }
  {
    statement st(db.handle(), "DELETE FROM tolmunar WHERE id_particella = ?1");
    st.bind(1, parcel);
    if (st.step() != SQLITE_DONE) return sql_refused(db);
  }
  for (const auto& u : units)
    if (!insert_unit(db, parcel, u)) return sql_refused(db);
  {
    // The list does not carry the service area: a unit keeps the one its
    // closed version had.
    statement st(db.handle(),
                 "UPDATE tolmunar SET area_serv = (SELECT h.area_serv FROM tolmunar_storico h "
                 "WHERE h.id_particella = ?1 AND h.unar = tolmunar.unar AND h.data_fine = ?2 "
                 "ORDER BY h.rowid DESC LIMIT 1) WHERE id_particella = ?1");
    st.bind(1, parcel).bind(2, closing);
    if (st.step() != SQLITE_DONE) return sql_refused(db);
  }
  if (!start.empty()) {
    statement st(db.handle(),
                 "INSERT INTO unar_validita VALUES(?1, ?2) ON CONFLICT(id_particella) "
                 "DO UPDATE SET data_inizio = excluded.data_inizio");
    st.bind(1, parcel).bind(2, start);
    if (st.step() != SQLITE_DONE) return sql_refused(db);
  }
  if (!tx.commit()) return sql_refused(db);
  return pack_rows(velmo::bin_store(0), 0);
}

int64_t address_of(gis_database& db, const std::string& user) {
  statement st(db.handle(), "SELECT id_indirizzo FROM utenti_dati WHERE utente = ?1");
  st.bind(1, user);
  return st.step() == SQLITE_ROW ? st.integer(0) : -1;
}

// The unit leaves tolmunar for tolmunar_storico, closed at `closing`; false
// with the reply in `result` when it is not there or the SQL failed.
bool close_unit(gis_database& db, int64_t parcel, int64_t unar, const std::string& closing,
                const std::string& user, service_result& result) {
  {
    statement st(db.handle(), "SELECT 1 FROM tolmunar WHERE id_particella = ?1 AND unar = ?2");
    st.bind(1, parcel).bind(2, unar);
    if (st.step() != SQLITE_ROW) {
      result = refused(kBadParameters, "Unita' arborea inesistente: " + std::to_string(unar));
      return false;
    }
  }
  const std::string close = std::string("INSERT INTO tolmunar_storico SELECT ") + kUnitColumns +
                            ", (SELECT data_inizio FROM unar_validita WHERE id_particella = ?1), "
                            "?3, ?4 FROM tolmunar WHERE id_particella = ?1 AND unar = ?2";
  statement st(db.handle(), close.c_str());
  st.bind(1, parcel).bind(2, unar).bind(3, closing).bind(4, user);
  statement drop(db.handle(), "DELETE FROM tolmunar WHERE id_particella = ?1 AND unar = ?2");
  drop.bind(1, parcel).bind(2, unar);
  if (st.step() != SQLITE_DONE || drop.step() != SQLITE_DONE) {
    result = sql_refused(db);
    return false;
  }
  return true;
}

// {time, user, parcel, unar}: the unit is closed at that time.
service_result delete_unar(gis_database& db, const strict_params& p, const std::string& user,
                           int32_t) {
  const auto& v = p.values;
  if (v[1].text != user)
    return refused(kNoRights, "Utente della richiesta diverso da quello collegato: " + v[1].text);
  if (!is_date_time(v[0].text))
    return refused(kBadParameters, "Parametri non validi: data di chiusura");
  write_transaction tx(db);
  if (!tx.ok()) return sql_refused(db);
  service_result result;
  if (!close_unit(db, v[2].integer, v[3].integer, v[0].text, user, result)) return result;
  if (!tx.commit()) return sql_refused(db);
  return pack_rows(velmo::bin_store(0), 0);
}

// {parcel, unar, [prog_poligono,] user, date, id_indirizzo}: the unit is
// recorded as uprooted (on that service area of the parcel, 0 none) and
// closed at the date.
service_result uproot(gis_database& db, const strict_params& p, const std::string& user,
                      bool with_area) {
  const auto& v = p.values;
  const size_t at = with_area ? 3 : 2;
  const int64_t parcel = v[0].integer, unar = v[1].integer;
  const int64_t area = with_area ? v[2].integer : 0;
  if (v[at].text != user)
    return refused(kNoRights, "Utente della richiesta diverso da quello collegato: " + v[at].text);
  if (v[at + 2].integer != address_of(db, user))
    return refused(kNoRights, "id_indirizzo diverso da quello dell'utente collegato");
  if (area != 0) {
    statement st(
        db.handle(),
        "SELECT 1 FROM unar_aree_servizio WHERE id_particella = ?1 AND prog_poligono = ?2");
    st.bind(1, parcel).bind(2, area);
    if (st.step() != SQLITE_ROW)
      return refused(kBadParameters, "Area di servizio inesistente: " + std::to_string(area));
  }
  write_transaction tx(db);
  if (!tx.ok()) return sql_refused(db);
  service_result result;
  if (!close_unit(db, parcel, unar, v[at + 1].text, user, result)) return result;
  statement st(db.handle(), "INSERT INTO unar_estirpate VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  st.bind(1, parcel).bind(2, unar).bind(3, area).bind(4, v[at + 1].text).bind(5, user);
  st.bind(6, v[at + 2].integer);
  if (st.step() != SQLITE_DONE) return sql_refused(db);
  if (!tx.commit()) return sql_refused(db);
  return pack_rows(velmo::bin_store(0), 0);
}

service_result uproot_unit(gis_database& db, const strict_params& p, const std::string& user,
                           int32_t) {
  return uproot(db, p, user, false);
}
service_result uproot_unit_area(gis_database& db, const strict_params& p, const std::string& user,
                                int32_t) {
  return uproot(db, p, user, true);
}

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
    // The start of the parcel's current units; null when none was saved.
    {"get_data_inizio_unar", "i", false, "data_inizio string",
     "SELECT (SELECT data_inizio FROM unar_validita WHERE id_particella = ?1)"},
    // The parcel's service areas: soil polygons and the area they serve.
    {"load_aree_servizio", "i", false, "prog_poligono int,area_colt double,se_row_id int",
     "SELECT s.prog_poligono, a.area_colt, s.se_row_id FROM unar_aree_servizio a "
     "JOIN suolo s ON s.id_particella = a.id_particella AND s.prog_poligono = a.prog_poligono "
     "WHERE a.id_particella = ?1 ORDER BY s.prog_poligono"},
};

struct unar_command {
  const char* name;
  const char* handler;
};
const unar_command kCommands[] = {
    {"cancella_unar", "strict:ttii:delete_unar"},
    {"estirpa_unita", "strict:iitDi:uproot_unit"},
    {"estirpa_unita_area", "strict:iiitDi:uproot_unit_area"},
    {"cancella_unar_isola", "strict:ttii:delete_unar_island"},
};

}  // namespace

unar_action find_unar_action(std::string_view name) {
  if (name == "insert_unar") return &insert_unar;
  if (name == "delete_unar_island") return &delete_unar_island;
  if (name == "delete_unar") return &delete_unar;
  if (name == "uproot_unit") return &uproot_unit;
  if (name == "uproot_unit_area") return &uproot_unit_area;
  return nullptr;
}

bool put_unar_services(gis_database& db, const std::string& application, std::string& why) {
  if (!db.exec(kValidityTables)) {
    why = db.error();
    return false;
  }
  {
    service_row s;
    s.application = application;
    s.name = s.title = "inserisci_unar";
    s.kind = 4;
    // The parcel form of the tree-unit list, then the island form.
    const std::string parcel_form = "[tti]*[tttiiiIiiiiitiiitiiiitiii][i]";
    const std::string island_form = "*[]*[tttiiiiiiiiitiiitiiiitiii]*[i]";
    s.handler = "strict:" + parcel_form + "|" + island_form + ":insert_unar";
    s.rights = kRightRead | kRightWrite;
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  }
  for (const unar_command& c : kCommands) {
    service_row s;
    s.application = application;
    s.name = s.title = c.name;
    s.kind = 2;
    s.handler = c.handler;
    s.rights = kRightRead | kRightWrite;
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  }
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
  if (failed.empty() && put_unar_services(db, application, failed) && db.exec(kServiceAreas) &&
      db.exec("RELEASE unar_demo"))
    return true;
  why = failed.empty() ? db.error() : failed;
  db.exec("ROLLBACK TO unar_demo; RELEASE unar_demo");
  return false;
}

}  // namespace gisserver
