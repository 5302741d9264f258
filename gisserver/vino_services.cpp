#include "gisserver/vino_services.h"

#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "gisserver/catalogue_format.h"
#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kNoHandler = 38;
constexpr int64_t kVineUnitType = 4;

// The 22 values of a card as both storing services send them.
#define VELMO_CARD_LAYOUT \
  "EtiiE"                 \
  "iiiiiiiiiiiiiiiii"
constexpr const char* kCardColumns =
    "data_camp, codi_tecn, codi_ente, stat_colt, data_iniz, sest_traf, sest_sufi, pali_test, "
    "pali_tess, dist_pali, tipo_fili, pres_anco, tipo_irri, form_alle, vari_uvaa, vari_acce, "
    "dens_cepp, tipo_colt, giac_terr, tipo_lavo, pali_usat, fili_usat";
constexpr int kCardValues = 22;

const char* const kTables = R"sql(
CREATE TABLE domande_appezzamenti(id INTEGER PRIMARY KEY, id_particella INTEGER NOT NULL,
  cod_domanda TEXT NOT NULL, descrizione TEXT NOT NULL, appezzamento INTEGER NOT NULL);
CREATE TABLE schede_vino_fasce(iden_sche INTEGER PRIMARY KEY, fascia BLOB NOT NULL,
  area_fascia REAL NOT NULL, semi_sesto BLOB NOT NULL, area_semi_sesto REAL NOT NULL);
INSERT INTO domande_appezzamenti(id_particella, cod_domanda, descrizione, appezzamento)
  SELECT id_particella, 'DU' || (id_particella / 2), 'Domanda unica (part. ' || id_particella
  || ')', 1 FROM particelle ORDER BY id_particella;
INSERT INTO domande_appezzamenti(id_particella, cod_domanda, descrizione, appezzamento)
  SELECT id_particella, 'DU' || (id_particella / 2), 'Domanda unica (part. ' || id_particella
  || ')', 2 + id_particella % 2 FROM particelle ORDER BY id_particella;
UPDATE schede_vino SET codi_ente = iden_sche % 2, stat_colt = 1 + iden_sche % 2, sest_sufi = 90 + 10 * (iden_sche % 2),
  pali_test = 1, pali_tess = 2, dist_pali = 450, tipo_fili = 1, pres_anco = 2, tipo_irri = 1,
  vera_form_alle = 1 + iden_sche % 4, form_alle = 10 * (1 + iden_sche % 4) + 1, vari_uvaa = 10,
  vari_acce = 1, tipo_colt = 1, giac_terr = 2, tipo_lavo = 0, pali_usat = 0, fili_usat = 2;
UPDATE schede_vino SET dens_cepp = CAST(10000.0 / ((sest_traf / 100.0) * (sest_sufi / 100.0))
  + 0.5 AS INTEGER);
UPDATE schede_vino SET codi_doma = 'DU' || (iden_sche % 50), nume_appe = 1
  WHERE iden_sche = (SELECT min(iden_sche) FROM schede_vino);
UPDATE schede_vino SET data_camp = NULL, data_iniz = NULL
  WHERE iden_sche = (SELECT max(iden_sche) FROM schede_vino);
)sql";

struct deco_row {
  int type;
  const char* field;
  const char* code;
  const char* description;
  const char* flag;
};

