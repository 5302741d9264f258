#include "gisserver/upload_services.h"

#include <sqlite3.h>

#include <cstring>
#include <set>
#include <vector>

#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/hashes.h"
#include "gisserver/entity_services.h"
#include "gisserver/save_services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/upload_apply.h"
#include "gisserver/write_transaction.h"

namespace gisserver {

// The worked parcels with their technician, or (older clients) without.
const char* const kUploadLayout =
    "*[DtiDDo]*[DtiDDo]*[DtiDDo]*[iDitDdGiiis]*[iDitDiGiii]*[Dtiiiiiiiiitiiitiiiitiii]*[Dtitgi]"
    "*[iiitt]*[]*[]*[]*[]*[igdtdddddiddtD]*[igdtiitDii]*[igdtitDii]|"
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
CREATE TABLE IF NOT EXISTS tvlt_carichi_impronte(utente TEXT NOT NULL, impronta TEXT NOT NULL,
  id_carico INTEGER NOT NULL, PRIMARY KEY(utente, impronta));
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

// A failure of the database, saying what the upload was doing.
service_result db_failure(gis_database& db, const std::string& what) {
  const char* why = sqlite3_errmsg(db.handle());
  return failure(kSqlFailed, "Caricamento non riuscito (" + what + "): " +
                                 (why != nullptr && *why != '\0' ? why : "errore del database"));
}

// Where, by list (1-based), an item names a parcel (1-based; 0 none).
constexpr size_t kParcelAt[kLists] = {3, 3, 3, 10, 10, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0};

// The digest of a request's values, the same for the same request whatever
// its compression.
std::string request_digest(const strict_params& p) {
  std::string canon;
  for (const auto& list : p.lists) {
    canon += "L";
    for (const auto& item : list) {
      canon += "I";
      for (const strict_value& v : item) {
        char head[1 + 8 + 8 + 8];
        head[0] = static_cast<char>(v.type);
        std::memcpy(head + 1, &v.integer, 8);
        std::memcpy(head + 9, &v.number, 8);
        const uint64_t n = v.text.size();
        std::memcpy(head + 17, &n, 8);
        canon.append(head, sizeof head).append(v.text);
      }
    }
  }
  return velmo::md5_hex(canon);
}

// Empty when every parcel the request names is in one of the user's own
// work lists and under no lock of another user; else the refusal.
std::string parcel_refusal(gis_database& db, const strict_params& p, const std::string& user) {
  statement listed(db.handle(),
                   "SELECT 1 FROM lavorazione_particelle lp JOIN lavorazioni l ON l.id_lav = "
                   "lp.id_lav WHERE lp.id_particella = ?1 AND l.utente = ?2 LIMIT 1");
  statement locked(db.handle(),
                   "SELECT k.utente, k.id FROM particelle p JOIN edit_locks k ON "
                   "k.rilasciato IS NULL AND k.utente <> ?2 AND k.maxx >= p.minx AND "
                   "k.maxy >= p.miny AND k.minx <= p.maxx AND k.miny <= p.maxy WHERE "
                   "p.id_particella = ?1 ORDER BY k.id LIMIT 1");
  const bool locks = locked.ok();  // no lock table: nothing is locked
  std::set<int64_t> seen;
  for (size_t list = 0; list < kLists; ++list) {
    if (kParcelAt[list] == 0) continue;
    for (const auto& item : p.lists[list]) {
      const int64_t parcel = item[kParcelAt[list] - 1].integer;
      if (!seen.insert(parcel).second) continue;
      sqlite3_reset(listed.get());
      listed.bind(1, parcel).bind(2, user);
      if (listed.step() != SQLITE_ROW)
        return "Particella " + std::to_string(parcel) +
               " non in un elenco di lavorazione dell'utente " + user;
      if (!locks) continue;
      sqlite3_reset(locked.get());
      locked.bind(1, parcel).bind(2, user);
      if (locked.step() == SQLITE_ROW)
        return "Particella " + std::to_string(parcel) + " bloccata da " + locked.text(0) +
               " (ID: " + std::to_string(locked.integer(1)) + ")";
    }
  }
  return {};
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
  if (!w.ok()) return db_failure(db, "inizio della transazione");
  // An older database lacks the digests' table.
  if (!db.exec("CREATE TABLE IF NOT EXISTS tvlt_carichi_impronte(utente TEXT NOT NULL, "
               "impronta TEXT NOT NULL, id_carico INTEGER NOT NULL, PRIMARY KEY(utente, "
               "impronta))"))
    return db_failure(db, "tabella delle impronte");
  const std::string digest = request_digest(p);
  {
    // The same request again (a client resending after a lost reply):
    // done already, so it succeeds and changes nothing.
    statement seen(db.handle(),
                   "SELECT 1 FROM tvlt_carichi_impronte WHERE utente = ?1 AND impronta = ?2");
    seen.bind(1, user).bind(2, digest);
    const int rc = seen.step();
    if (rc == SQLITE_ROW) return pack_rows(velmo::bin_store(0), 0);
    if (rc != SQLITE_DONE) return db_failure(db, "lettura delle impronte");
  }
  if (const std::string why = parcel_refusal(db, p, user); !why.empty())
    return failure(kNoRights, why);
  int64_t upload_id = 0;
  {
    statement st(db.handle(),
                 "INSERT INTO tvlt_carichi(utente, ricevuto) VALUES(?1, ?2) RETURNING id_carico");
    st.bind(1, user).bind(2, velmo::current_datetime_text());
    if (st.step() != SQLITE_ROW) return db_failure(db, "registrazione del carico");
    upload_id = st.integer(0);
  }
  {
    statement st(db.handle(), "INSERT INTO tvlt_carichi_impronte VALUES(?1, ?2, ?3)");
    st.bind(1, user).bind(2, digest).bind(3, upload_id);
    if (st.step() != SQLITE_DONE) return db_failure(db, "impronta del carico");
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
        if (put.step() != SQLITE_DONE) return db_failure(db, "valori del carico");
      }
    }
  std::string why;
  bool bad_request = false;
  if (!apply_upload(db, p, user, why, bad_request))
    return failure(bad_request ? kBadParameters : kSqlFailed,
                   bad_request ? why : "Caricamento non riuscito (applicazione): " + why);
  if (!w.commit()) return db_failure(db, "conferma della transazione");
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
