#include "gisserver/field_work_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/geometry_blob.h"
#include "core/geometry_measures.h"
#include "gisserver/entity_services.h"
#include "gisserver/map_services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/write_transaction.h"

namespace gisserver {

namespace {

// Status codes of the replies (as service_runner's).
constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kNoRights = 13;
constexpr uint32_t kSqlFailed = 5;

constexpr const char* kPhotoArchive = "storage:fotocampo";
constexpr int64_t kCoveredCode = 418;
constexpr int64_t kRestCode = 417;

const char* const kTables = R"sql(
CREATE TABLE IF NOT EXISTS sospensioni_particelle(id_sospensione INTEGER NOT NULL,
  id_particella INTEGER NOT NULL, PRIMARY KEY(id_sospensione, id_particella));
CREATE TABLE IF NOT EXISTS suolo_unar_vigneti(id_particella INTEGER NOT NULL,
  prog_poligono INTEGER NOT NULL, unar INTEGER NOT NULL, sesto_tra_file REAL NOT NULL,
  PRIMARY KEY(id_particella, prog_poligono));
CREATE TABLE IF NOT EXISTS province_istat(provincia TEXT PRIMARY KEY, istatp INTEGER NOT NULL);
)sql";

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}
service_result bad(const std::string& text) {
  return failure(kBadParameters, "Parametri non validi: " + text);
}
service_result sql_failure(gis_database& db) {
  return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
}
service_result no_rows() { return pack_rows(velmo::bin_store(0), 0); }
service_result not_the_user(const std::string& claimed) {
  return failure(kNoRights, "Utente della richiesta diverso da quello collegato: " + claimed);
}

// A polygon blob of at least one contour, and its box.
std::optional<velmo::extent> polygon_box(const std::string& blob) {
  velmo::geometry_kind kind = velmo::geometry_kind::none;
  velmo::geometry_value value;
  if (!velmo::geometry_from_blob(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), kind,
                                 value) ||
      kind != velmo::geometry_kind::polygon)
    return std::nullopt;
  const auto& p = std::get<velmo::polygon>(value);
  if (p.empty()) return std::nullopt;
  return velmo::polygon_bbox(p);
}

// Whether the query (?1 a number, ?2 a text) gives a row.
bool exists(gis_database& db, const char* sql, int64_t number, const std::string& text) {
  statement st(db.handle(), sql);
  st.bind(1, number).bind(2, text);
  return st.step() == SQLITE_ROW;
}

bool users_work_list(gis_database& db, int64_t list, const std::string& user) {
  return exists(db, "SELECT 1 FROM lavorazioni WHERE id_lav = ?1 AND utente = ?2", list, user);
}

