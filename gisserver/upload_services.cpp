#include "gisserver/upload_services.h"

#include <sqlite3.h>

#include <vector>

#include "core/bin_store.h"
#include "core/date_text.h"
#include "gisserver/entity_services.h"
#include "gisserver/save_services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/upload_apply.h"
#include "gisserver/write_transaction.h"

namespace gisserver {

const char* const kUploadLayout =
    "*[DtiDD]*[DtiDD]*[DtiDD]*[iDitDdGiiis]*[iDitDiGiii]*[Dtiiiiiiiiitiiitiiiitiii]*[Dtitgi]"
    "*[iiitt]*[]*[]*[]*[]*[igdtdddddiddtD]*[igdtiitDii]*[igdtitDii]";

namespace {

// Status codes of the replies (as service_runner's).
constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kNoHandler = 38;
constexpr size_t kLists = 15;

const char* const kTables = R"sql(
CREATE TABLE IF NOT EXISTS tvlt_overlay_condiz(ovr_id INTEGER PRIMARY KEY,
  descrizione TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tvlt_carichi(id_carico INTEGER PRIMARY KEY, utente TEXT NOT NULL,
  ricevuto TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tvlt_carico_valori(id_carico INTEGER NOT NULL, lista INTEGER NOT NULL,
  voce INTEGER NOT NULL, posizione INTEGER NOT NULL, valore,
  PRIMARY KEY(id_carico, lista, voce, posizione));
)sql";

// Where, by list (1-based), an item carries the user and the address id
// (1-based positions; 0 none).
struct list_checks {
  size_t user;
  size_t address;
};
constexpr list_checks kChecks[kLists] = {{2, 0},  {2, 0}, {2, 0}, {4, 9}, {4, 9},
                                         {2, 24}, {4, 0}, {4, 0}, {0, 0}, {0, 0},
                                         {0, 0},  {0, 0}, {0, 0}, {0, 0}, {0, 0}};

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

service_result upload(gis_database& db, const strict_params& p, const std::string& user, int32_t) {
  if (p.lists.size() != kLists) return failure(kNoHandler, "Servizio mal definito: carica_dati");
  for (size_t list = 8; list < 12; ++list)
    if (!p.lists[list].empty())
      return failure(kBadParameters,
                     "Parametri non validi: lista " + std::to_string(list + 1) + " non vuota");
  int64_t address = 0;
  {
    statement st(db.handle(), "SELECT id_indirizzo FROM utenti_dati WHERE utente = ?1");
    st.bind(1, user);
    if (st.step() == SQLITE_ROW) address = st.integer(0);
  }
  for (size_t list = 0; list < kLists; ++list)
    for (const auto& item : p.lists[list]) {
      const list_checks& c = kChecks[list];
      if (c.user && item[c.user - 1].text != user)
        return failure(kBadParameters, "Utente non valido: " + item[c.user - 1].text);
      if (c.address && item[c.address - 1].integer != address)
        return failure(kBadParameters,
                       "Sorgente non valida: " + std::to_string(item[c.address - 1].integer));
    }
  write_transaction w(db);
  if (!w.ok()) return failure(kSqlFailed, db.error());
  int64_t upload_id = 0;
  {
    statement st(db.handle(),
                 "INSERT INTO tvlt_carichi(utente, ricevuto) VALUES(?1, ?2) RETURNING id_carico");
    st.bind(1, user).bind(2, velmo::current_datetime_text());
    if (st.step() != SQLITE_ROW) return failure(kSqlFailed, db.error());
    upload_id = st.integer(0);
  }
  statement put(db.handle(), "INSERT INTO tvlt_carico_valori VALUES(?1, ?2, ?3, ?4, ?5)");
  for (size_t list = 0; list < kLists; ++list)
    for (size_t item = 0; item < p.lists[list].size(); ++item) {
      const auto& values = p.lists[list][item];
      for (size_t at = 0; at < values.size(); ++at) {
        sqlite3_reset(put.get());
        put.bind(1, upload_id).bind(2, int64_t(list + 1)).bind(3, int64_t(item + 1));
        put.bind(4, int64_t(at + 1));
        bind_value(put.get(), 5, values[at]);
        if (put.step() != SQLITE_DONE) return failure(kSqlFailed, db.error());
      }
    }
  std::string why;
  bool bad_request = false;
  if (!apply_upload(db, p, user, why, bad_request))
    return failure(bad_request ? kBadParameters : kSqlFailed, why);
  if (!w.commit()) return failure(kSqlFailed, db.error());
  return pack_rows(velmo::bin_store(0), 0);
}

}  // namespace

upload_action find_upload_action(std::string_view name) {
  if (name == "upload") return &upload;
  return nullptr;
}

bool put_upload_services(gis_database& db, const std::string& application, const std::string& from,
                         std::string& why) {
  if (!db.exec(kTables)) {
    why = db.error();
    return false;
  }
  if (!create_save_tables(db, why)) return false;
  for (service_row s : db.services_of(from)) {
    if (s.name != "get_id_indirizzo" && s.name != "get_ip_from_idp" && s.name != "get_seq_val" &&
        s.name != "storage:fotocampo")
      continue;
    s.id = 0;
    s.application = application;
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  }
  if (!put_strict_service(db, application, "get_id_condiz", 1, "t", "", false, "ovr_id int",
                          "SELECT ovr_id FROM tvlt_overlay_condiz WHERE descrizione LIKE ?1 ORDER "
                          "BY ovr_id LIMIT 1",
                          kRightRead) ||
      !put_strict_service(db, application, "carica_dati", 4, kUploadLayout, "upload", false, "", "",
                          kRightRead | kRightWrite)) {
    why = db.error();
    return false;
  }
  return true;
}

}  // namespace gisserver