const deco_row kDecodes[] = {
    {0, "FLAG_IRRI", "0", "Non irriguo", "0"},
    {0, "FLAG_IRRI", "1", "A goccia", "0"},
    {0, "FLAG_IRRI", "2", "Ad aspersione", "0"},
    {1, "VERA_FORM_ALLE", "1", "Guyot", "0"},
    {1, "VERA_FORM_ALLE", "2", "Cordone speronato", "0"},
    {1, "VERA_FORM_ALLE", "3", "Capovolto", "0"},
    {1, "VERA_FORM_ALLE", "4", "Alberello", "0"},
    {1, "VERA_FORM_ALLE", "5", "Tendone", "0"},
    {1, "COD_VARI_UNI", "10", "Sangiovese", "0"},
    {1, "COD_VARI_UNI", "2", "Trebbiano", "0"},
    {1, "COD_VARI_UNI", "35", "Montepulciano", "0"},
    {0, "GIACITURA", "1", "Pianura", "0"},
    {0, "GIACITURA", "2", "Collina", "0"},
    {0, "GIACITURA", "3", "Montagna", "0"},
    {1, "FORMA_ALL", "11", "Guyot semplice", "1"},
    {1, "FORMA_ALL", "12", "Guyot doppio", "1"},
    {1, "FORMA_ALL", "13", "Guyot bilaterale", "1"},
    {1, "FORMA_ALL", "21", "Sperone corto", "2"},
    {1, "FORMA_ALL", "22", "Sperone lungo", "2"},
    {1, "FORMA_ALL", "23", "Cordone doppio", "2"},
    {1, "FORMA_ALL", "31", "Archetto", "3"},
    {1, "FORMA_ALL", "32", "Capovolto doppio", "3"},
    {1, "FORMA_ALL", "41", "Alberello basso", "4"},
    {1, "FORMA_ALL", "42", "Alberello alto", "4"},
    {1, "FORMA_ALL", "51", "Tendone a raggi", "5"},
};

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}
service_result sql_failure(gis_database& db) {
  return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
}
service_result no_rows() { return pack_rows(velmo::bin_store(0), 0); }

// Binds values[from, from + n) as ?first, ?first + 1, ...
void bind_range(statement& st, const std::vector<strict_value>& v, size_t from, size_t n,
                int first) {
  for (size_t i = 0; i < n; ++i) bind_value(st.get(), first + int(i), v[from + i]);
}

service_result update_card(gis_database& db, const strict_params& p, const std::string&, int32_t) {
  if (p.values.size() != kCardValues + 3)
    return failure(kNoHandler, "Servizio mal definito: valori della scheda");
  std::string sql = "UPDATE schede_vino SET (";
  sql += kCardColumns;
  sql += ", codi_doma, nume_appe) = (";
  for (int i = 1; i <= kCardValues + 2; ++i) sql += (i > 1 ? ", ?" : "?") + std::to_string(i);
  sql += ") WHERE iden_sche = ?25 AND scaduta = 0";
  statement st(db.handle(), sql.c_str());
  if (!st.ok()) return sql_failure(db);
  bind_range(st, p.values, 0, p.values.size(), 1);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  if (sqlite3_changes(db.handle()) != 1)
    return failure(kBadParameters,
                   "Scheda sconosciuta o archiviata: " + std::to_string(p.values.back().integer));
  return no_rows();
}

service_result insert_card(gis_database& db, const strict_params& p, const std::string&, int32_t) {
  const auto& v = p.values;
  if (v.size() != kCardValues + 7)
    return failure(kNoHandler, "Servizio mal definito: valori della scheda");
  velmo::geometry_kind kind = velmo::geometry_kind::none;
  velmo::geometry_value shape;
  const auto* bytes = reinterpret_cast<const uint8_t*>(v[0].text.data());
  if (!velmo::geometry_from_blob(bytes, v[0].text.size(), kind, shape) ||
      kind != velmo::geometry_kind::polygon || std::get_if<velmo::polygon>(&shape)->contour.empty())
    return failure(kBadParameters, "Parametri non validi: il rilievo non e' un poligono");
  const velmo::extent box = velmo::polygon_bbox(*std::get_if<velmo::polygon>(&shape));
  std::string sql = "INSERT INTO schede_vino(geom, minx, miny, maxx, maxy, ";
  sql += kCardColumns;
  sql += ", codi_doma, nume_appe) VALUES(?1, ?2, ?3, ?4, ?5";
  for (int i = 0; i < kCardValues + 2; ++i) sql += ", ?" + std::to_string(6 + i);
  sql += ") RETURNING iden_sche";
  statement st(db.handle(), sql.c_str());
  if (!st.ok()) return sql_failure(db);
  bind_value(st.get(), 1, v[0]);
  st.bind_double(2, box.x1).bind_double(3, box.y1).bind_double(4, box.x2).bind_double(5, box.y2);
  bind_range(st, v, 1, kCardValues, 6);
  bind_range(st, v, kCardValues + 5, 2, 6 + kCardValues);
  if (st.step() != SQLITE_ROW) return sql_failure(db);
  const int64_t card = st.integer(0);
  st.step();
  statement bands(db.handle(), "INSERT INTO schede_vino_fasce VALUES(?1, ?2, ?3, ?4, ?5)");
  bands.bind(1, card);
  bind_range(bands, v, kCardValues + 1, 4, 2);
  if (bands.step() != SQLITE_DONE) return sql_failure(db);
  return no_rows();
}