bool is_compact_date(const std::string& text) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Blocks: 0 null, 1 user, 2 technician, 3 date, 4 code, 5 today, 6 parcel,
// 7 work list. Then 0 work list, 1 code, 2 note, 3 polygon, 4 user.
service_result suspend(gis_database& db, const strict_params& p, const std::string& user, int32_t) {
  const auto& v = p.values;
  const auto& blocks = p.lists.at(0);
  const auto& parcels = p.lists.at(1);
  const int64_t list = v[0].integer;
  const std::string& code = v[1].text;
  if (v[4].text != user) return not_the_user(v[4].text);
  if (blocks.size() != parcels.size()) return bad("le due liste di particelle differiscono");
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto& b = blocks[i];
    if (b[1].text != user) return not_the_user(b[1].text);
    if (b[4].text != code || !is_compact_date(b[5].text) || b[7].integer != list)
      return bad("blocco della particella " + std::to_string(b[6].integer));
    if (parcels[i][0].integer != b[6].integer || parcels[i][1].integer != list)
      return bad("le due liste di particelle differiscono");
  }
  if (!users_work_list(db, list, user))
    return failure(kNoRights, "Elenco di lavorazione " + std::to_string(list) + " non dell'utente");
  if (!exists(db, "SELECT 1 FROM decodifiche WHERE nome = 'Sospensione' AND codice = ?2 AND ?1", 1,
              code))
    return bad("codice di sospensione sconosciuto: " + code);
  if (v[3].type != strict_value::kind::block) return bad("poligono della sospensione mancante");
  const std::optional<velmo::extent> box = polygon_box(v[3].text);
  if (!box) return bad("il poligono della sospensione non è un poligono");

  write_transaction tx(db);
  if (!tx.ok()) return sql_failure(db);
  statement add(db.handle(),
                "INSERT INTO sospensioni(id_lav, codice_sospensione, nota, geom, minx, miny, "
                "maxx, maxy) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id_sospensione");
  add.bind(1, list).bind(2, code).bind_blob(4, v[3].text);
  if (v[2].type == strict_value::kind::text) add.bind(3, v[2].text);
  add.bind_double(5, box->x1).bind_double(6, box->y1).bind_double(7, box->x2);
  add.bind_double(8, box->y2);
  if (add.step() != SQLITE_ROW) return sql_failure(db);
  const int64_t id = add.integer(0);
  if (add.step() != SQLITE_DONE) return sql_failure(db);
  for (const auto& item : parcels) {
    statement mark(db.handle(),
                   "UPDATE lavorazione_particelle SET sosp = 'S' WHERE id_lav = ?1 "
                   "AND id_particella = ?2");
    mark.bind(1, list).bind(2, item[0].integer);
    if (mark.step() != SQLITE_DONE) return sql_failure(db);
    if (sqlite3_changes(db.handle()) == 0) continue;  // not in the work list
    statement link(db.handle(), "INSERT OR IGNORE INTO sospensioni_particelle VALUES(?1, ?2)");
    link.bind(1, id).bind(2, item[0].integer);
    if (link.step() != SQLITE_DONE) return sql_failure(db);
  }
  if (!tx.commit()) return sql_failure(db);
  return no_rows();
}

service_result lift(gis_database& db, const strict_params& p, const std::string& user, int32_t) {
  const auto& first = p.lists.at(0);
  const auto& second = p.lists.at(1);
  const int64_t id = p.values[0].integer;
  auto same = [](const auto& a, const auto& b) {
    return a[0].integer == b[0].integer && a[1].integer == b[1].integer;
  };
  if (first.size() != second.size() ||
      !std::equal(first.begin(), first.end(), second.begin(), same))
    return bad("le due liste di particelle differiscono");
  int64_t list = 0;
  {
    statement st(db.handle(), "SELECT id_lav FROM sospensioni WHERE id_sospensione = ?1");
    st.bind(1, id);
    if (st.step() != SQLITE_ROW) return bad("sospensione sconosciuta: " + std::to_string(id));
    list = st.integer(0);
  }
  if (!users_work_list(db, list, user))
    return failure(kNoRights, "Sospensione " + std::to_string(id) + " di un altro utente");
  for (const auto& item : first)
    if (item[1].integer != list)
      return bad("elenco di lavorazione diverso da quello della sospensione");
  write_transaction tx(db);
  if (!tx.ok()) return sql_failure(db);
  const char* const kSteps[] = {
      "DELETE FROM sospensioni WHERE id_sospensione = ?1",
      "DELETE FROM sospensioni_particelle WHERE id_sospensione = ?1",
  };
  for (const char* sql : kSteps) {
    statement st(db.handle(), sql);
    st.bind(1, id);
    if (st.step() != SQLITE_DONE) return sql_failure(db);
  }
  for (const auto& item : first) {
    statement clear(db.handle(),
                    "UPDATE lavorazione_particelle SET sosp = 'N' WHERE id_lav = ?1 AND "
                    "id_particella = ?2 AND NOT EXISTS (SELECT 1 FROM sospensioni_particelle l "
                    "JOIN sospensioni s USING(id_sospensione) WHERE s.id_lav = ?1 AND "
                    "l.id_particella = ?2)");
    clear.bind(1, list).bind(2, item[0].integer);
    if (clear.step() != SQLITE_DONE) return sql_failure(db);
  }
  if (!tx.commit()) return sql_failure(db);
  return no_rows();
}

