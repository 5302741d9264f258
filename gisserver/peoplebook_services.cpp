#include "gisserver/peoplebook_services.h"

#include <sqlite3.h>

#include <vector>

#include "core/value_types.h"
#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"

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
)sql";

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
};

}  // namespace

peoplebook_action find_peoplebook_action(std::string_view name) {
  if (name == "pb_find_association") return &find_association;
  if (name == "pb_user_card") return &user_card;
  if (name == "pb_dissociate") return &dissociate;
  return nullptr;
}

bool put_peoplebook_services(gis_database& db, const std::string& application) {
  if (!db.exec(kPeoplebookTables)) return false;
  for (const peoplebook_service& s : kServices)
    if (!put_strict_service(db, application, s.name, s.kind, s.layout, s.action, false, s.columns,
                            s.sql, kRightRead))
      return false;
  return true;
}

}  // namespace gisserver