service_result archive_card(gis_database& db, const strict_params& p, const std::string&, int32_t) {
  if (p.values.size() != 1) return failure(kNoHandler, "Servizio mal definito: id della scheda");
  statement st(db.handle(),
               "UPDATE schede_vino SET scaduta = 1 WHERE iden_sche = ?1 "
               "AND scaduta = 0");
  st.bind(1, p.values[0].integer);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  if (sqlite3_changes(db.handle()) != 1)
    return failure(kBadParameters,
                   "Scheda sconosciuta o archiviata: " + std::to_string(p.values[0].integer));
  return no_rows();
}

service_result applications(gis_database& db, const strict_params& p, const std::string&, int32_t) {
  if (p.lists.size() != 1) return failure(kNoHandler, "Servizio mal definito: lista particelle");
  std::vector<field_entry> columns;
  parse_fields(reply_columns(false, "cod_domanda string,descrizione string,appezzamento int"),
               columns);
  row_packer rows;
  for (const auto& item : p.lists[0]) {
    statement st(db.handle(),
                 "SELECT cod_domanda, descrizione, appezzamento FROM domande_appezzamenti "
                 "WHERE id_particella = ?1 ORDER BY id");
    st.bind(1, item[0].integer);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
      for (size_t c = 0; c < columns.size(); ++c)
        put_value(rows.row(), columns[c].type, st.get(), int(c));
      rows.end_row();
    }
    if (rc != SQLITE_DONE) return sql_failure(db);
  }
  return rows.finish();
}

// The card, user and address id of the tree-unit services, checked
// against the session's user; "" when they hold.
std::string check_unit_request(gis_database& db, const strict_params& p, const std::string& user) {
  if (p.values.size() != 3) return "Servizio mal definito: parametri";
  statement st(db.handle(), "SELECT id_indirizzo FROM utenti_dati WHERE utente = ?1");
  st.bind(1, user);
  if (p.values[1].text != user || st.step() != SQLITE_ROW || st.integer(0) != p.values[2].integer)
    return "Utente o indirizzo diversi da quelli della sessione";
  statement card(db.handle(), "SELECT 1 FROM schede_vino WHERE iden_sche = ?1 AND scaduta = 0");
  card.bind(1, p.values[0].integer);
  if (card.step() != SQLITE_ROW)
    return "Scheda sconosciuta o archiviata: " + std::to_string(p.values[0].integer);
  return "";
}

service_result delete_units(gis_database& db, const strict_params& p, const std::string& user,
                            int32_t) {
  if (std::string why = check_unit_request(db, p, user); !why.empty())
    return failure(kBadParameters, why);
  statement st(db.handle(), "DELETE FROM tolmunar WHERE tipo_unar = ?1 AND iden_regi = ?2");
  st.bind(1, kVineUnitType).bind(2, "RILI" + std::to_string(p.values[0].integer));
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  return no_rows();
}

service_result insert_units(gis_database& db, const strict_params& p, const std::string& user,
                            int32_t rights) {
  service_result deleted = delete_units(db, p, user, rights);
  if (deleted.status != 1) return deleted;
  statement st(
      db.handle(),
      "INSERT INTO tolmunar(id_particella, unar, tipo_unar, sesto_su_fila, sesto_tra_file, "
      "num_ceppi, anno_impi, forma_all, flag_irri, cod_varieta, campagna, iden_regi) "
      "SELECT p.id_particella, 1 + coalesce((SELECT max(unar) FROM tolmunar u "
      "WHERE u.id_particella = p.id_particella), 0), ?2, s.sest_sufi, s.sest_traf, "
      "s.dens_cepp, CAST(substr(s.data_iniz, 1, 4) AS INTEGER), s.form_alle, s.tipo_irri, "
      "s.vari_uvaa, CAST(substr(coalesce(s.data_camp, ''), 1, 4) AS INTEGER), ?3 "
      "FROM schede_vino s JOIN particelle p ON p.maxx > s.minx AND p.minx < s.maxx "
      "AND p.maxy > s.miny AND p.miny < s.maxy WHERE s.iden_sche = ?1");
  st.bind(1, p.values[0].integer)
      .bind(2, kVineUnitType)
      .bind(3, "RILI" + std::to_string(p.values[0].integer));
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  if (sqlite3_changes(db.handle()) == 0)
    return failure(kBadParameters, "Nessuna particella tocca il rilievo");
  return no_rows();
}