// Pieces {parcel, prog_poligono, unar, code, polygon}; then parcel,
// id_indirizzo, user.
service_result split_vineyard(gis_database& db, const strict_params& p, const std::string& user,
                              int32_t) {
  const auto& v = p.values;
  const auto& pieces = p.lists.at(0);
  const int64_t parcel = v[0].integer;
  if (v[2].text != user) return not_the_user(v[2].text);
  if (!exists(db, "SELECT 1 FROM utenti_dati WHERE id_indirizzo = ?1 AND utente = ?2", v[1].integer,
              user))
    return failure(kNoRights, "id_indirizzo diverso da quello dell'utente collegato");
  if (pieces.empty()) return bad("nessun poligono");
  struct original {
    int64_t se_row_id, stato_colt;
  };
  std::map<int64_t, original> replaced;
  for (const auto& piece : pieces) {
    if (piece[0].integer != parcel) return bad("poligono di un'altra particella");
    if (piece[3].integer != kCoveredCode && piece[3].integer != kRestCode)
      return bad("codice " + std::to_string(piece[3].integer) + " al posto di 418 o 417");
    if (!polygon_box(piece[4].text)) return bad("un pezzo non è un poligono");
    statement st(db.handle(),
                 "SELECT se_row_id, coalesce(stato_colt, 0) FROM suolo WHERE id_particella = ?1 "
                 "AND prog_poligono = ?2");
    st.bind(1, parcel).bind(2, piece[1].integer);
    if (st.step() != SQLITE_ROW)
      return bad("poligono " + std::to_string(piece[1].integer) +
                 " non del suolo della particella");
    replaced.emplace(piece[1].integer, original{st.integer(0), st.integer(1)});
  }
  write_transaction tx(db);
  if (!tx.ok()) return sql_failure(db);
  int64_t next = 0;
  {
    statement top(db.handle(),
                  "SELECT coalesce(max(prog_poligono), 0) FROM suolo "
                  "WHERE id_particella = ?1");
    top.bind(1, parcel);
    if (top.step() != SQLITE_ROW) return sql_failure(db);
    next = top.integer(0);
  }
  for (const auto& [number, _] : replaced) {
    statement drop(db.handle(),
                   "DELETE FROM suolo WHERE id_particella = ?1 AND prog_poligono = ?2");
    drop.bind(1, parcel).bind(2, number);
    if (drop.step() != SQLITE_DONE) return sql_failure(db);
  }
  std::set<int64_t> used;
  const std::string today = velmo::current_date_text();
  for (const auto& piece : pieces) {
    const int64_t number = used.insert(piece[1].integer).second ? piece[1].integer : ++next;
    const original& o = replaced.at(piece[1].integer);
    const velmo::extent box = *polygon_box(piece[4].text);
    statement add(db.handle(),
                  "INSERT INTO suolo(id_particella, se_row_id, prog_poligono, cod_varieta, "
                  "data_inizio_val, stato_colt, geom, minx, miny, maxx, maxy) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    add.bind(1, parcel).bind(2, o.se_row_id).bind(3, number).bind(4, piece[3].integer);
    add.bind(5, today).bind(6, o.stato_colt).bind_blob(7, piece[4].text);
    add.bind_double(8, box.x1).bind_double(9, box.y1).bind_double(10, box.x2);
    add.bind_double(11, box.y2);
    if (add.step() != SQLITE_DONE) return sql_failure(db);
  }
  if (!tx.commit()) return sql_failure(db);
  return no_rows();
}

// User, id: the row of `table` whose `key` is the id goes.
service_result delete_row(gis_database& db, const strict_params& p, const std::string& user,
                          const char* sql, const char* what) {
  if (p.values[0].text != user) return not_the_user(p.values[0].text);
  statement st(db.handle(), sql);
  st.bind(1, p.values[1].integer);
  if (st.step() != SQLITE_DONE) return sql_failure(db);
  if (sqlite3_changes(db.handle()) == 0)
    return bad(std::string(what) + " sconosciuto: " + std::to_string(p.values[1].integer));
  return no_rows();
}

service_result delete_shot(gis_database& db, const strict_params& p, const std::string& user,
                           int32_t) {
  return delete_row(db, p, user, "DELETE FROM scatti WHERE id_scatto = ?1", "scatto");
}

service_result delete_photo(gis_database& db, const strict_params& p, const std::string& user,
                            int32_t) {
  return delete_row(db, p, user, "DELETE FROM foto_campo WHERE se_row_id = ?1", "foto");
}

// Parcel, shot, file id, user, name.
service_result attach_photo(gis_database& db, const strict_params& p, const std::string& user,
                            int32_t) {
  const auto& v = p.values;
  const int64_t parcel = v[0].integer, shot = v[1].integer, file = v[2].integer;
  if (v[3].text != user) return not_the_user(v[3].text);
  if (v[4].text != "arc" + std::to_string(file) + ".jpg")
    return bad("nome della foto " + v[4].text + " per il file " + std::to_string(file));
  int64_t istatp = 0;
  {
    statement st(db.handle(),
                 "SELECT i.istatp FROM particelle p JOIN fogli f USING(id_foglio) "
                 "JOIN comuni c USING(id_comune) JOIN province_istat i ON i.provincia = "
                 "c.provincia WHERE p.id_particella = ?1");
    st.bind(1, parcel);
    if (st.step() != SQLITE_ROW) return bad("particella sconosciuta: " + std::to_string(parcel));
    istatp = st.integer(0);
  }
  if (!create_archive_table(db)) return sql_failure(db);
  if (!exists(db, "SELECT 1 FROM archive_files WHERE id = ?1 AND archive = ?2", file,
              kPhotoArchive))
    return bad("file d'archivio sconosciuto: " + std::to_string(file));
  write_transaction tx(db);
  if (!tx.ok()) return sql_failure(db);
  statement add(db.handle(),
                "INSERT INTO foto_campo(istatp, nome_foto, rotation, geom, minx, miny, maxx, "
                "maxy) SELECT ?1, ?2, rotation, geom, minx, miny, maxx, maxy FROM scatti "
                "WHERE id_scatto = ?3");
  add.bind(1, istatp).bind(2, v[4].text).bind(3, shot);
  if (add.step() != SQLITE_DONE) return sql_failure(db);
  if (sqlite3_changes(db.handle()) == 0) return bad("scatto sconosciuto: " + std::to_string(shot));
  char folder[16];
  std::snprintf(folder, sizeof folder, "%03lld\\", static_cast<long long>(istatp));
  statement name(db.handle(), "UPDATE archive_files SET name = ?1 WHERE archive = ?2 AND id = ?3");
  name.bind(1, folder + v[4].text).bind(2, std::string(kPhotoArchive)).bind(3, file);
  if (name.step() != SQLITE_DONE || !tx.commit()) return sql_failure(db);
  return no_rows();
}

// A 16 x 16 JPEG image (a light disc on green), the demo's field photos.
std::string demo_photo_jpeg() {
  static const char kBytes[] =
      "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x01\x00\x60\x00\x60\x00\x00"
      "\xFF\xDB\x00\x43\x00\x14\x0E\x0F\x12\x0F\x0D\x14\x12\x10\x12\x17\x15\x14\x18\x1E"
      "\x32\x21\x1E\x1C\x1C\x1E\x3D\x2C\x2E\x24\x32\x49\x40\x4C\x4B\x47\x40\x46\x45\x50"
      "\x5A\x73\x62\x50\x55\x6D\x56\x45\x46\x64\x88\x65\x6D\x77\x7B\x81\x82\x81\x4E\x60"
      "\x8D\x97\x8C\x7D\x96\x73\x7E\x81\x7C\xFF\xDB\x00\x43\x01\x15\x17\x17\x1E\x1A\x1E"
      "\x3B\x21\x21\x3B\x7C\x53\x46\x53\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C"
      "\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C"
      "\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\x7C\xFF\xC0"
      "\x00\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xC4\x00"
      "\x1F\x00\x00\x01\x05\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01"
      "\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF\xC4\x00\xB5\x10\x00\x02\x01\x03\x03"
      "\x02\x04\x03\x05\x05\x04\x04\x00\x00\x01\x7D\x01\x02\x03\x00\x04\x11\x05\x12\x21"
      "\x31\x41\x06\x13\x51\x61\x07\x22\x71\x14\x32\x81\x91\xA1\x08\x23\x42\xB1\xC1\x15"
      "\x52\xD1\xF0\x24\x33\x62\x72\x82\x09\x0A\x16\x17\x18\x19\x1A\x25\x26\x27\x28\x29"
      "\x2A\x34\x35\x36\x37\x38\x39\x3A\x43\x44\x45\x46\x47\x48\x49\x4A\x53\x54\x55\x56"
      "\x57\x58\x59\x5A\x63\x64\x65\x66\x67\x68\x69\x6A\x73\x74\x75\x76\x77\x78\x79\x7A"
      "\x83\x84\x85\x86\x87\x88\x89\x8A\x92\x93\x94\x95\x96\x97\x98\x99\x9A\xA2\xA3\xA4"
      "\xA5\xA6\xA7\xA8\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xC2\xC3\xC4\xC5\xC6"
      "\xC7\xC8\xC9\xCA\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE1\xE2\xE3\xE4\xE5\xE6\xE7"
      "\xE8\xE9\xEA\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFF\xC4\x00\x1F\x01\x00\x03"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x01\x02\x03\x04\x05"
      "\x06\x07\x08\x09\x0A\x0B\xFF\xC4\x00\xB5\x11\x00\x02\x01\x02\x04\x04\x03\x04\x07"
      "\x05\x04\x04\x00\x01\x02\x77\x00\x01\x02\x03\x11\x04\x05\x21\x31\x06\x12\x41\x51"
      "\x07\x61\x71\x13\x22\x32\x81\x08\x14\x42\x91\xA1\xB1\xC1\x09\x23\x33\x52\xF0\x15"
      "\x62\x72\xD1\x0A\x16\x24\x34\xE1\x25\xF1\x17\x18\x19\x1A\x26\x27\x28\x29\x2A\x35"
      "\x36\x37\x38\x39\x3A\x43\x44\x45\x46\x47\x48\x49\x4A\x53\x54\x55\x56\x57\x58\x59"
      "\x5A\x63\x64\x65\x66\x67\x68\x69\x6A\x73\x74\x75\x76\x77\x78\x79\x7A\x82\x83\x84"
      "\x85\x86\x87\x88\x89\x8A\x92\x93\x94\x95\x96\x97\x98\x99\x9A\xA2\xA3\xA4\xA5\xA6"
      "\xA7\xA8\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xC2\xC3\xC4\xC5\xC6\xC7\xC8"
      "\xC9\xCA\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA"
      "\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11"
      "\x00\x3F\x00\x7D\xB5\xBF\x9D\x96\x62\x42\x83\x8E\x3B\xD1\x73\x6F\xE4\xE1\x94\x92"
      "\xA4\xE3\x9E\xD4\x5B\x5C\x79\x39\x56\x04\xA9\x39\xE3\xB5\x17\x37\x1E\x76\x15\x41"
      "\x0A\x0E\x79\xEF\x5C\x3A\xDC\x8F\x77\x97\xCC\xFF\xD9";
  return std::string(kBytes, sizeof kBytes - 1);
}

struct field_work_service {
  const char* name;
  int32_t kind;
  const char* handler;
  const char* columns;  // reply definition; "" none
  bool geometry;
  const char* sql;
};

const field_work_service kServices[] = {
    {"sospendi_particella_usr_lav", 4, "strict:*[ntTTTTii]*[ii][itTGt]:suspend", "", false, ""},
    {"cancella_sospensione_particella_lav", 4, "strict:*[ii]*[ii][i]:lift", "", false, ""},
    {"scomposizione_vigneti", 4, "strict:*[iiiig][iit]:split_vineyard", "", false, ""},
    {"suolo_da_scomporre", 1, "strict:ii",
     "id_particella int, prog_poligono int, unar int, cod_varieta int, sesto_tra_file double", true,
     "SELECT s.geom, s.id_particella, s.prog_poligono, u.unar, s.cod_varieta, u.sesto_tra_file "
     "FROM suolo s JOIN suolo_unar_vigneti u USING(id_particella, prog_poligono) "
     "WHERE s.id_particella = ?1 AND u.unar = ?2 ORDER BY s.prog_poligono"},
    {"canc_scatto", 2, "strict:ti:delete_shot", "", false, ""},
    {"canc_foto_campo", 2, "strict:ti:delete_photo", "", false, ""},
    {"inse_foto_campo", 2, "strict:iiitt:attach_photo", "", false, ""},
};

}  // namespace

