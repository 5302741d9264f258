#include "gisserver/peoplebook_services.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/text_utils.h"
#include "core/value_types.h"
#include "gisserver/entity_services.h"
#include "gisserver/login_check.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/write_transaction.h"

namespace gisserver {

namespace {

constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kNotOwnUser = 41;
constexpr uint32_t kNothingDone = 42;

constexpr const char* kPeoplebookTables = R"sql(
CREATE TABLE IF NOT EXISTS pb_soggetti(soggetto TEXT PRIMARY KEY, cf_soggetto TEXT NOT NULL UNIQUE,
  cognome TEXT NOT NULL, nome TEXT NOT NULL, sesso TEXT NOT NULL DEFAULT '',
  data_nascita TEXT NOT NULL DEFAULT '', comu_nascita TEXT NOT NULL DEFAULT '',
  denocomu_nascita TEXT NOT NULL DEFAULT '', prov_nascita TEXT NOT NULL DEFAULT '',
  cap_nascita TEXT NOT NULL DEFAULT '',
  comu_residenza TEXT NOT NULL DEFAULT '', denocomu_residenza TEXT NOT NULL DEFAULT '',
  prov_residenza TEXT NOT NULL DEFAULT '', cap_residenza TEXT NOT NULL DEFAULT '',
  tipovia_residenza TEXT NOT NULL DEFAULT '', via_residenza TEXT NOT NULL DEFAULT '',
  nciv_residenza TEXT NOT NULL DEFAULT '',
  comu_domicilio TEXT NOT NULL DEFAULT '', denocomu_domicilio TEXT NOT NULL DEFAULT '',
  prov_domicilio TEXT NOT NULL DEFAULT '', cap_domicilio TEXT NOT NULL DEFAULT '',
  tipovia_domicilio TEXT NOT NULL DEFAULT '', via_domicilio TEXT NOT NULL DEFAULT '',
  nciv_domicilio TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '', cellulare TEXT NOT NULL DEFAULT '',
  tel_casa TEXT NOT NULL DEFAULT '', tel_ufficio TEXT NOT NULL DEFAULT '',
  fax TEXT NOT NULL DEFAULT '', sitoweb TEXT NOT NULL DEFAULT '', msn TEXT NOT NULL DEFAULT '',
  skype TEXT NOT NULL DEFAULT '', url TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS pb_associazioni(utente TEXT NOT NULL, soggetto TEXT NOT NULL,
  PRIMARY KEY(utente, soggetto));
CREATE TABLE IF NOT EXISTS pb_schede(utente TEXT PRIMARY KEY, email TEXT NOT NULL DEFAULT '',
  cellulare TEXT NOT NULL DEFAULT '', tel_casa TEXT NOT NULL DEFAULT '',
  tel_ufficio TEXT NOT NULL DEFAULT '', fax TEXT NOT NULL DEFAULT '',
  sitoweb TEXT NOT NULL DEFAULT '', msn TEXT NOT NULL DEFAULT '', skype TEXT NOT NULL DEFAULT '',
  url TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS pb_comuni(codcomu TEXT PRIMARY KEY, denocomu TEXT NOT NULL,
  prov TEXT NOT NULL, cap TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS pb_cap(cap TEXT NOT NULL, indirizzo TEXT NOT NULL,
  PRIMARY KEY(cap, indirizzo));
CREATE TABLE IF NOT EXISTS pb_vie(codcomu TEXT NOT NULL, prefisso TEXT NOT NULL,
  indirizzo TEXT NOT NULL, PRIMARY KEY(codcomu, prefisso, indirizzo));
CREATE TABLE IF NOT EXISTS pb_tipi_vie(prefisso TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS pb_sso_parametri(name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS pb_import_log(utente TEXT NOT NULL, tabella TEXT NOT NULL,
  n INTEGER NOT NULL, PRIMARY KEY(utente, tabella));
)sql";

// The registry tables of the export and import: their columns in the
// order of the CSV fields, and the fields (from 1) that key a line.
struct registry_table {
  const char* code;  // of QuantiRecordsImportati
  const char* export_service;
  const char* import_service;
  const char* table;
  std::vector<const char*> columns;
  std::vector<int> keys;
};

const std::array<registry_table, 6>& registry_tables() {
  // clang-format off
  static const std::array<registry_table, 6> tables = {{
      {"SOGG", "esporta_soggetti", "importa_soggetti", "pb_reg_soggetti",
       {"COGNOME", "NOME", "CF_SOGGETTO", "SESSO", "DATA_NASCITA", "COMU_NASCITA", "CAP_NASCITA",
        "COMU_RESIDENZA", "CAP_RESIDENZA", "TIPOVIA_RESIDENZA", "VIA_RESIDENZA", "NCIV_RESIDENZA",
        "COMU_DOMICILIO", "CAP_DOMICILIO", "TIPOVIA_DOMICILIO", "VIA_DOMICILIO", "NCIV_DOMICILIO",
        "EMAIL", "CELLULARE", "TEL_CASA", "TEL_UFFICIO", "FAX", "SITOWEB", "URL", "SOGGETTO",
        "NOTE", "DATA_INIZIO_VAL", "DATA_FINE_VAL"},
       {3, 25}},
      {"SCHEDE", "esporta_schede_utente", "importa_schede_utente", "pb_reg_schede",
       {"UTENTE", "EMAIL", "CELLULARE", "TEL_CASA", "TEL_UFFICIO", "FAX", "SITOWEB", "MSN", "SKYPE",
        "URL"},
       {1}},
      {"PROFILI", "esporta_profili_utente", "importa_profili_utente", "pb_reg_profili",
       {"UTENTE", "CF_SOGGETTO"},
       {1, 2}},
      {"COMU", "esporta_comuni", "importa_comuni", "pb_reg_comuni",
       {"CODCOMU", "ISTATP", "ISTATC", "CAP", "DENOCOMU", "DENOCOMU_BREVE", "PROV", "REGIONE",
        "ZONA_ALTIMETRICA", "DATA_INIZIO_VAL", "DATA_AGG", "NOTE"},
       {1, 5, 7}},
      {"CAP", "esporta_cap", "importa_cap", "pb_reg_cap",
       {"CAP", "ISTATP", "ISTATC", "INDIRIZZO"},
       {1, 2, 3, 4}},
      {"VIE", "esporta_vie", "importa_vie", "pb_reg_vie",
       {"CODCOMU", "PREFISSO", "INDIRIZZO"},
       {1, 2, 3}},
  }};
  // clang-format on
  return tables;
}

std::string joined(const registry_table& t, const char* suffix, bool keys_only = false) {
  std::string out;
  auto add = [&](const char* column) {
    out += (out.empty() ? "" : ", ") + std::string(column) + suffix;
  };
  if (keys_only)
    for (int k : t.keys) add(t.columns[size_t(k - 1)]);
  else
    for (const char* c : t.columns) add(c);
  return out;
}

std::string registry_schema() {
  std::string sql;
  for (const registry_table& t : registry_tables())
    sql += std::string("CREATE TABLE IF NOT EXISTS ") + t.table + "(" +
           joined(t, " TEXT NOT NULL DEFAULT ''") + ", PRIMARY KEY(" + joined(t, "", true) +
           "));\n";
  return sql;
}

constexpr const char* kCardColumns =
    "email string,cellulare string,TEL_CASA string,TEL_UFFICIO string,FAX string,"
    "SITOWEB string,MSN string,SKYPE string,URL string";

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

service_result sql_failure(gis_database& db) {
  return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
}

// The first value must name the session's own user.
bool own_user(const strict_params& p, const std::string& user) {
  return !p.values.empty() && p.values[0].type == strict_value::kind::text &&
         p.values[0].text == user;
}

service_result not_own_user() {
  return failure(kNotOwnUser, "Utente diverso da quello della sessione");
}

// The rows of a query on the session's own user (?1), every column as text.
service_result own_rows(gis_database& db, const strict_params& p, const std::string& user,
                        const char* sql, int columns) {
  if (!own_user(p, user)) return not_own_user();
  statement st(db.handle(), sql);
  st.bind(1, p.values[0].text);
  row_packer rows;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) put_value(rows.row(), velmo::vt_text, st.get(), c);
    rows.end_row();
  }
  if (rc != SQLITE_DONE) return sql_failure(db);
  return rows.finish();
}

service_result find_association(gis_database& db, const strict_params& p, const std::string& user,
                                int32_t) {
  return own_rows(db, p, user,
                  "SELECT soggetto FROM pb_associazioni WHERE utente = ?1 ORDER BY soggetto", 1);
}

service_result user_card(gis_database& db, const strict_params& p, const std::string& user,
                         int32_t) {
  return own_rows(db, p, user,
                  "SELECT email, cellulare, tel_casa, tel_ufficio, fax, sitoweb, msn, skype, url "
                  "FROM pb_schede WHERE utente = ?1",
                  9);
}

service_result dissociate(gis_database& db, const strict_params& p, const std::string& user,
                          int32_t) {
  if (!own_user(p, user)) return not_own_user();
  const bool by_tax_code = p.values.size() == 2;
  statement st(db.handle(), by_tax_code
                                ? "DELETE FROM pb_associazioni WHERE utente = ?1 AND soggetto IN "
                                  "(SELECT soggetto FROM pb_soggetti WHERE cf_soggetto = ?2)"
                                : "DELETE FROM pb_associazioni WHERE utente = ?1");
  st.bind(1, p.values[0].text);
  if (by_tax_code) st.bind(2, p.values[1].text);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  if (sqlite3_changes(db.handle()) == 0)
    return failure(kNothingDone, "Nessuna associazione da rimuovere");
  return pack_rows(velmo::bin_store(0), 0);
}

// "DD/MM/YYYY" as the table keeps dates, "YYYYMMDD"; other texts as they are.
std::string compact_date(const std::string& text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return text;
  return text.substr(6, 4) + text.substr(3, 2) + text.substr(0, 2);
}

bool all_texts(const strict_params& p) {
  for (const strict_value& v : p.values)
    if (v.type != strict_value::kind::text) return false;
  return true;
}

// A person's municipality columns (name, province) follow its code; an
// unknown code leaves them empty.
constexpr const char* kPlace =
    "COALESCE((SELECT denocomu FROM pb_comuni WHERE codcomu = ?%1$d), ''), "
    "COALESCE((SELECT prov FROM pb_comuni WHERE codcomu = ?%1$d), '')";

// One write of a person: the texts bound in order, the date made compact.
service_result write_person(gis_database& db, const strict_params& p, const std::string& sql,
                            int date_at) {
  if (p.values.size() != 26 || !all_texts(p)) return failure(kSqlFailed, "Parametri errati");
  statement st(db.handle(), sql.c_str());
  for (int i = 0; i < 26; ++i)
    st.bind(i + 1, i + 1 == date_at ? compact_date(p.values[i].text) : p.values[i].text);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  if (sqlite3_changes(db.handle()) == 0) return failure(kNothingDone, "Soggetto non trovato");
  return pack_rows(velmo::bin_store(0), 0);
}

std::string place_of(int code_at) {
  char text[256];
  std::snprintf(text, sizeof text, kPlace, code_at);
  return text;
}

// 1 COGNOME 2 NOME 3 CF 4 SESSO 5 DATA 6 COMU_N 7 CAP_N 8 COMU_R 9 CAP_R
// 10 TIPOVIA_R 11 VIA_R 12 NCIV_R 13 COMU_D 14 CAP_D 15 TIPOVIA_D 16 VIA_D
// 17 NCIV_D 18 EMAIL 19 CELL 20 TEL_CASA 21 TEL_UFF 22 FAX 23 SITO 24 MSN
// 25 SKYPE 26 URL
service_result insert_person(gis_database& db, const strict_params& p, const std::string&,
                             int32_t rights) {
  if ((rights & (kRightWrite | kRightRegistry)) == 0) return failure(kNoRights, kNoRightsText);
  const std::string sql =
      "INSERT INTO pb_soggetti VALUES((SELECT 'S' || printf('%04d', "
      "COALESCE(MAX(CAST(substr(soggetto, 2) AS INTEGER)), 0) + 1) FROM pb_soggetti), "
      "?3, ?1, ?2, ?4, ?5, ?6, " +
      place_of(6) + ", ?7, ?8, " + place_of(8) + ", ?9, ?10, ?11, ?12, ?13, " + place_of(13) +
      ", ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26)";
  return write_person(db, p, sql, 5);
}

// 1 COGNOME 2 NOME 3 SESSO 4 DATA 5 COMU_N 6 CAP_N 7 COMU_R 8 CAP_R 9 VIA_R
// 10 NCIV_R 11 COMU_D 12 CAP_D 13 VIA_D 14 NCIV_D 15 EMAIL 16 CELL
// 17 TEL_CASA 18 TEL_UFF 19 FAX 20 TIPOVIA_R 21 TIPOVIA_D 22 SITO 23 MSN
// 24 SKYPE 25 URL 26 CF (the key)
service_result update_person(gis_database& db, const strict_params& p, const std::string& user,
                             int32_t rights) {
  // Without the registry right only the person associated with the user.
  if ((rights & kRightRegistry) == 0) {
    if (p.values.size() != 26 || !all_texts(p)) return failure(kSqlFailed, "Parametri errati");
    statement own(db.handle(),
                  "SELECT 1 FROM pb_associazioni a JOIN pb_soggetti s ON s.soggetto = a.soggetto "
                  "WHERE a.utente = ?1 AND s.cf_soggetto = ?2");
    own.bind(1, user).bind(2, p.values[25].text);
    const int rc = own.step();
    if (rc == SQLITE_DONE)
      return failure(kNoRights,
                     "Diritti insufficienti: il soggetto non \xC3\xA8 associato all'utente");
    if (rc != SQLITE_ROW) return sql_failure(db);
  }
  const std::string sql =
      "UPDATE pb_soggetti SET cognome = ?1, nome = ?2, sesso = ?3, data_nascita = ?4, "
      "comu_nascita = ?5, (denocomu_nascita, prov_nascita) = (SELECT " +
      place_of(5) +
      "), cap_nascita = ?6, comu_residenza = ?7, (denocomu_residenza, prov_residenza) = "
      "(SELECT " +
      place_of(7) +
      "), cap_residenza = ?8, via_residenza = ?9, "
      "nciv_residenza = ?10, comu_domicilio = ?11, (denocomu_domicilio, prov_domicilio) = "
      "(SELECT " +
      place_of(11) +
      "), cap_domicilio = ?12, via_domicilio = ?13, "
      "nciv_domicilio = ?14, email = ?15, cellulare = ?16, tel_casa = ?17, tel_ufficio = ?18, "
      "fax = ?19, tipovia_residenza = ?20, tipovia_domicilio = ?21, sitoweb = ?22, msn = ?23, "
      "skype = ?24, url = ?25 WHERE cf_soggetto = ?26";
  return write_person(db, p, sql, 4);
}

service_result insert_street(gis_database& db, const strict_params& p, const std::string&,
                             int32_t rights) {
  if ((rights & (kRightWrite | kRightRegistry)) == 0) return failure(kNoRights, kNoRightsText);
  if (p.values.size() != 3 || !all_texts(p)) return failure(kSqlFailed, "Parametri errati");
  statement st(db.handle(),
               "INSERT OR IGNORE INTO pb_vie(codcomu, prefisso, indirizzo) VALUES(?1, ?2, ?3)");
  for (int i = 0; i < 3; ++i) st.bind(i + 1, p.values[i].text);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  return pack_rows(velmo::bin_store(0), 0);
}

// The person named by tax code or key; a user keeps at most one.
service_result associate(gis_database& db, const strict_params& p, const std::string& user,
                         int32_t) {
  if (!own_user(p, user)) return not_own_user();
  if (p.values.size() != 2 || !all_texts(p)) return failure(kSqlFailed, "Parametri errati");
  {
    // A person bound to another user stays his.
    statement other(db.handle(),
                    "SELECT a.utente FROM pb_associazioni a JOIN pb_soggetti s ON s.soggetto = "
                    "a.soggetto WHERE (s.cf_soggetto = ?2 OR s.soggetto = ?2) AND a.utente <> ?1 "
                    "LIMIT 1");
    other.bind(1, p.values[0].text).bind(2, p.values[1].text);
    const int rc = other.step();
    if (rc == SQLITE_ROW)
      return failure(kNoRights, "Soggetto gi\xC3\xA0 associato a un altro utente");
    if (rc != SQLITE_DONE) return sql_failure(db);
  }
  statement st(db.handle(),
               "INSERT INTO pb_associazioni(utente, soggetto) SELECT ?1, soggetto FROM "
               "pb_soggetti WHERE (cf_soggetto = ?2 OR soggetto = ?2) AND NOT EXISTS "
               "(SELECT 1 FROM pb_associazioni WHERE utente = ?1) LIMIT 1");
  st.bind(1, p.values[0].text);
  st.bind(2, p.values[1].text);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  if (sqlite3_changes(db.handle()) == 0)
    return failure(kNothingDone, "Soggetto non trovato o utente gi\xC3\xA0 associato");
  return pack_rows(velmo::bin_store(0), 0);
}

// The user, nine contacts, the user again: both must be the session's.
service_result update_card(gis_database& db, const strict_params& p, const std::string& user,
                           int32_t) {
  if (!own_user(p, user) || p.values.size() != 11 || p.values[10].text != user)
    return not_own_user();
  statement st(db.handle(),
               "INSERT OR REPLACE INTO pb_schede(utente, email, cellulare, tel_casa, tel_ufficio, "
               "fax, sitoweb, msn, skype, url) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  for (int i = 0; i < 10; ++i) st.bind(i + 1, p.values[i].text);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  return pack_rows(velmo::bin_store(0), 0);
}

constexpr uint32_t kNotAllowed = 20101;
constexpr uint32_t kUnknownUser = 20102;
constexpr uint32_t kBrokenRule = 20103;
constexpr uint32_t kSamePassword = 20104;

// The rule of the password parameters the new password breaks, or "".
// A switch holds unless its value is "NO"; a length below 1 asks nothing.
std::string broken_rule(gis_database& db, const std::string& password, const std::string& user) {
  if (velmo::to_upper(password) == velmo::to_upper(user)) return "uguale al nome utente";
  size_t upper = 0, lower = 0, digits = 0;
  for (unsigned char c : password) {
    if (c >= 'A' && c <= 'Z') ++upper;
    else if (c >= 'a' && c <= 'z') ++lower;
    else if (c >= '0' && c <= '9') ++digits;
  }
  statement st(db.handle(), "SELECT name, value FROM pb_sso_parametri");
  while (st.step() == SQLITE_ROW) {
    const std::string name = st.text(0), value = st.text(1);
    const bool on = value != "NO";
    if (name == "SSO_UC_LETTERS" && on && upper == 0) return "maiuscola";
    if (name == "SSO_LC_LETTERS" && on && lower == 0) return "minuscola";
    if (name == "SSO_LETTERS" && on && upper + lower == 0) return "lettera";
    if (name == "SSO_NUMBERS" && on && digits == 0) return "numero";
    if (name == "SSO_SYMBOLS" && on && upper + lower + digits == password.size()) return "simbolo";
    if (name == "SSO_PASS_LENGHT") {
      // Counted in characters of the client's code page, as it counts them.
      size_t characters = 0;
      for (unsigned char c : password) characters += (c & 0xC0) != 0x80;
      const int32_t least = velmo::string_to_int(value);
      if (least >= 1 && characters < size_t(least)) return "lunghezza";
    }
  }
  return "";
}

// Target user, new password, session user.
service_result change_password(gis_database& db, const strict_params& p, const std::string& user,
                               int32_t rights) {
  const std::string& target = p.values[0].text;
  const std::string& password = p.values[1].text;
  if (p.values[2].text != user || (target != user && (rights & kRightRegistry) == 0))
    return failure(kNotAllowed, "Non hai i privilegi sufficienti per operare sull'utente");
  std::optional<user_row> row = db.find_user(target);
  if (!row) return failure(kUnknownUser, "Nome utente sconosciuto o scaduto");
  if (password.empty()) return failure(kBrokenRule, "Password vuota");
  if (const std::string rule = broken_rule(db, password, target); !rule.empty())
    return failure(kBrokenRule, "La password non rispetta le regole: " + rule);
  const std::string md5 = password_md5(password);
  if (md5 == row->md5_hex) return failure(kSamePassword, "La password \xC3\xA8 quella attuale");
  row->md5_hex = md5;
  if (!row->method1_secret.empty()) row->method1_secret = password;
  if (!db.put_user(*row)) return failure(kSqlFailed, db.error());
  return pack_rows(velmo::bin_store(0), 0);
}

// Mode, then per line the key texts, the fields and the user, into one
// registry table in one transaction: replace empties it first; append
// skips lines whose key the table holds. The count of lines stored goes
// into the user's import log.
service_result import_rows(gis_database& db, const registry_table& t, const strict_params& p,
                           const std::string& user, int32_t rights) {
  if ((rights & kRightRegistry) == 0) return failure(kNoRights, kNoRightsText);
  const int64_t mode = p.values[0].integer;
  if (mode != 0 && mode != 1) return failure(kSqlFailed, "Tipo di import sconosciuto");
  const size_t keys = t.keys.size(), fields = t.columns.size();
  write_transaction tx(db);
  if (!tx.ok()) return sql_failure(db);
  if (mode == 1 && !db.exec(std::string("DELETE FROM ") + t.table)) return sql_failure(db);
  std::string placeholders;
  for (size_t i = 1; i <= fields; ++i) placeholders += (i > 1 ? ", ?" : "?") + std::to_string(i);
  statement st(db.handle(), (std::string("INSERT OR IGNORE INTO ") + t.table + "(" + joined(t, "") +
                             ") VALUES(" + placeholders + ")")
                                .c_str());
  int64_t stored = 0;
  for (const std::vector<strict_value>& line : p.lists[0]) {
    if (line.back().text != user) return not_own_user();
    for (size_t k = 0; k < keys; ++k)
      if (line[k].text != line[keys + size_t(t.keys[k] - 1)].text)
        return failure(kSqlFailed, "Chiave diversa dai campi della riga");
    sqlite3_reset(st.get());
    for (size_t i = 0; i < fields; ++i) st.bind(int(i + 1), line[keys + i].text);
    if (st.step() != SQLITE_DONE) return sql_failure(db);
    stored += sqlite3_changes(db.handle());
  }
  statement log(db.handle(),
                "INSERT OR REPLACE INTO pb_import_log(utente, tabella, n) VALUES(?1, ?2, ?3)");
  log.bind(1, user).bind(2, std::string(t.code)).bind(3, stored);
  if (log.step() != SQLITE_DONE || !tx.commit()) return sql_failure(db);
  return pack_rows(velmo::bin_store(0), 0);
}

template <size_t Table>
service_result import_table(gis_database& db, const strict_params& p, const std::string& user,
                            int32_t rights) {
  return import_rows(db, registry_tables()[Table], p, user, rights);
}

// A bound text as a LIKE prefix: its own wildcards and the escape are
// taken literally.
#define VELMO_LIKE_PREFIX(p)                          \
  "replace(replace(replace(" p                        \
  ", '\\', '\\\\'), '%', '\\%'), '_', '\\_') || '%' " \
  "ESCAPE '\\'"

struct peoplebook_service {
  const char* name;
  int32_t kind;
  const char* layout;
  const char* action;
  const char* columns;
  const char* sql;
};

// Surname and name match as prefixes (LIKE's own wildcards in a filter are
// taken literally); the third filter names the person or his tax code.
constexpr const char* kPersonsSql =
    "SELECT cognome, nome, cf_soggetto, sesso, data_nascita, comu_nascita, denocomu_nascita, "
    "prov_nascita, cap_nascita, comu_residenza, denocomu_residenza, prov_residenza, "
    "cap_residenza, tipovia_residenza, via_residenza, nciv_residenza, comu_domicilio, "
    "denocomu_domicilio, prov_domicilio, cap_domicilio, tipovia_domicilio, via_domicilio, "
    "nciv_domicilio, email, cellulare, tel_casa, tel_ufficio, fax, sitoweb, msn, skype, url "
    "FROM pb_soggetti WHERE (?2 = 1 OR substr(upper(cognome), 1, length(?1)) = upper(?1)) "
    "AND (?4 = 1 OR substr(upper(nome), 1, length(?3)) = upper(?3)) "
    "AND (?6 = 1 OR soggetto = ?5 OR cf_soggetto = ?5) ORDER BY cognome, nome, cf_soggetto";

constexpr peoplebook_service kServices[] = {
    {"TrovaAssociazioneUtenteAnagrafica", 1, "t", "pb_find_association", "SOGGETTO string(16)", ""},
    {"ElencoSoggettiAnagrafici", 1, "tititi", "", kPeoplebookPersonColumns, kPersonsSql},
    {"GetSchedaUtente", 1, "t", "pb_user_card", kCardColumns, ""},
    {"DissociaUtenteAnagrafica", 2, "t|tt", "pb_dissociate", "", ""},
    {"AssociaUtenteAnagrafica", 2, "tt", "pb_associate", "", ""},
    {"insert_soggetto", 2, "tttttttttttttttttttttttttt", "pb_insert_person", "", ""},
    {"update_soggetto", 2, "tttttttttttttttttttttttttt", "pb_update_person", "", ""},
    {"insert_via", 2, "ttt", "pb_insert_street", "", ""},
    {"AggiornaSchedaUtente", 2, "ttttttttttt", "pb_update_card", "", ""},
    {"getCAPfromComune", 1, "t", "", "CAP string(5)",
     "SELECT cap FROM pb_comuni WHERE upper(denocomu) = upper(?1) ORDER BY codcomu"},
    {"elenco_comuni", 1, "titi", "", "CODCOMU string(4),DENOCOMU string(120),PROV string(2)",
     "SELECT codcomu, denocomu, prov FROM pb_comuni WHERE (?2 = 1 OR upper(prov) = upper(?1)) "
     "AND (?4 = 1 OR denocomu LIKE " VELMO_LIKE_PREFIX("?3") ") ORDER BY denocomu, prov"},
    {"elenco_cap", 1, "t", "", "CAP string(5),INDIRIZZO string(120)",
     "SELECT cap, indirizzo FROM pb_cap WHERE indirizzo LIKE " VELMO_LIKE_PREFIX(
         "?1") " ORDER BY indirizzo, cap"},
    {"elenco_vie", 1, "tititi", "", "DENOCOMU string,PROV string,PREFISSO string,INDIRIZZO string",
     "SELECT c.denocomu, c.prov, v.prefisso, v.indirizzo FROM pb_vie v JOIN pb_comuni c ON "
     "c.codcomu = v.codcomu WHERE (?2 = 1 OR c.denocomu LIKE " VELMO_LIKE_PREFIX(
         "?1") ") "
               "AND (?4 = 1 OR upper(v.prefisso) = upper(?3)) "
               "AND (?6 = 1 OR v.indirizzo LIKE " VELMO_LIKE_PREFIX(
                   "?5") ") "
                         "ORDER BY c.denocomu, v.indirizzo, v.prefisso"},
    {"get_tipi_vie", 1, "", "", "PREFISSO string(20)",
     "SELECT prefisso FROM pb_tipi_vie ORDER BY prefisso"},
    {"leggi_parametri_sso", 1, "", "", "name string(30),VALUE string(30)",
     "SELECT name, value FROM pb_sso_parametri ORDER BY name"},
    {"change_password", 2, "ttt", "pb_change_password", "", ""},
    {"SvuotaImportLog", 2, "t", "", "",
     "DELETE FROM pb_import_log WHERE utente = ?1 AND ?1 = :user"},
    {"QuantiRecordsImportati", 1, "tt", "", "N int",
     "SELECT n FROM pb_import_log WHERE tabella = ?1 AND utente = ?2 AND ?2 = :user"},
};

constexpr const char* kImportActions[] = {"pb_import_soggetti", "pb_import_schede",
                                          "pb_import_profili",  "pb_import_comuni",
                                          "pb_import_cap",      "pb_import_vie"};
#undef VELMO_LIKE_PREFIX

}  // namespace

peoplebook_action find_peoplebook_action(std::string_view name) {
  if (name == "pb_find_association") return &find_association;
  if (name == "pb_user_card") return &user_card;
  if (name == "pb_dissociate") return &dissociate;
  if (name == "pb_associate") return &associate;
  if (name == "pb_insert_person") return &insert_person;
  if (name == "pb_update_person") return &update_person;
  if (name == "pb_insert_street") return &insert_street;
  if (name == "pb_update_card") return &update_card;
  if (name == "pb_change_password") return &change_password;
  if (name == "pb_import_soggetti") return &import_table<0>;
  if (name == "pb_import_schede") return &import_table<1>;
  if (name == "pb_import_profili") return &import_table<2>;
  if (name == "pb_import_comuni") return &import_table<3>;
  if (name == "pb_import_cap") return &import_table<4>;
  if (name == "pb_import_vie") return &import_table<5>;
  return nullptr;
}

bool put_peoplebook_services(gis_database& db, const std::string& application) {
  if (!db.exec(kPeoplebookTables) || !db.exec(registry_schema())) return false;
  for (const peoplebook_service& s : kServices)
    if (!put_strict_service(db, application, s.name, s.kind, s.layout, s.action, false, s.columns,
                            s.sql, kRightRead))
      return false;
  for (size_t i = 0; i < registry_tables().size(); ++i) {
    const registry_table& t = registry_tables()[i];
    std::string columns;
    for (const char* c : t.columns)
      columns += (columns.empty() ? "" : ",") + std::string(c) + " string";
    const std::string sql =
        "SELECT " + joined(t, "") + " FROM " + t.table + " ORDER BY " + joined(t, "", true);
    const std::string layout =
        "[i]*[" + std::string(t.keys.size() + t.columns.size() + 1, 't') + "]";
    if (!put_strict_service(db, application, t.export_service, 1, "", "", false, columns, sql,
                            kRightRead) ||
        !put_strict_service(db, application, t.import_service, 4, layout, kImportActions[i], false,
                            "", "", kRightRead))
      return false;
  }
  return true;
}

}  // namespace gisserver