struct named_action {
  const char* name;
  save_action run;
};
const named_action kActions[] = {
    {"vino_update", update_card},   {"vino_insert", insert_card},
    {"vino_archive", archive_card}, {"vino_applications", applications},
    {"vino_units", insert_units},   {"vino_units_delete", delete_units},
};

std::vector<strict_service> service_rows() {
  const int32_t change = kRightRead | kRightWrite;
  return {
      {"load_rili_sche_vino_new", 1, "strict:i",
       reply_columns(false,
                     "data_camp string,codi_tecn string,codi_ente int,stat_colt int,"
                     "data_impi string,sest_traf int,sest_sufi int,pali_test int,pali_tess int,"
                     "dist_pali int,tipo_fili int,pres_anco int,tipo_irri int,vera_form_alle int,"
                     "form_alle int,vari_uvaa int,vari_acce int,dens_cepp int,tipo_colt int,"
                     "giac_terr int,tipo_lavo int,pali_usat int,fili_usat int,codi_doma string,"
                     "nume_appe string"),
       "SELECT data_camp, codi_tecn, codi_ente, stat_colt, data_iniz, sest_traf, sest_sufi, "
       "pali_test, pali_tess, dist_pali, tipo_fili, pres_anco, tipo_irri, vera_form_alle, "
       "form_alle, vari_uvaa, vari_acce, dens_cepp, tipo_colt, giac_terr, tipo_lavo, "
       "pali_usat, fili_usat, codi_doma, CAST(nume_appe AS TEXT) FROM schede_vino "
       "WHERE iden_sche = ?1 AND scaduta = 0",
       kRightRead},
      {"aggiorna_rili_sche_vino_new", 2, "strict:" VELMO_CARD_LAYOUT "TIi:vino_update", "", "",
       change},
      {"inserisci_rili_sche_vino_new", 2, "strict:g" VELMO_CARD_LAYOUT "gdgdTI:vino_insert", "", "",
       change},
      {"scadi_rili_sche_vino", 2, "strict:i:vino_archive", "", "", change},
      {"elenco_domande_appezzamenti", 13, "strict:*[i]:vino_applications",
       reply_columns(false, "cod_domanda string,descrizione string,appezzamento int"), "",
       kRightRead},
      {"insert_rili_unar", 2, "strict:iti:vino_units", "", "", change},
      {"scari_rili_unar", 2, "strict:iti:vino_units_delete", "", "", change},
  };
}

}  // namespace

save_action find_vino_action(std::string_view name) {
  for (const named_action& a : kActions)
    if (name == a.name) return a.run;
  return nullptr;
}

bool put_vino_demo(gis_database& db, const std::string& application, std::string& why) {
  if (!db.exec("SAVEPOINT vino_demo")) {
    why = db.error();
    return false;
  }
  std::string failed;
  if (!db.exec(kTables)) failed = db.error();
  for (const deco_row& r : kDecodes) {
    if (!failed.empty()) break;
    statement st(db.handle(), "INSERT INTO unar_deco VALUES(?1, ?2, ?3, ?4, ?5)");
    st.bind(1, int64_t(r.type))
        .bind(2, std::string(r.field))
        .bind(3, std::string(r.code))
        .bind(4, std::string(r.description))
        .bind(5, std::string(r.flag));
    if (st.step() != SQLITE_DONE) failed = db.error();
  }
  if (failed.empty()) {
    statement st(db.handle(),
                 "INSERT INTO unar_deco VALUES(0, 'TIPO_UNAR', ?1, 'Vigneto da rilievo', '0')");
    st.bind(1, std::to_string(kVineUnitType));
    if (st.step() != SQLITE_DONE) failed = db.error();
  }
  if (failed.empty() && put_strict_services(db, application, service_rows(), failed) &&
      db.exec("RELEASE vino_demo"))
    return true;
  why = failed.empty() ? db.error() : failed;
  db.exec("ROLLBACK TO vino_demo; RELEASE vino_demo");
  return false;
}

}  // namespace gisserver