field_work_action find_field_work_action(std::string_view name) {
  if (name == "suspend") return &suspend;
  if (name == "lift") return &lift;
  if (name == "split_vineyard") return &split_vineyard;
  if (name == "delete_shot") return &delete_shot;
  if (name == "delete_photo") return &delete_photo;
  if (name == "attach_photo") return &attach_photo;
  return nullptr;
}

bool put_field_work_services(gis_database& db, const std::string& application, std::string& why) {
  if (!db.exec(kTables)) {
    why = db.error();
    return false;
  }
  for (const field_work_service& f : kServices) {
    service_row s;
    s.application = application;
    s.name = f.name;
    s.title = f.name;
    s.kind = f.kind;
    s.columns = *f.columns ? reply_columns(f.geometry, f.columns) : "";
    s.sql = f.sql;
    s.handler = f.handler;
    s.rights = f.kind == 1 ? kRightRead : kRightRead | kRightWrite;
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  }
  return true;
}

bool put_field_work_demo(gis_database& db, const std::string& application, std::string& why) {
  const char* const kDemo = R"sql(
INSERT INTO decodifiche VALUES('Sospensione', 'G', 'Generica, con annotazione');
INSERT INTO suolo_unar_vigneti SELECT id_particella, prog_poligono, 9000 + id,
  CASE id % 3 WHEN 0 THEN 250 WHEN 1 THEN 475 ELSE 700 END FROM suolo WHERE cod_varieta = 301;
INSERT INTO province_istat VALUES('VL', 7);
INSERT INTO archive_files(archive, id, name, stored, origin, text1, content, block2)
  SELECT ?1, row_number() OVER (ORDER BY se_row_id),
    printf('%03d', istatp) || char(92) || nome_foto, '20260501120000', 'demo', '', ?2, ''
  FROM foto_campo ORDER BY se_row_id;
)sql";
  write_transaction tx(db);
  if (!tx.ok() || !put_field_work_services(db, application, why)) {
    if (why.empty()) why = db.error();
    return false;
  }
  bool ok = create_archive_table(db);
  // Every statement of the text but the last has no parameters.
  const std::string text = kDemo;
  const size_t last = text.rfind("INSERT INTO archive_files");
  ok = ok && db.exec(text.substr(0, last));
  if (ok) {
    statement photos(db.handle(), text.substr(last).c_str());
    photos.bind(1, std::string(kPhotoArchive)).bind_blob(2, demo_photo_jpeg());
    ok = photos.step() == SQLITE_DONE;
  }
  if (!ok || !tx.commit()) {
    why = db.error();
    return false;
  }
  return true;
}

}  // namespace gisserver
