#include "gisserver/lock_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/write_transaction.h"
#include "platform/base/codepage.h"

namespace gisserver {

namespace {

// Status codes of the replies (as service_runner's).
constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kSqlFailed = 5;

const char* const kLockTable = R"sql(
CREATE TABLE IF NOT EXISTS edit_locks(id INTEGER PRIMARY KEY AUTOINCREMENT,
  tipo TEXT NOT NULL, utente TEXT NOT NULL,
  minx REAL NOT NULL, miny REAL NOT NULL, maxx REAL NOT NULL, maxy REAL NOT NULL,
  geom BLOB NOT NULL, creato TEXT NOT NULL, rilasciato TEXT, rilasciato_da TEXT);
)sql";

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

service_result sql_failure(gis_database& db) {
  return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
}

// One reply row of one text column.
service_result text_row(const std::string& utf8) {
  const std::string t = platform::utf8_to_cp1252(utf8);
  velmo::bin_store rows(0);
  rows.put_byte(1);
  rows.put_chars(t.data(), static_cast<uint32_t>(t.size()));
  return pack_rows(rows, 1);
}

struct lock_box {
  double minx, miny, maxx, maxy;
};

// The box of a polygon blob of one outer contour of 5 finite points, the
// last repeating the first.
std::optional<lock_box> rectangle_box(const std::string& blob) {
  velmo::geometry_kind kind = velmo::geometry_kind::none;
  velmo::geometry_value value;
  if (!velmo::geometry_from_blob(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), kind,
                                 value) ||
      kind != velmo::geometry_kind::polygon)
    return std::nullopt;
  const auto& p = std::get<velmo::polygon>(value);
  if (p.count() != 1 || p.hole[0] != 0 || p.contour[0].count() != 5) return std::nullopt;
  const auto& pts = p.contour[0].points;
  if (!(pts.front() == pts.back())) return std::nullopt;
  lock_box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const velmo::geo_point& q : pts) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
    b.minx = std::min(b.minx, q.x), b.maxx = std::max(b.maxx, q.x);
    b.miny = std::min(b.miny, q.y), b.maxy = std::max(b.maxy, q.y);
  }
  return b;
}

