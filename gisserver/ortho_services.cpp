#include "gisserver/ortho_services.h"

#include <sqlite3.h>

#include "core/bin_store.h"
#include "gisserver/demo_municipality.h"
#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"
#include "platform/base/codepage.h"

namespace gisserver {

namespace {

constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kNoHandler = 38;

constexpr const char* kTables = R"(
CREATE TABLE mappe_catastali(codice TEXT PRIMARY KEY, descrizione TEXT NOT NULL,
  provincia TEXT NOT NULL, minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE voli(codice INTEGER PRIMARY KEY, descrizione TEXT NOT NULL, ovrid INTEGER,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
CREATE TABLE coperture(codice TEXT PRIMARY KEY, descrizione TEXT NOT NULL,
  minx REAL, miny REAL, maxx REAL, maxy REAL);
)";

#define VELMO_BOX_MEETS " maxx >= ?1 AND maxy >= ?2 AND minx <= ?3 AND miny <= ?4"

struct box_row {
  const char* codice;
  const char* descrizione;
  double minx, miny, maxx, maxy;
};

bool insert(gis_database& db, const char* sql, const box_row& r, const char* third) {
  statement st(db.handle(), sql);
  st.bind(1, std::string(r.codice)).bind(2, std::string(r.descrizione));
  int at = 3;
  if (third != nullptr) st.bind(at++, std::string(third));
  st.bind_double(at, r.minx).bind_double(at + 1, r.miny);
  st.bind_double(at + 2, r.maxx).bind_double(at + 3, r.maxy);
  return st.step() == SQLITE_DONE;
}

bool put_rows(gis_database& db) {
  const double east = kSheetWest + kSheetCount * kSheetWidth, north = kSheetSouth + kSheetHeight;
  for (int sheet = 1; sheet <= kSheetCount; ++sheet) {
    const std::string code = "VL" + std::to_string(sheet);
    const std::string file = "valdoliva_foglio_" + std::to_string(sheet) + ".tif";
    const double west = kSheetWest + (sheet - 1) * kSheetWidth;
    if (!insert(db, "INSERT INTO mappe_catastali VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                {code.c_str(), file.c_str(), west, kSheetSouth, west + kSheetWidth, north}, "VL"))
      return false;
  }
  const box_row flights[] = {
      {"1", "Volo 2021 - 0,5 m", kSheetWest, kSheetSouth, east, north},
      {"2", "Volo 2018 - 1 m (foglio 1)", kSheetWest, kSheetSouth, kSheetWest + kSheetWidth, north},
      {"3", "Volo 2020 - altro comune", 2400000, 4600000, 2405000, 4605000},
  };
  for (const box_row& f : flights)
    if (!insert(db, "INSERT INTO voli VALUES(CAST(?1 AS INTEGER), ?2, 0, ?3, ?4, ?5, ?6)", f,
                nullptr))
      return false;
  const box_row coverages[] = {
      {"cov_ortofoto_2023", "Copertura 2023 - 0,2 m", kSheetWest, kSheetSouth, east, north},
      {"cov_infrarosso_2022", "Infrarosso 2022", kSheetWest, kSheetSouth, east, north},
  };
  for (const box_row& c : coverages)
    if (!insert(db, "INSERT INTO coperture VALUES(?1, ?2, ?3, ?4, ?5, ?6)", c, nullptr))
      return false;
  return true;
}

service_row catalogue_service(const std::string& application, const char* name, int32_t kind,
                              const char* definition, std::string sql, const char* handler) {
  service_row s;
  s.application = application;
  s.name = name;
  s.title = name;
  s.kind = kind;
  s.columns = reply_columns(false, definition);
  s.sql = std::move(sql);
  s.handler = handler;
  s.rights = kRightRead;
  return s;
}

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

}  // namespace

bool build_ortho_services(gis_database& db, const std::string& application, std::string& why) {
  const service_row services[] = {
      catalogue_service(application, "elenco_mappe", 1,
                        "codice string,descrizione string,provincia string",
                        "SELECT codice, descrizione, provincia FROM mappe_catastali "
                        "WHERE" VELMO_BOX_MEETS " ORDER BY codice",
                        "strict:b"),
      catalogue_service(application, "elenco_voli", 1, "codice string,descrizione string,ovrid int",
                        "SELECT CAST(codice AS TEXT), descrizione, ovrid FROM voli "
                        "WHERE" VELMO_BOX_MEETS " ORDER BY codice",
                        "strict:b"),
      catalogue_service(application, "getCoverages", 11, "",
                        "SELECT codice, descrizione, minx, miny, maxx, maxy FROM coperture "
                        "ORDER BY codice",
                        "coverages"),
  };
  if (!db.exec(kTables)) {
    why = db.error();
    return false;
  }
  if (!put_rows(db)) {
    why = sqlite3_errmsg(db.handle());
    return false;
  }
  for (const service_row& s : services)
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  return true;
}

service_result coverages_handler(gis_database& db, const service_row& s, int32_t,
                                 std::string_view, const service_call&) {
  if (s.sql.empty()) return failure(kNoHandler, "Servizio senza risposta");
  statement st(db.handle(), s.sql.c_str());
  if (!st.ok()) return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
  velmo::bin_store entries(0);
  int32_t n = 0;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    entries.put_string(platform::utf8_to_cp1252(st.text(0)));
    entries.put_string(platform::utf8_to_cp1252(st.text(1)));
    for (int c = 2; c < 6; ++c) entries.put_double(sqlite3_column_double(st.get(), c));
    ++n;
  }
  if (rc != SQLITE_DONE) return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
  velmo::bin_store value(0);
  value.put_int(n);
  value.put_bytes(entries.data(), entries.size());
  return pack_rows(value, 1);
}

}  // namespace gisserver
