#include "gisserver/upload_apply.h"

#include <sqlite3.h>

#include <optional>
#include <set>

#include "gisserver/geometry_table.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

// Positions in the items (upload_services.h).
constexpr size_t kWorkClosing = 0, kWorkParcel = 2, kWorkDate = 3, kWorkTechnician = 5;
constexpr size_t kLandProg = 0, kLandDate = 4, kLandBlob = 6, kLandVariety = 7, kLandParcel = 9;

bool run(statement& st) { return st.step() == SQLITE_DONE; }

class applier {
 public:
  applier(gis_database& db, const strict_params& p, const std::string& user)
      : db_(db), p_(p), user_(user) {}

  bool apply() {
    return mark_worked() && close("suolo") && close("piante") &&
           put_land("suolo", 3, geometry_kind::polygon) &&
           put_land("piante", 4, geometry_kind::multipoint) && put_gps(13, 5) && put_gps(14, 4);
  }

  std::string why;
  bool bad_request = false;

 private:
  bool sql_failed() {
    why = sqlite3_errmsg(db_.handle());
    return false;
  }
  bool refused(const std::string& text) {
    why = "Parametri non validi: " + text;
    bad_request = true;
    return false;
  }

  bool mark_worked() {
    statement mark(db_.handle(),
                   "UPDATE lavorazione_particelle SET lav = 'S' WHERE id_particella = ?1 AND "
                   "id_lav IN (SELECT id_lav FROM lavorazioni WHERE utente = ?2) RETURNING id_lav");
    statement log(db_.handle(),
                  "INSERT INTO particelle_lavorate(id_lav, id_particella, utente, tecnico, "
                  "data_rilievo, quando) VALUES(?1, ?2, ?3, ?5, ?4, strftime('%Y%m%d%H%M%S', "
                  "'now', 'localtime'))");
    for (const auto& item : p_.lists[0]) {
      const int64_t parcel = item[kWorkParcel].integer;
      if (!worked_.insert(parcel).second) continue;
      sqlite3_reset(mark.get());
      mark.bind(1, parcel).bind(2, user_);
      std::vector<int64_t> lists;
      int rc;
      while ((rc = mark.step()) == SQLITE_ROW) lists.push_back(sqlite3_column_int64(mark.get(), 0));
      if (rc != SQLITE_DONE) return sql_failed();
      for (int64_t list : lists) {
        sqlite3_reset(log.get());
        log.bind(1, list).bind(2, parcel).bind(3, user_).bind(4, item[kWorkDate].text);
        const strict_value* technician =
            item.size() > kWorkTechnician ? &item[kWorkTechnician] : nullptr;
        if (technician && technician->type != strict_value::kind::null && !technician->text.empty())
          log.bind(5, technician->text);
        else log.bind_null(5);
        if (!run(log)) return sql_failed();
      }
    }
    return true;
  }

  // The worked parcels' current rows of `table` to its history.
  bool close(const std::string& table) {
    statement keep(db_.handle(),
                   ("INSERT INTO " + table +
                    "_storico(id, id_particella, se_row_id, prog_poligono, cod_varieta, "
                    "data_inizio_val, data_fine_val, stato_colt, geom, id_salvataggio) SELECT id, "
                    "id_particella, se_row_id, prog_poligono, cod_varieta, data_inizio_val, ?2, "
                    "stato_colt, geom, 0 FROM " +
                    table + " WHERE id_particella = ?1")
                       .c_str());
    statement drop(db_.handle(), ("DELETE FROM " + table + " WHERE id_particella = ?1").c_str());
    std::set<int64_t> closed;
    for (const auto& item : p_.lists[0]) {
      const int64_t parcel = item[kWorkParcel].integer;
      if (!closed.insert(parcel).second) continue;
      sqlite3_reset(keep.get());
      sqlite3_reset(drop.get());
      keep.bind(1, parcel).bind(2, item[kWorkClosing].text);
      drop.bind(1, parcel);
      if (!run(keep) || !run(drop)) return sql_failed();
    }
    return true;
  }

  bool put_land(const std::string& table, size_t list, geometry_kind kind) {
    statement put(db_.handle(),
                  ("INSERT INTO " + table +
                   "(id_particella, se_row_id, prog_poligono, cod_varieta, data_inizio_val, geom, "
                   "minx, miny, maxx, maxy) SELECT ?1, coalesce((SELECT se_row_id FROM particelle "
                   "WHERE id_particella = ?1), 0), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9")
                      .c_str());
    for (const auto& item : p_.lists[list]) {
      const int64_t parcel = item[kLandParcel].integer;
      if (!worked_.count(parcel))
        return refused(table + " della particella " + std::to_string(parcel) + " non lavorata");
      const strict_value& blob = item[kLandBlob];
      if (blob.type == strict_value::kind::null) continue;
      const std::optional<geometry_box> b = blob_box(blob.text, kind);
      if (!b)
        return refused("geometria di " + table + " della particella " + std::to_string(parcel));
      sqlite3_reset(put.get());
      put.bind(1, parcel).bind(2, item[kLandProg].integer).bind(3, item[kLandVariety].integer);
      put.bind(4, item[kLandDate].text).bind_blob(5, blob.text).bind_double(6, b->minx);
      put.bind_double(7, b->miny).bind_double(8, b->maxx).bind_double(9, b->maxy);
      if (!run(put)) return sql_failed();
    }
    return true;
  }

  // `variety`: where the item's variety is (the technician and the date
  // follow it).
  bool put_gps(size_t list, size_t variety) {
    statement put(db_.handle(),
                  "INSERT INTO gps_poligoni(description, cod_vari, cod_tecnico, data_rec, condiz, "
                  "geom, minx, miny, maxx, maxy) VALUES(?1, ?2, ?3, ?4, 0, ?5, ?6, ?7, ?8, ?9)");
    for (const auto& item : p_.lists[list]) {
      const std::optional<geometry_box> b = blob_box(item[1].text, geometry_kind::polygon);
      if (!b) return refused("geometria del poligono GPS");
      sqlite3_reset(put.get());
      put.bind(1, item[3].text).bind(2, item[variety].integer).bind(3, item[variety + 1].text);
      put.bind(4, item[variety + 2].text).bind_blob(5, item[1].text).bind_double(6, b->minx);
      put.bind_double(7, b->miny).bind_double(8, b->maxx).bind_double(9, b->maxy);
      if (!run(put)) return sql_failed();
    }
    return true;
  }

  gis_database& db_;
  const strict_params& p_;
  const std::string& user_;
  std::set<int64_t> worked_;
};

}  // namespace

bool apply_upload(gis_database& db, const strict_params& p, const std::string& user,
                  std::string& why, bool& bad_request) {
  applier a(db, p, user);
  const bool ok = a.apply();
  why = a.why;
  bad_request = a.bad_request;
  return ok;
}

}  // namespace gisserver