// Type, user, polygon.
service_result rectangle_lock(gis_database& db, const strict_params& p, const std::string& user,
                              int32_t) {
  const std::string& type = p.values[0].text;
  const std::string& claimed = p.values[1].text;
  if (claimed != user)
    return failure(kNoRights, "Utente della richiesta diverso da quello collegato: " + claimed);
  if (type.empty()) return failure(kBadParameters, "Parametri non validi: tipo di lock vuoto");
  const std::optional<lock_box> box = rectangle_box(p.values[2].text);
  if (!box)
    return failure(kBadParameters,
                   "Parametri non validi: il rettangolo non è un poligono di 5 punti chiuso");

  write_transaction tx(db);
  if (!tx.ok()) return failure(kSqlFailed, db.error());
  // The user's own lock of the type that meets the box comes back, grown
  // to cover the box too, instead of a second lock over the same ground.
  lock_box want = *box;
  int64_t own_id = 0;
  {
    statement own(db.handle(),
                  "SELECT id, minx, miny, maxx, maxy FROM edit_locks WHERE rilasciato IS NULL "
                  "AND utente = ?1 AND tipo = ?2 AND maxx >= ?3 AND maxy >= ?4 AND minx <= ?5 "
                  "AND miny <= ?6 ORDER BY id LIMIT 1");
    own.bind(1, user).bind(2, type).bind_double(3, box->minx).bind_double(4, box->miny);
    own.bind_double(5, box->maxx).bind_double(6, box->maxy);
    const int rc = own.step();
    if (rc == SQLITE_ROW) {
      own_id = own.integer(0);
      auto at = [&own](int i) { return sqlite3_column_double(own.get(), i); };
      want = {std::min(box->minx, at(1)), std::min(box->miny, at(2)), std::max(box->maxx, at(3)),
              std::max(box->maxy, at(4))};
    } else if (rc != SQLITE_DONE) {
      return sql_failure(db);
    }
  }
  {
    statement held(db.handle(),
                   "SELECT id, utente, strftime('%d/%m/%Y %H:%M:%S', creato) FROM edit_locks "
                   "WHERE rilasciato IS NULL AND utente <> ?1 AND maxx >= ?2 AND maxy >= ?3 "
                   "AND minx <= ?4 AND miny <= ?5 ORDER BY id LIMIT 1");
    held.bind(1, user).bind_double(2, want.minx).bind_double(3, want.miny);
    held.bind_double(4, want.maxx).bind_double(5, want.maxy);
    const int rc = held.step();
    if (rc == SQLITE_ROW)
      return text_row("ALREADY_LOCKED " + held.text(1) + " (" + held.text(2) +
                      ") ID: " + std::to_string(held.integer(0)));
    if (rc != SQLITE_DONE) return sql_failure(db);
  }
  if (own_id != 0) {
    velmo::polygon grown;
    grown.add_contour({{{want.minx, want.miny},
                        {want.minx, want.maxy},
                        {want.maxx, want.maxy},
                        {want.maxx, want.miny}}},
                      0);
    velmo::geometry_value shape = grown;
    const std::vector<uint8_t> blob =
        velmo::geometry_to_new_blob(velmo::geometry_kind::polygon, shape);
    statement grow(db.handle(),
                   "UPDATE edit_locks SET minx = ?1, miny = ?2, maxx = ?3, maxy = ?4, geom = ?5 "
                   "WHERE id = ?6");
    grow.bind_double(1, want.minx).bind_double(2, want.miny).bind_double(3, want.maxx);
    grow.bind_double(4, want.maxy).bind_blob(5, std::string(blob.begin(), blob.end()));
    grow.bind(6, own_id);
    if (grow.step() != SQLITE_DONE || !tx.commit()) return sql_failure(db);
    return text_row("LOCKED_OK ID: " + std::to_string(own_id));
  }
  statement add(db.handle(),
                "INSERT INTO edit_locks(tipo, utente, minx, miny, maxx, maxy, geom, creato) "
                "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, datetime('now', 'localtime')) RETURNING id");
  add.bind(1, type).bind(2, user).bind_double(3, box->minx).bind_double(4, box->miny);
  add.bind_double(5, box->maxx).bind_double(6, box->maxy).bind_blob(7, p.values[2].text);
  if (add.step() != SQLITE_ROW) return sql_failure(db);
  const int64_t id = add.integer(0);
  if (add.step() != SQLITE_DONE || !tx.commit()) return sql_failure(db);
  return text_row("LOCKED_OK ID: " + std::to_string(id));
}

service_result release_lock(gis_database& db, const strict_params& p, const std::string& user,
                            int32_t rights) {
  service_result out;
  if (!release_edit_lock(db, p.values[0].integer, user, rights, out)) return out;
  return pack_rows(velmo::bin_store(0), 0);
}

// Items {id_particella, work list}.
service_result in_elenco_moti(gis_database& db, const strict_params& p, const std::string&,
                              int32_t) {
  velmo::bin_store rows(0);
  uint32_t count = 0;
  statement st(db.handle(),
               "SELECT moti_rich FROM lavorazione_particelle WHERE id_particella = ?1 "
               "AND id_lav = ?2");
  if (!st.ok()) return sql_failure(db);
  for (const auto& item : p.lists.at(0)) {
    sqlite3_reset(st.get());
    st.bind(1, item[0].integer).bind(2, item[1].integer);
    const int rc = st.step();
    if (rc == SQLITE_DONE) continue;
    if (rc != SQLITE_ROW) return sql_failure(db);
    rows.put_byte(1);
    rows.put_int(static_cast<int32_t>(item[0].integer));
    rows.put_byte(1);
    rows.put_int(static_cast<int32_t>(st.integer(0)));
    ++count;
  }
  return pack_rows(rows, count);
}

const std::vector<strict_service>& lock_service_rows() {
  static const std::vector<strict_service> rows = {
      {"rectangle_lock", 3, "strict:ttg:rectangle_lock", "value:3:255", "",
       kRightRead | kRightWrite},
      {"cancella_editing_parcels", 2, "strict:i:release_lock", "", "", kRightRead},
      {"particella_in_elenco_moti", 13, "strict:*[ii]:in_elenco_moti",
       "id_particella:2,moti_rich:2", "", kRightRead},
  };
  return rows;
}

}  // namespace

