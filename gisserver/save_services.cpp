#include "gisserver/save_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "gisserver/entity_services.h"
#include "gisserver/geometry_table.h"
#include "gisserver/lock_services.h"
#include "gisserver/service_hold.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/write_transaction.h"

namespace gisserver {

namespace {

// Status codes of the replies (as service_runner's).
constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kNoRights = 13;
constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kRefused = 40;

constexpr std::string_view kSaveService = "save_editing_parcels";

const char* const kSaveTables = R"sql(
CREATE TABLE IF NOT EXISTS suolo_storico(id_storico INTEGER PRIMARY KEY, id INTEGER NOT NULL,
  id_particella INTEGER NOT NULL,
  se_row_id INTEGER NOT NULL, prog_poligono INTEGER NOT NULL, cod_varieta INTEGER,
  data_inizio_val TEXT, data_fine_val TEXT NOT NULL, stato_colt INTEGER, geom BLOB NOT NULL,
  id_salvataggio INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS piante_storico(id_storico INTEGER PRIMARY KEY, id INTEGER NOT NULL,
  id_particella INTEGER NOT NULL,
  se_row_id INTEGER NOT NULL, prog_poligono INTEGER NOT NULL, cod_varieta INTEGER,
  data_inizio_val TEXT, data_fine_val TEXT NOT NULL, stato_colt INTEGER, geom BLOB NOT NULL,
  id_salvataggio INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS overlay_storico(pkid INTEGER PRIMARY KEY, ovr_id INTEGER NOT NULL,
  codice TEXT NOT NULL, codice_dettaglio TEXT, id_ilo INTEGER, geom BLOB NOT NULL,
  data_fine_val TEXT NOT NULL, id_salvataggio INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS salvataggi(id INTEGER PRIMARY KEY AUTOINCREMENT,
  id_lock INTEGER NOT NULL UNIQUE, utente TEXT NOT NULL, data TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS salvataggi_particelle(id_salvataggio INTEGER NOT NULL,
  id_particella INTEGER NOT NULL, id_raster INTEGER, deltax INTEGER, deltay INTEGER,
  PRIMARY KEY(id_salvataggio, id_particella));
CREATE TABLE IF NOT EXISTS overlay_particelle(id INTEGER PRIMARY KEY, ovr_id INTEGER NOT NULL,
  id_particella INTEGER NOT NULL, codice TEXT NOT NULL, codice_dettaglio TEXT NOT NULL,
  area INTEGER NOT NULL, pkid INTEGER NOT NULL, id_salvataggio INTEGER NOT NULL,
  data_fine_val TEXT);
CREATE TABLE IF NOT EXISTS particelle_lavorate(id INTEGER PRIMARY KEY, id_lav INTEGER NOT NULL,
  id_particella INTEGER NOT NULL, utente TEXT NOT NULL, tecnico TEXT, data_rilievo TEXT,
  codice TEXT, data_codice TEXT, quando TEXT NOT NULL);
INSERT OR IGNORE INTO sequences SELECT 'SEQ_OVERLAY', coalesce(max(pkid), 0)
  FROM overlay_elementi;
)sql";

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

service_result sql_failure(gis_database& db) {
  return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
}

service_result no_rows() { return pack_rows(velmo::bin_store(0), 0); }

// ---------------------------------------------------------------- helpers

using box = geometry_box;

// Runs a statement without rows; false on an SQL error.
bool run(statement& st) { return st.step() == SQLITE_DONE; }

// ---------------------------------------------------------------- services

// Island ids; per island its parcels.
service_result particelle_isole(gis_database& db, const strict_params& p, const std::string&,
                                int32_t) {
  statement st(db.handle(),
               "SELECT p.id_particella FROM particelle p JOIN isole i ON i.id_ilo = ?1 "
               "AND p.id_foglio = i.id_foglio WHERE (p.minx + p.maxx) / 2 BETWEEN i.minx AND "
               "i.maxx AND (p.miny + p.maxy) / 2 BETWEEN i.miny AND i.maxy "
               "ORDER BY p.id_particella");
  if (!st.ok()) return sql_failure(db);
  velmo::bin_store rows(0);
  uint32_t count = 0;
  for (const auto& item : p.lists.at(0)) {
    sqlite3_reset(st.get());
    st.bind(1, item[0].integer);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
      rows.put_byte(1);
      rows.put_int(static_cast<int32_t>(st.integer(0)));
      rows.put_byte(1);
      rows.put_int(static_cast<int32_t>(item[0].integer));
      ++count;
    }
    if (rc != SQLITE_DONE) return sql_failure(db);
  }
  return pack_rows(rows, count);
}

// Items {id_particella}: one row (id, comune's name, sheet number, parcel
// number, sub) per listed parcel that has tree units, in item order. A
// parcel number "N/S" gives N and the sub S; without "/" the sub is empty.
service_result con_unar(gis_database& db, const strict_params& p, const std::string&, int32_t) {
  statement st(db.handle(),
               "SELECT p.id_particella, c.nome, CAST(f.numero AS TEXT), "
               "CASE WHEN instr(p.particella, '/') > 0 THEN substr(p.particella, 1, "
               "instr(p.particella, '/') - 1) ELSE p.particella END, "
               "CASE WHEN instr(p.particella, '/') > 0 THEN substr(p.particella, "
               "instr(p.particella, '/') + 1) ELSE '' END "
               "FROM particelle p JOIN fogli f ON f.id_foglio = p.id_foglio "
               "JOIN comuni c ON c.id_comune = f.id_comune WHERE p.id_particella = ?1 "
               "AND EXISTS (SELECT 1 FROM tolmunar u WHERE u.id_particella = p.id_particella)");
  if (!st.ok()) return sql_failure(db);
  row_packer rows;
  constexpr int kTypes[] = {2, 3, 3, 3, 3};
  for (const auto& item : p.lists.at(0)) {
    sqlite3_reset(st.get());
    st.bind(1, item[0].integer);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
      for (int c = 0; c < 5; ++c) put_value(rows.row(), kTypes[c], st.get(), c);
      rows.end_row();
    }
    if (rc != SQLITE_DONE) return sql_failure(db);
  }
  return rows.finish();
}

// A photo shooting point: check date and technician (both or neither),
// direction, user (the session's), the point's blob (kind 1, 17 bytes).
service_result scatto(gis_database& db, const strict_params& p, const std::string& user, int32_t) {
  const auto& v = p.values;
  if (v[3].text != user) return failure(kNoRights, "Utente non della sessione: " + v[3].text);
  velmo::geometry_kind kind = velmo::geometry_kind::none;
  velmo::geometry_value point;
  const auto* bytes = reinterpret_cast<const uint8_t*>(v[4].text.data());
  if (v[4].text.size() != 17 || !velmo::geometry_from_blob(bytes, v[4].text.size(), kind, point) ||
      kind != velmo::geometry_kind::point)
    return failure(kBadParameters, "Parametri non validi: il punto dello scatto");
  const velmo::geo_point at = std::get<velmo::geo_point>(point);
  statement st(db.handle(),
               "INSERT INTO scatti(cod_tecnico, data_rec, rotation, geom, minx, miny, maxx, maxy) "
               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?5, ?6)");
  if (v[1].type == strict_value::kind::null) st.bind_null(1);
  else st.bind(1, v[1].text);
  if (v[0].type == strict_value::kind::null) st.bind_null(2);
  else st.bind(2, v[0].text);
  st.bind(3, v[2].integer).bind_blob(4, v[4].text).bind_double(5, at.x).bind_double(6, at.y);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  return no_rows();
}

// One fresh overlay key per (empty) item.
service_result ovr_seq(gis_database& db, const strict_params& p, const std::string&, int32_t) {
  write_transaction tx(db);
  if (!tx.ok()) return failure(kSqlFailed, db.error());
  statement st(db.handle(),
               "UPDATE sequences SET value = value + 1 WHERE name = 'SEQ_OVERLAY' RETURNING value");
  velmo::bin_store rows(0);
  uint32_t count = 0;
  for (size_t i = 0; i < p.lists.at(0).size(); ++i) {
    sqlite3_reset(st.get());
    if (st.step() != SQLITE_ROW) return sql_failure(db);
    rows.put_byte(1);
    rows.put_int(static_cast<int32_t>(st.integer(0)));
    ++count;
  }
  sqlite3_reset(st.get());
  if (!tx.commit()) return sql_failure(db);
  return pack_rows(rows, count);
}

// The parts of the save, by list index in strict_params::lists.
enum save_list : size_t {
  kSoilClosing = 2,
  kSoilNew,
  kPlantClosing,
  kPlantNew,
  kOverlayClosing,
  kOverlayNew,
  kPieceParcels,
  kPieces,
  kSavedParcels,
  kShifts,
};

// Every user text of the save names the session's user.
bool users_match(const strict_params& p, const std::string& user) {
  const std::pair<size_t, size_t> user_fields[] = {
      {kSoilClosing, 1}, {kSoilNew, 4},        {kPlantClosing, 1},
      {kPlantNew, 3},    {kOverlayClosing, 1}, {kOverlayNew, 4},
  };
  for (auto [list, field] : user_fields)
    for (const auto& item : p.lists[list])
      if (item[field].text != user) return false;
  return true;
}

class save_run {
 public:
  save_run(gis_database& db, const strict_params& p, const std::string& user)
      : db_(db), p_(p), user_(user) {}

  // Every write of the save; false with the failure in `out`.
  bool apply(service_result& out) {
    return check_lock(out) && open_save(out) && close_parcels("suolo", kSoilClosing, out) &&
           close_parcels("piante", kPlantClosing, out) && put_soil(out) && put_plants(out) &&
           put_overlays(out) && put_pieces(out) && put_parcels(out) &&
           release_edit_lock(db_, lock_id(), user_, 0, out);
  }

 private:
  int64_t lock_id() const { return p_.values.at(0).integer; }

  bool fail(service_result& out, uint32_t code, const std::string& text) {
    out = failure(code, text);
    return false;
  }
  bool sql_fail(service_result& out) {
    out = sql_failure(db_);
    return false;
  }

  // A per-row statement, prepared at its first row of the save and reset
  // for the next ones (every slot is bound again).
  statement& prepared(std::unique_ptr<statement>& slot, const std::string& sql) {
    if (!slot) slot = std::make_unique<statement>(db_.handle(), sql.c_str());
    else sqlite3_reset(slot->get());
    return *slot;
  }

  bool check_lock(service_result& out) {
    statement st(db_.handle(), "SELECT utente, rilasciato IS NULL FROM edit_locks WHERE id = ?1");
    st.bind(1, lock_id());
    const int rc = st.step();
    const std::string id = std::to_string(lock_id());
    if (rc == SQLITE_DONE) return fail(out, kBadParameters, "Lock sconosciuto: " + id);
    if (rc != SQLITE_ROW) return sql_fail(out);
    if (st.text(0) != user_)
      return fail(out, kNoRights, "Lock " + id + " di un altro utente: " + st.text(0));
    if (st.integer(1) == 0)
      return fail(out, kRefused,
                  "Salvataggio rifiutato: il lock " + id +
                      " non è più attivo, le modifiche sono già state salvate o annullate");
    return true;
  }

  bool open_save(service_result& out) {
    statement st(db_.handle(),
                 "INSERT INTO salvataggi(id_lock, utente, data) VALUES(?1, ?2, "
                 "strftime('%Y%m%d%H%M%S', 'now', 'localtime')) RETURNING id");
    st.bind(1, lock_id()).bind(2, user_);
    if (st.step() != SQLITE_ROW) return sql_fail(out);
    save_id_ = st.integer(0);
    return st.step() == SQLITE_DONE || sql_fail(out);
  }

  // Items (closing date, user, parcel, ...): the parcel's current rows of
  // `table` move to its history with the closing date.
  bool close_parcels(const std::string& table, size_t list, service_result& out) {
    statement keep(db_.handle(),
                   ("INSERT INTO " + table +
                    "_storico(id, id_particella, se_row_id, prog_poligono, cod_varieta, "
                    "data_inizio_val, data_fine_val, stato_colt, geom, id_salvataggio) SELECT id, "
                    "id_particella, se_row_id, prog_poligono, cod_varieta, data_inizio_val, ?2, "
                    "stato_colt, geom, ?3 FROM " +
                    table + " WHERE id_particella = ?1")
                       .c_str());
    statement drop(db_.handle(), ("DELETE FROM " + table + " WHERE id_particella = ?1").c_str());
    std::set<int64_t>& closed = table == "suolo" ? soil_closed_ : plants_closed_;
    for (const auto& item : p_.lists[list]) {
      const int64_t parcel = item[2].integer;
      if (!closed.insert(parcel).second) continue;
      sqlite3_reset(keep.get());
      sqlite3_reset(drop.get());
      keep.bind(1, parcel).bind(2, item[0].text).bind(3, save_id_);
      drop.bind(1, parcel);
      if (!run(keep) || !run(drop)) return sql_fail(out);
    }
    return true;
  }

  // One new version row of soil or plants.
  bool put_version(const std::string& table, int64_t parcel, int64_t prog, int64_t code,
                   const std::string& since, int64_t state, const std::string& blob, const box& b,
                   service_result& out) {
    statement& st =
        prepared(table == "suolo" ? soil_version_ : plants_version_,
                 "INSERT INTO " + table +
                     "(id_particella, se_row_id, prog_poligono, cod_varieta, data_inizio_val, "
                     "stato_colt, geom, minx, miny, maxx, maxy) SELECT ?1, coalesce((SELECT "
                     "se_row_id FROM particelle WHERE id_particella = ?1), 0), ?2, ?3, ?4, ?5, ?6, "
                     "?7, ?8, ?9, ?10");
    st.bind(1, parcel).bind(2, prog).bind(3, code).bind(4, since);
    if (state < 0) st.bind_null(5);
    else st.bind(5, state);
    st.bind_blob(6, blob).bind_double(7, b.minx).bind_double(8, b.miny);
    st.bind_double(9, b.maxx).bind_double(10, b.maxy);
    return run(st) || sql_fail(out);
  }

  // prog, prog, end, campaign, user, date, area, blob, code, address id,
  // parcel, state, orthophoto, dx, dy.
  bool put_soil(service_result& out) {
    for (const auto& item : p_.lists[kSoilNew]) {
      const int64_t parcel = item[10].integer;
      if (soil_closed_.count(parcel) == 0)
        return fail(out, kBadParameters,
                    "Parametri non validi: suolo nuovo della particella " + std::to_string(parcel) +
                        " senza la chiusura del precedente");
      if (item[7].text.empty()) continue;  // an empty polygon stores nothing
      const std::optional<box> b = blob_box(item[7].text, velmo::geometry_kind::polygon);
      if (!b)
        return fail(out, kBadParameters,
                    "Parametri non validi: geometria del suolo non valida (particella " +
                        std::to_string(parcel) + ")");
      if (!put_version("suolo", parcel, item[0].integer, item[8].integer, item[5].text,
                       item[11].integer, item[7].text, *b, out))
        return false;
    }
    return true;
  }

  // prog, end, campaign, user, date, count, blob or null, code, address id,
  // parcel, orthophoto, dx, dy.
  bool put_plants(service_result& out) {
    for (const auto& item : p_.lists[kPlantNew]) {
      const int64_t parcel = item[9].integer;
      if (plants_closed_.count(parcel) == 0)
        return fail(out, kBadParameters,
                    "Parametri non validi: piante nuove della particella " +
                        std::to_string(parcel) + " senza la chiusura delle precedenti");
      if (item[6].type == strict_value::kind::null) continue;  // a group of no plants
      const std::optional<box> b = blob_box(item[6].text, velmo::geometry_kind::multipoint);
      if (!b)
        return fail(out, kBadParameters,
                    "Parametri non validi: geometria delle piante non valida (particella " +
                        std::to_string(parcel) + ")");
      if (!put_version("piante", parcel, item[0].integer, item[7].integer, item[4].text, -1,
                       item[6].text, *b, out))
        return false;
    }
    return true;
  }

  // Closing (date, user, pkid), then new polygons (pkid, overlay, blob,
  // date, user, code, detail).
  bool put_overlays(service_result& out) {
    statement keep(db_.handle(),
                   "INSERT OR IGNORE INTO overlay_storico SELECT pkid, ovr_id, codice, "
                   "codice_dettaglio, id_ilo, geom, ?2, ?3 FROM overlay_elementi WHERE pkid = ?1");
    statement drop(db_.handle(), "DELETE FROM overlay_elementi WHERE pkid = ?1");
    for (const auto& item : p_.lists[kOverlayClosing]) {
      sqlite3_reset(keep.get());
      sqlite3_reset(drop.get());
      keep.bind(1, item[2].integer).bind(2, item[0].text).bind(3, save_id_);
      drop.bind(1, item[2].integer);
      if (!run(keep) || !run(drop)) return sql_fail(out);
    }
    for (const auto& item : p_.lists[kOverlayNew]) {
      const int64_t pkid = item[0].integer;
      const std::optional<box> b = blob_box(item[2].text, velmo::geometry_kind::polygon);
      if (!b)
        return fail(out, kBadParameters,
                    "Parametri non validi: geometria dell'overlay non valida (pkid " +
                        std::to_string(pkid) + ")");
      statement& used =
          prepared(overlay_used_,
                   "SELECT (SELECT count(*) FROM overlay_elementi WHERE pkid = ?1) + (SELECT "
                   "count(*) FROM overlay_storico WHERE pkid = ?1), (SELECT count(*) FROM "
                   "overlays WHERE ovr_id = ?2)");
      used.bind(1, pkid).bind(2, item[1].integer);
      if (used.step() != SQLITE_ROW) return sql_fail(out);
      if (used.integer(0) != 0)
        return fail(out, kBadParameters,
                    "Parametri non validi: pkid " + std::to_string(pkid) + " già usato");
      if (used.integer(1) == 0)
        return fail(out, kBadParameters,
                    "Parametri non validi: overlay sconosciuto " + std::to_string(item[1].integer));
      statement& add =
          prepared(overlay_add_,
                   "INSERT INTO overlay_elementi(pkid, ovr_id, codice, codice_dettaglio, id_ilo, "
                   "geom, minx, miny, maxx, maxy) SELECT ?1, ?2, ?3, nullif(?4, ''), (SELECT "
                   "id_ilo FROM isole WHERE (?5 + ?7) / 2 BETWEEN minx AND maxx AND (?6 + ?8) / 2 "
                   "BETWEEN miny AND maxy ORDER BY anno DESC, id_ilo LIMIT 1), ?9, ?5, ?6, ?7, "
                   "?8");
      add.bind(1, pkid).bind(2, item[1].integer).bind(3, item[5].text).bind(4, item[6].text);
      add.bind_double(5, b->minx).bind_double(6, b->miny).bind_double(7, b->maxx);
      add.bind_double(8, b->maxy).bind_blob(9, item[2].text);
      if (!run(add)) return sql_fail(out);
    }
    return true;
  }

  // The parcels under saved pieces (date, parcel) end their pieces; then
  // the new pieces (overlay, parcel, code, detail, area, pkid).
  bool put_pieces(service_result& out) {
    statement end(db_.handle(),
                  "UPDATE overlay_particelle SET data_fine_val = ?2 WHERE id_particella = ?1 AND "
                  "data_fine_val IS NULL");
    for (const auto& item : p_.lists[kPieceParcels]) {
      sqlite3_reset(end.get());
      end.bind(1, item[1].integer).bind(2, item[0].text);
      if (!run(end)) return sql_fail(out);
    }
    statement add(db_.handle(),
                  "INSERT INTO overlay_particelle(ovr_id, id_particella, codice, codice_dettaglio, "
                  "area, pkid, id_salvataggio) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const auto& item : p_.lists[kPieces]) {
      sqlite3_reset(add.get());
      add.bind(1, item[0].integer).bind(2, item[1].integer).bind(3, item[2].text);
      add.bind(4, item[3].text).bind(5, item[4].integer).bind(6, item[5].integer);
      add.bind(7, save_id_);
      if (!run(add)) return sql_fail(out);
    }
    return true;
  }

  // The saved parcels, then each one's orthophoto shift.
  bool put_parcels(service_result& out) {
    statement add(db_.handle(),
                  "INSERT OR IGNORE INTO salvataggi_particelle(id_salvataggio, id_particella) "
                  "VALUES(?1, ?2)");
    for (const auto& item : p_.lists[kSavedParcels]) {
      sqlite3_reset(add.get());
      add.bind(1, save_id_).bind(2, item[0].integer);
      if (!run(add)) return sql_fail(out);
    }
    statement shift(db_.handle(),
                    "UPDATE salvataggi_particelle SET id_raster = ?3, deltax = ?4, deltay = ?5 "
                    "WHERE id_salvataggio = ?1 AND id_particella = ?2");
    for (const auto& item : p_.lists[kShifts]) {
      sqlite3_reset(shift.get());
      shift.bind(1, save_id_).bind(2, item[0].integer).bind(3, item[1].integer);
      shift.bind(4, item[2].integer).bind(5, item[3].integer);
      if (!run(shift)) return sql_fail(out);
    }
    return true;
  }

  gis_database& db_;
  const strict_params& p_;
  const std::string& user_;
  int64_t save_id_ = 0;
  std::set<int64_t> soil_closed_, plants_closed_;
  std::unique_ptr<statement> soil_version_, plants_version_, overlay_used_, overlay_add_;
};

service_result save_editing(gis_database& db, const strict_params& p, const std::string& user,
                            int32_t) {
  if (!users_match(p, user))
    return failure(kNoRights, "Utente della richiesta diverso da quello collegato");
  service_result out;
  {
    write_transaction tx(db);
    if (!tx.ok()) return failure(kSqlFailed, db.error());
    save_run save(db, p, user);
    if (!save.apply(out)) return out;
    hold_point(kSaveService, "commit");
    if (!tx.commit()) return sql_failure(db);
  }
  hold_point(kSaveService, "reply");
  return no_rows();
}

// ---------------------------------------------------------------- worked

// Blocks: null, user, technician, check date, caller's text, its date,
// parcel, work list.
service_result lavora(gis_database& db, const strict_params& p, const std::string& user, int32_t) {
  std::vector<const std::vector<strict_value>*> blocks;
  if (p.lists.empty()) {
    blocks.push_back(&p.values);
  } else {
    for (size_t l = 0; l < std::min<size_t>(p.lists.size(), 2); ++l)
      for (const auto& item : p.lists[l]) blocks.push_back(&item);
  }
  write_transaction tx(db);
  if (!tx.ok()) return failure(kSqlFailed, db.error());
  statement mine(db.handle(), "SELECT 1 FROM lavorazioni WHERE id_lav = ?1 AND utente = ?2");
  statement mark(db.handle(),
                 "UPDATE lavorazione_particelle SET lav = 'S' WHERE id_lav = ?1 AND "
                 "id_particella = ?2");
  statement log(db.handle(),
                "INSERT INTO particelle_lavorate(id_lav, id_particella, utente, tecnico, "
                "data_rilievo, codice, data_codice, quando) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                "strftime('%Y%m%d%H%M%S', 'now', 'localtime'))");
  auto optional_text = [](statement& st, int at, const strict_value& v) {
    if (v.type == strict_value::kind::null) st.bind_null(at);
    else st.bind(at, v.text);
  };
  for (const auto* b : blocks) {
    const auto& v = *b;
    if (v[1].text != user)
      return failure(kNoRights, "Utente della richiesta diverso da quello collegato: " + v[1].text);
    const int64_t parcel = v[6].integer, list = v[7].integer;
    sqlite3_reset(mine.get());
    mine.bind(1, list).bind(2, user);
    const int rc = mine.step();
    sqlite3_reset(mine.get());
    if (rc == SQLITE_DONE)
      return failure(kNoRights,
                     "Elenco di lavorazione " + std::to_string(list) + " non dell'utente " + user);
    if (rc != SQLITE_ROW) return sql_failure(db);
    sqlite3_reset(mark.get());
    mark.bind(1, list).bind(2, parcel);
    if (!run(mark)) return sql_failure(db);
    if (sqlite3_changes(db.handle()) == 0)
      return failure(kBadParameters, "Particella " + std::to_string(parcel) +
                                         " non presente nell'elenco di lavorazione " +
                                         std::to_string(list));
    sqlite3_reset(log.get());
    log.bind(1, list).bind(2, parcel).bind(3, user);
    optional_text(log, 4, v[2]);
    optional_text(log, 5, v[3]);
    optional_text(log, 6, v[4]);
    optional_text(log, 7, v[5]);
    if (!run(log)) return sql_failure(db);
  }
  if (!tx.commit()) return sql_failure(db);
  return no_rows();
}

}  // namespace

save_action find_save_action(std::string_view name) {
  if (name == "particelle_isole") return &particelle_isole;
  if (name == "ovr_seq") return &ovr_seq;
  if (name == "con_unar") return &con_unar;
  if (name == "scatto") return &scatto;
  if (name == "save_editing") return &save_editing;
  if (name == "lavora") return &lavora;
  return nullptr;
}

bool put_save_services(gis_database& db, const std::string& application, std::string& why) {
  // Who sends what: the save's list of blocks, the parcel check's three
  // lists, the parcel list dialog's bare block.
  constexpr const char* kBlock = "ntTTTTii";
  const std::string worked =
      std::string("*[") + kBlock + "]|*[" + kBlock + "]*[" + kBlock + "]*[i]|" + kBlock;
  const std::vector<strict_service> services = {
      {"che_ore_sono", 1, "strict:", "adesso:3:255",
       "SELECT strftime('%Y%m%d%H%M%S', 'now', 'localtime')", kRightRead},
      {"get_particelle_isole", 13, "strict:*[i]:particelle_isole", "id_particella:2,id_ilo:2", "",
       kRightRead},
      {"inserisci_scatto", 2, "strict:TTitg:scatto", "", "", kRightRead | kRightWrite},
      {"part_con_unar", 13, "strict:*[i]:con_unar",
       "id_particella:2,nome_comune:3:255,foglio:3:255,particella:3:255,sub:3:255", "", kRightRead},
      {"get_ovr_seq", 13, "strict:*[]:ovr_seq", "value:2", "", kRightRead | kRightWrite},
      {"save_editing_parcels", 4, "strict:" + std::string(kSaveLayout) + ":save_editing", "", "",
       kRightRead | kRightWrite},
      {"lavora_particella_lav", 4, "strict:" + worked + ":lavora", "", "",
       kRightRead | kRightWrite},
  };
  return create_save_tables(db, why) && put_strict_services(db, application, services, why);
}

bool create_save_tables(gis_database& db, std::string& why) {
  if (db.exec(kSaveTables)) return true;
  why = db.error();
  return false;
}

}  // namespace gisserver
