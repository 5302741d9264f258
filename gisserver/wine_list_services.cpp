#include "gisserver/wine_list_services.h"

#include <sqlite3.h>

#include <vector>

#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/strict_params.h"

namespace gisserver {

namespace {

constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kSqlFailed = 5;

// The wine parcels of the work lists, by municipality (a parcel of the
// registry, id_particella, or 0 for one the registry lacks); unar counts
// the parcel's tree units as of the last recalculation, scomposto tells a
// parcel split into vine polygons, whose vine record is id_vite (0 none).
const char* const kTables = R"sql(
CREATE TABLE IF NOT EXISTS vino_province(cod_prov INTEGER PRIMARY KEY, sigla TEXT NOT NULL,
  deno_prov TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS vino_comuni(cod_nazionale TEXT PRIMARY KEY, nome TEXT NOT NULL,
  cod_prov INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS vino_particelle(id INTEGER PRIMARY KEY, id_lav INTEGER NOT NULL,
  id_particella INTEGER NOT NULL, cod_nazionale TEXT NOT NULL, foglio TEXT NOT NULL,
  particella TEXT NOT NULL, sub TEXT NOT NULL, lavorata TEXT NOT NULL, unar INTEGER NOT NULL,
  scomposto INTEGER NOT NULL, id_vite INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS vino_vassoio(utente TEXT NOT NULL, id_particella INTEGER NOT NULL,
  PRIMARY KEY(utente, id_particella));
CREATE TABLE IF NOT EXISTS utente_software(utente TEXT NOT NULL, codice_software TEXT NOT NULL,
  PRIMARY KEY(utente, codice_software));
CREATE TABLE IF NOT EXISTS vino_caricate(id_lav INTEGER NOT NULL, id_particella INTEGER NOT NULL,
  PRIMARY KEY(id_lav, id_particella));
CREATE TABLE IF NOT EXISTS vino_decodifiche(cod_nazionale TEXT NOT NULL, foglio INTEGER NOT NULL,
  particella TEXT NOT NULL, id_testo TEXT NOT NULL);
)sql";

constexpr const char* kLoaderSoftware = "VINELOADER";

constexpr const char* kWorkListColumns = "id_lav int,prov_rif string(20),DESCRIZIONE string(255)";
#define VELMO_WORK_LISTS "SELECT id_lav, provrif, descrizione FROM lavorazioni WHERE"
#define VELMO_OWN_LIST " AND l.utente = :user"

// The wine parcels of a list of the session's user (VELMO_OWN_LIST after the
// numbered parameters, which SQLite must see first), by the two filters.
#define VELMO_WINE_PARCELS                                                                 \
  " FROM vino_particelle v JOIN vino_comuni c USING(cod_nazionale) JOIN lavorazioni l ON " \
  "l.id_lav = v.id_lav WHERE"
#define VELMO_WINE_FILTERS(sel1, flag1, sel2, flag2)                                              \
  " AND (?" flag1 " = 1 OR (v.unar > 0) = ?" sel1 ") AND (?" flag2 " = 1 OR v.scomposto = ?" sel2 \
  ")"

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

// Every parcel of a vine record into the user's tray, or none.
service_result fill_tray(gis_database& db, const strict_params& p, const std::string& user,
                         int32_t) {
  if (p.values.size() != 1 || p.lists.size() != 1)
    return failure(kBadParameters, "Servizio mal definito: vassoio");
  if (p.values[0].text != user)
    return failure(kBadParameters, "Parametri non validi: utente diverso da quello collegato");
  for (const auto& item : p.lists[0])
    if (item[1].text != user)
      return failure(kBadParameters, "Parametri non validi: utente diverso da quello collegato");
  if (!db.exec("SAVEPOINT wine_tray")) return failure(kSqlFailed, db.error());
  for (const auto& item : p.lists[0]) {
    if (item[0].integer == 0) continue;
    statement st(db.handle(),
                 "INSERT OR IGNORE INTO vino_vassoio SELECT ?1, id_particella FROM "
                 "vino_particelle WHERE id_vite = ?2 AND id_particella <> 0");
    st.bind(1, user).bind(2, item[0].integer);
    if (st.step() != SQLITE_DONE) {
      const std::string why = sqlite3_errmsg(db.handle());
      db.exec("ROLLBACK TO wine_tray; RELEASE wine_tray");
      return failure(kSqlFailed, why);
    }
  }
  if (!db.exec("RELEASE wine_tray")) return failure(kSqlFailed, db.error());
  return pack_rows(velmo::bin_store(0), 0);
}

// The loader's changes are refused to a user whose software lacks the
// loader, whatever the client checked.
bool has_loader_software(gis_database& db, const std::string& user) {
  statement st(db.handle(),
               "SELECT 1 FROM utente_software WHERE upper(utente) = upper(?1) AND "
               "upper(codice_software) = ?2");
  st.bind(1, user).bind(2, kLoaderSoftware);
  return st.step() == SQLITE_ROW;
}

service_result not_a_loader() {
  return failure(kNoRights, "Utente non autorizzato a caricare dati VINO");
}

service_result sql_failure(gis_database& db) {
  return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
}

bool own_list(gis_database& db, int64_t list, const std::string& user, const char* prov_rif) {
  statement st(db.handle(),
               "SELECT 1 FROM lavorazioni WHERE id_lav = ?1 AND utente = ?2 AND (?3 IS NULL OR "
               "provrif = ?3)");
  st.bind(1, list).bind(2, user);
  if (prov_rif) st.bind(3, std::string(prov_rif));
  return st.step() == SQLITE_ROW;
}

service_result empty_loaded(gis_database& db, const strict_params&, const std::string& user,
                            int32_t) {
  if (!has_loader_software(db, user)) return not_a_loader();
  if (!db.exec("DELETE FROM vino_caricate")) return failure(kSqlFailed, db.error());
  return pack_rows(velmo::bin_store(0), 0);
}

// Every item (list, parcel) or none: a list not the user's refuses all.
service_result insert_loaded(gis_database& db, const strict_params& p, const std::string& user,
                             int32_t) {
  if (!has_loader_software(db, user)) return not_a_loader();
  if (p.lists.size() != 1) return failure(kBadParameters, "Servizio mal definito: inserimento");
  for (const auto& item : p.lists[0])
    if (!own_list(db, item[0].integer, user, nullptr))
      return failure(kBadParameters,
                     "Elenco di lavorazione sconosciuto: " + std::to_string(item[0].integer));
  if (!db.exec("SAVEPOINT wine_load")) return failure(kSqlFailed, db.error());
  for (const auto& item : p.lists[0]) {
    statement st(db.handle(), "INSERT OR IGNORE INTO vino_caricate VALUES(?1, ?2)");
    st.bind(1, item[0].integer).bind(2, item[1].integer);
    if (st.step() != SQLITE_DONE) {
      service_result why = sql_failure(db);
      db.exec("ROLLBACK TO wine_load; RELEASE wine_load");
      return why;
    }
  }
  if (!db.exec("RELEASE wine_load")) return failure(kSqlFailed, db.error());
  return pack_rows(velmo::bin_store(0), 0);
}

// The work list's own parcels into the loaded table.
service_result process_list(gis_database& db, const strict_params& p, const std::string& user,
                            int32_t) {
  if (!has_loader_software(db, user)) return not_a_loader();
  if (p.values.size() != 2) return failure(kBadParameters, "Servizio mal definito: elenco");
  if (!own_list(db, p.values[1].integer, user, p.values[0].text.c_str()))
    return failure(kBadParameters,
                   "Elenco di lavorazione sconosciuto: " + std::to_string(p.values[1].integer));
  statement st(db.handle(),
               "INSERT OR IGNORE INTO vino_caricate SELECT id_lav, id_particella FROM "
               "lavorazione_particelle WHERE id_lav = ?1");
  st.bind(1, p.values[1].integer);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  return pack_rows(velmo::bin_store(0), 0);
}

std::vector<strict_service> service_rows() {
  return {
      {"elenco_id_lavorazione_filtrata", 1, "strict:ti", reply_columns(false, kWorkListColumns),
       VELMO_WORK_LISTS " anno = ?2 AND ?1 = :user AND utente = :user ORDER BY id_lav", kRightRead},
      {"elenco_id_lavorazione", 1, "strict:i", reply_columns(false, kWorkListColumns),
       VELMO_WORK_LISTS " anno = ?1 AND utente = :user ORDER BY id_lav", kRightRead},
      {"elenco_provincie", 1, "strict:i", reply_columns(false, "cod_prov int,deno_prov string(50)"),
       "SELECT cod_prov, deno_prov FROM vino_province WHERE cod_prov IN (SELECT "
       "c.cod_prov" VELMO_WINE_PARCELS " v.id_lav = ?1" VELMO_OWN_LIST ") ORDER BY deno_prov",
       kRightRead},
      {"elenco_comuni", 1, "strict:iiiiii",
       reply_columns(false, "cod_nazionale string(4),nome string(120)"),
       "SELECT DISTINCT c.cod_nazionale, c.nome" VELMO_WINE_PARCELS
       " c.cod_prov = ?1 AND v.id_lav = ?6" VELMO_WINE_FILTERS("2", "3", "4", "5") VELMO_OWN_LIST
       " ORDER BY c.nome",
       kRightRead},
      {"elenco_particelle_vino_elenco_v2", 1, "strict:TiIiIitTi",
       reply_columns(false,
                     "cod_nazionale string(4),foglio string(10),particella string(10),"
                     "sub string(5),lavorata string(1),unar string(10),vite string(12),"
                     "id_particella string(12)"),
       "SELECT v.cod_nazionale, v.foglio, v.particella, v.sub, v.lavorata, CAST(v.unar AS TEXT), "
       "CAST(v.id_vite AS TEXT), CAST(v.id_particella AS TEXT)" VELMO_WINE_PARCELS
       " c.cod_prov = ?2 AND v.cod_nazionale = ?7 AND v.id_lav = ?9 AND (?1 IS NULL OR ?1 = "
       "l.provrif) AND (?8 IS NULL OR ?8 = l.provrif)" VELMO_WINE_FILTERS("3", "4", "5", "6")
           VELMO_OWN_LIST
       " ORDER BY CAST(v.foglio AS INTEGER), CAST(v.particella AS INTEGER), v.sub",
       kRightRead},
      {"ricalcola_comune_vino", 2, "strict:it", "",
       "UPDATE vino_particelle SET unar = (SELECT count(*) FROM tolmunar t WHERE t.id_particella "
       "= vino_particelle.id_particella) WHERE cod_nazionale = ?2 AND cod_nazionale IN (SELECT "
       "cod_nazionale FROM vino_comuni WHERE cod_prov = ?1)",
       kRightRead | kRightWine},
      {"carica_vassoio_particelle", 4, "strict:[t]*[it]:wine_tray", "", "",
       kRightRead | kRightWine},
      // The loader's.
      {"elenco_software_per_utente", 1, "strict:t",
       reply_columns(false, "CODICE_SOFTWARE string(30)"),
       "SELECT codice_software FROM utente_software WHERE upper(utente) = upper(?1) AND "
       "upper(?1) = upper(:user) ORDER BY codice_software",
       kRightRead},
      {"decode_particella", 1, "strict:titt", reply_columns(false, "id_particella string(12)"),
       "SELECT CAST(p.id_particella AS TEXT) FROM particelle p JOIN fogli f USING(id_foglio) "
       "WHERE p.comune = ?1 AND f.numero = ?2 AND p.particella = ltrim(?3, '0') AND ?4 IS NOT "
       "NULL UNION ALL SELECT id_testo FROM vino_decodifiche WHERE cod_nazionale = ?1 AND "
       "foglio = ?2 AND particella = ?3",
       kRightRead},
      {"exists_particella_vino", 1, "strict:i", reply_columns(false, "esiste string(1)"),
       "SELECT CASE WHEN EXISTS (SELECT 1 FROM vino_caricate WHERE id_particella = ?1) THEN '1' "
       "ELSE '0' END",
       kRightRead},
      {"svuota_particella_vino", 2, "strict::wine_empty_loaded", "", "", kRightRead},
      {"insert_particella_vino", 4, "strict:*[ii]:wine_insert_loaded", "", "", kRightRead},
      {"processa_elenco", 2, "strict:ti:wine_process_list", "", "", kRightRead},
  };
}

}  // namespace

save_action find_wine_list_action(std::string_view name) {
  if (name == "wine_tray") return &fill_tray;
  if (name == "wine_empty_loaded") return &empty_loaded;
  if (name == "wine_insert_loaded") return &insert_loaded;
  if (name == "wine_process_list") return &process_list;
  return nullptr;
}

bool put_wine_list_services(gis_database& db, const std::string& application, std::string& why) {
  if (!db.exec(kTables)) {
    why = db.error();
    return false;
  }
  return put_strict_services(db, application, service_rows(), why);
}

}  // namespace gisserver