lock_action find_lock_action(std::string_view name) {
  if (name == "rectangle_lock") return &rectangle_lock;
  if (name == "release_lock") return &release_lock;
  if (name == "in_elenco_moti") return &in_elenco_moti;
  return nullptr;
}

bool release_edit_lock(gis_database& db, int64_t id, const std::string& user, int32_t rights,
                       service_result& out) {
  write_transaction tx(db);
  if (!tx.ok()) {
    out = failure(kSqlFailed, db.error());
    return false;
  }
  std::string holder;
  bool held = false;
  {
    statement find(db.handle(), "SELECT utente, rilasciato IS NULL FROM edit_locks WHERE id = ?1");
    find.bind(1, id);
    const int rc = find.step();
    if (rc != SQLITE_ROW) {
      out = rc == SQLITE_DONE ? failure(kBadParameters, "Lock sconosciuto: " + std::to_string(id))
                              : sql_failure(db);
      return false;
    }
    holder = find.text(0);
    held = find.integer(1) != 0;
  }
  if (holder != user && (rights & kRightUnlock) == 0) {
    out = failure(kNoRights, "Lock " + std::to_string(id) + " di un altro utente: " + holder);
    return false;
  }
  if (held) {
    statement release(db.handle(),
                      "UPDATE edit_locks SET rilasciato = datetime('now', 'localtime'), "
                      "rilasciato_da = ?2 WHERE id = ?1");
    release.bind(1, id).bind(2, user);
    if (release.step() != SQLITE_DONE) {
      out = sql_failure(db);
      return false;
    }
  }
  if (!tx.commit()) {
    out = sql_failure(db);
    return false;
  }
  return true;
}

bool put_lock_services(gis_database& db, const std::string& application, std::string& why) {
  if (!db.exec(kLockTable)) {
    why = db.error();
    return false;
  }
  return put_strict_services(db, application, lock_service_rows(), why);
}

bool put_lock_demo(gis_database& db, const std::string& application, std::string& why) {
  // The second technician copies demo's work lists of both years (ids
  // +100) with their parcels and technicians, and demo's jobs.
  const char* const kDemo = R"sql(
ALTER TABLE lavorazione_particelle ADD COLUMN moti_rich INTEGER NOT NULL DEFAULT 0;
UPDATE lavorazione_particelle SET moti_rich = CASE id_particella % 3 WHEN 0 THEN 2
  WHEN 1 THEN 1 ELSE 0 END;
INSERT INTO utenti_dati VALUES('neri', 7003);
INSERT INTO lavorazioni SELECT id_lav + 100, anno, 'neri', provrif,
  replace(descrizione, 'demo', 'neri') FROM lavorazioni WHERE utente = 'demo';
INSERT INTO lavori SELECT id_lavoro + 100, anno, 'neri', descrizione FROM lavori
  WHERE utente = 'demo';
INSERT INTO lavorazione_tecnici SELECT t.id_lav + 100, t.cod_tecnico FROM lavorazione_tecnici t
  JOIN lavorazioni l USING(id_lav) WHERE l.utente = 'demo';
INSERT INTO lavorazione_particelle SELECT p.id_lav + 100, p.id_particella, p.lav, p.sosp,
  p.tipo_isola, p.moti_rich FROM lavorazione_particelle p JOIN lavorazioni l USING(id_lav)
  WHERE l.utente = 'demo';
)sql";
  write_transaction tx(db);
  std::optional<user_row> demo = db.find_user("demo");
  if (!tx.ok() || !demo || !put_lock_services(db, application, why)) {
    if (why.empty()) why = demo ? db.error() : "demo: no user \"demo\"";
    return false;
  }
  user_row neri{"neri", demo->md5_hex, "", kRightRead | kRightWrite};
  demo->rights |= kRightUnlock;
  if (!db.put_user(*demo) || !db.put_user(neri) || !db.exec(kDemo) || !tx.commit()) {
    why = db.error();
    return false;
  }
  return true;
}

}  // namespace gisserver
