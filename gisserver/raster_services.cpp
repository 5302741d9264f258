#include "gisserver/raster_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "gisserver/catalogue_format.h"
#include "gisserver/demo_municipality.h"
#include "gisserver/entity_services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/strict_params.h"
#include "platform/raster/raster.h"

namespace gisserver {

namespace {

constexpr uint32_t kBadParameters = 22;
constexpr uint32_t kSqlFailed = 5;
constexpr uint32_t kNoHandler = 38;
constexpr uint32_t kNoImage = 104;

constexpr int32_t kMaxSide = 4096;
constexpr size_t kValueMinimum = 10000;  // server/service_reply.h: a smaller value is none
constexpr int32_t kTilePixels = 500;
constexpr int32_t kPyramidLevels = 7;
constexpr double kOriginX = 1000000, kOriginY = 3500000;

constexpr const char* kTables = R"(
CREATE TABLE ortofoto_resa(id_path INTEGER PRIMARY KEY, stile TEXT NOT NULL,
  scarto_x REAL NOT NULL, scarto_y REAL NOT NULL);
CREATE TABLE shift_particelle(id_particella INTEGER NOT NULL, id_ortofoto INTEGER NOT NULL,
  delta_x REAL NOT NULL, delta_y REAL NOT NULL, descrizione TEXT NOT NULL,
  PRIMARY KEY(id_particella, id_ortofoto));
)";

service_result failure(uint32_t code, const std::string& text) {
  return {2, status_block(code, text)};
}

// ---- a flight's images ----

struct flight {
  std::vector<std::string> files;
  std::string style = "colore";
  double offset_x = 0, offset_y = 0;
};

// The folder's recorded name, relative to the database's folder unless
// absolute, so a demo folder moved whole keeps its orthophotos.
std::filesystem::path orthophoto_folder(gis_database& db) {
  statement st(db.handle(), "SELECT value FROM meta WHERE key = 'ortofoto_folder'");
  const std::filesystem::path recorded = st.step() == SQLITE_ROW ? st.text(0) : std::string(".");
  if (recorded.is_absolute()) return recorded;
  return (std::filesystem::path(db.path()).parent_path() / recorded).lexically_normal();
}

enum class flight_files { found, none, missing };

// The flight's files; `missing` (with its name in `why`) when the folder or
// a file named is not there: a white picture would pass for the orthophoto.
flight_files read_flight(gis_database& db, int64_t id, flight& f, std::string& why) {
  const std::filesystem::path folder = orthophoto_folder(db);
  {
    statement st(db.handle(),
                 "SELECT file FROM ortofoto_file WHERE id_path = ?1 ORDER BY id_foglio");
    st.bind(1, id);
    while (st.step() == SQLITE_ROW) f.files.push_back((folder / st.text(0)).string());
  }
  if (f.files.empty()) return flight_files::none;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    why = "Cartella delle ortofoto mancante: " + folder.string();
    return flight_files::missing;
  }
  for (const std::string& file : f.files)
    if (!std::filesystem::is_regular_file(file, ec)) {
      why = "File dell'ortofoto mancante: " + file;
      return flight_files::missing;
    }
  statement st(db.handle(),
               "SELECT stile, scarto_x, scarto_y FROM ortofoto_resa WHERE id_path = ?1");
  st.bind(1, id);
  if (st.step() == SQLITE_ROW) {
    f.style = st.text(0);
    f.offset_x = sqlite3_column_double(st.get(), 1);
    f.offset_y = sqlite3_column_double(st.get(), 2);
  }
  return flight_files::found;
}

// The failure of a flight that cannot be drawn, or none.
std::optional<service_result> flight_failure(flight_files got, const std::string& why,
                                             const std::string& none_text) {
  if (got == flight_files::missing) return failure(kNoImage, why);
  if (got == flight_files::none) return failure(kNoImage, none_text);
  return std::nullopt;
}

struct image_rect {
  double left, top, right, bottom;
};

bool usable(const image_rect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
         std::isfinite(r.bottom) && r.left < r.right && r.bottom < r.top;
}

// The flight's picture of `r` at w x h pixels (RGB, rows from the top),
// white where no file lies; `met` when a file met it. False (with `why`)
// for a file that cannot be read.
bool render(const flight& f, image_rect r, int32_t w, int32_t h, std::vector<uint8_t>& rgb,
            bool& met, std::string& why) {
  rgb.assign(size_t(w) * size_t(h) * 3, 255);
  // The flight's images lie off the map by its offset: the ground under a
  // map point shows that much further on in them.
  r = {r.left - f.offset_x, r.top - f.offset_y, r.right - f.offset_x, r.bottom - f.offset_y};
  const double sx = (r.right - r.left) / w, sy = (r.top - r.bottom) / h;
  met = false;
  std::vector<uint8_t> line;
  for (const std::string& path : f.files) {
    platform::raster_image img;
    platform::raster_placement p;
    if (!img.open(path, {"GTiff"}) || !img.placement(p) || !(p.pixel_x > 0) || !(p.pixel_y < 0) ||
        p.rotation_x != 0 || p.rotation_y != 0) {
      why = "File dell'ortofoto illeggibile: " + path;
      return false;
    }
    const double fx2 = p.origin_x + img.width() * p.pixel_x;
    const double fy2 = p.origin_y + img.height() * p.pixel_y;
    const double ix1 = std::max(r.left, p.origin_x), ix2 = std::min(r.right, fx2);
    const double itop = std::min(r.top, p.origin_y), ibottom = std::max(r.bottom, fy2);
    if (!(ix1 < ix2) || !(ibottom < itop)) continue;
    const int32_t c0 = int32_t(std::lround((ix1 - r.left) / sx));
    const int32_t c1 = int32_t(std::lround((ix2 - r.left) / sx));
    const int32_t r0 = int32_t(std::lround((r.top - itop) / sy));
    const int32_t r1 = int32_t(std::lround((r.top - ibottom) / sy));
    const int32_t x0 = int32_t(std::lround((ix1 - p.origin_x) / p.pixel_x));
    const int32_t x1 = int32_t(std::lround((ix2 - p.origin_x) / p.pixel_x));
    const int32_t y0 = int32_t(std::lround((itop - p.origin_y) / p.pixel_y));
    const int32_t y1 = int32_t(std::lround((ibottom - p.origin_y) / p.pixel_y));
    if (c1 <= c0 || r1 <= r0) continue;
    if (!img.set_view(x0, y0, x1 - x0, y1 - y0, c1 - c0, r1 - r0)) {
      why = "File dell'ortofoto illeggibile: " + path;
      return false;
    }
    for (int32_t l = 0; l < r1 - r0; ++l) {
      if (!img.read_line(l, line)) {
        why = "File dell'ortofoto illeggibile: " + path;
        return false;
      }
      std::copy(line.begin(), line.end(), rgb.begin() + (size_t(r0 + l) * w + size_t(c0)) * 3);
    }
    met = true;
  }
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    uint8_t* px = &rgb[i];
    if (f.style == "grigio") {
      const uint8_t grey = uint8_t((px[0] * 30 + px[1] * 59 + px[2] * 11) / 100);
      px[0] = px[1] = px[2] = grey;
    } else if (f.style == "infrarosso") {
      std::swap(px[0], px[1]);
    }
  }
  return true;
}

// A JPEG of fewer bytes than a value needs, padded with a comment segment
// after its start marker, so it stays one well-formed image.
void pad_jpeg(std::string& jpeg) {
  if (jpeg.size() >= kValueMinimum || jpeg.size() < 2) return;
  const size_t segment = std::max<size_t>(kValueMinimum - jpeg.size(), 4);
  std::string com = {char(0xFF), char(0xFE), char((segment - 2) >> 8), char((segment - 2) & 0xFF)};
  com.append(segment - 4, ' ');
  jpeg.insert(2, com);
}

bool decode(std::string_view layout, std::string_view params, strict_params& p,
            service_result& refused) {
  std::string why;
  if (decode_strict(layout, params, p, why)) return true;
  refused = failure(kBadParameters, why);
  return false;
}

// The image request's tail: the rectangle, width, height and quality,
// starting at value `at`.
bool read_request(const strict_params& p, size_t at, image_rect& r, int32_t& w, int32_t& h,
                  int32_t& quality) {
  const auto& v = p.values;
  if (v.size() != at + 7) return false;
  r = {v[at].number, v[at + 1].number, v[at + 2].number, v[at + 3].number};
  w = int32_t(std::clamp<int64_t>(v[at + 4].integer, 0, kMaxSide + 1));
  h = int32_t(std::clamp<int64_t>(v[at + 5].integer, 0, kMaxSide + 1));
  quality = int32_t(std::clamp<int64_t>(v[at + 6].integer, 0, 101));
  return usable(r) && w >= 1 && w <= kMaxSide && h >= 1 && h <= kMaxSide && quality >= 1 &&
         quality <= 100;
}

int64_t latest_flight(gis_database& db) {
  statement st(db.handle(),
               "SELECT id_path FROM ortofoto o WHERE EXISTS (SELECT 1 FROM ortofoto_file f WHERE "
               "f.id_path = o.id_path) ORDER BY anno DESC, id_path DESC LIMIT 1");
  return st.step() == SQLITE_ROW ? st.integer(0) : 0;
}

service_row demo_service(const std::string& application, const std::string& name, int32_t kind,
                         std::string columns, std::string handler) {
  service_row s;
  s.application = application;
  s.name = name;
  s.title = name;
  s.kind = kind;
  s.columns = std::move(columns);
  s.handler = std::move(handler);
  s.rights = kRightRead;
  if (kind == 5 || kind == 12) s.reply_form = "value";
  return s;
}

bool put_demo_rows(gis_database& db) {
  // The 2018 flight is grey and lies 3 m east and 2 m south of the map;
  // the parcels checked against it store the shift that puts it right.
  {
    statement st(db.handle(), "INSERT INTO ortofoto_resa VALUES(2, 'grigio', 3.0, -2.0)");
    if (st.step() != SQLITE_DONE) return false;
  }
  struct shift {
    int64_t parcel, flight;
    double dx, dy;
    const char* text;
  } shifts[] = {
      {1001, 1, 2.7, -3.4, "Particella 1 - rilievo GPS 2024"},
      {1002, 1, -1.5, 0.8, "Particella 2 - rilievo GPS 2024"},
      {1001, 2, -3.0, 2.0, "Particella 1 - volo 2018"},
      {1002, 2, -3.0, 2.0, "Particella 2 - volo 2018"},
      {1021, 2, -3.0, 2.0, "Particella 21 - volo 2018"},
  };
  for (const shift& s : shifts) {
    statement st(db.handle(), "INSERT INTO shift_particelle VALUES(?1, ?2, ?3, ?4, ?5)");
    st.bind(1, s.parcel).bind(2, s.flight).bind_double(3, s.dx).bind_double(4, s.dy);
    st.bind(5, std::string(s.text));
    if (st.step() != SQLITE_DONE) return false;
  }
  return true;
}

}  // namespace

bool record_orthophoto_folder(gis_database& db, const std::string& folder, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec).lexically_normal();
  const fs::path base = fs::absolute(db.path(), ec).lexically_normal().parent_path();
  // Inside the database's folder it is kept relative to it, so moving the
  // two together keeps the orthophotos.
  const fs::path relative = absolute.lexically_relative(base);
  const bool inside = !relative.empty() && *relative.begin() != "..";
  statement st(db.handle(), "INSERT OR REPLACE INTO meta VALUES('ortofoto_folder', ?1)");
  st.bind(1, ec ? folder : (inside ? relative : absolute).string());
  if (st.step() == SQLITE_DONE) return true;
  why = sqlite3_errmsg(db.handle());
  return false;
}

bool build_raster_services(gis_database& db, std::string& why) {
  if (!db.exec(kTables)) {
    why = db.error();
    return false;
  }
  if (!put_demo_rows(db)) {
    why = sqlite3_errmsg(db.handle());
    return false;
  }
  const service_row services[] = {
      demo_service(kMainApplication, "id_raster", 5, "", "ortho_image:id"),
      demo_service(kMainApplication, "ultimo_raster", 5, "", "ortho_image:latest"),
      // The coverages getCoverages lists, over the 2021 flight.
      demo_service(kMainApplication, "cov_ortofoto_2023", 12, "", "ortho_image:cov:1:colore"),
      demo_service(kMainApplication, "cov_infrarosso_2022", 12, "", "ortho_image:cov:1:infrarosso"),
      demo_service(kRasterApplication, "get_foto_tile", 17, "", "foto_tile"),
      demo_service(kMainApplication, "get_shift_particella", 14,
                   reply_columns(false,
                                 "id_particella int,delta_x double,delta_y double,"
                                 "descrizione string"),
                   "shift_particella"),
  };
  for (const service_row& s : services)
    if (!db.put_service(s)) {
      why = db.error();
      return false;
    }
  return true;
}

service_result ortho_image_handler(gis_database& db, const service_row& s, int32_t,
                                   std::string_view params, const service_call&) {
  const std::vector<std::string> how = velmo::split(s.handler, ":");
  const std::string mode = how.size() > 1 ? how[1] : "";
  strict_params p;
  service_result refused;
  image_rect r{};
  int32_t w = 0, h = 0, quality = 0;
  flight f;
  int64_t id = 0;
  if (mode == "id") {
    if (!decode("ddddiddddiii", params, p, refused)) return refused;
    if (!read_request(p, 5, r, w, h, quality))
      return failure(kBadParameters, "Parametri non validi");
    id = p.values[4].integer;
  } else if (mode == "latest") {
    if (!decode("ddddddddiii", params, p, refused)) return refused;
    if (!read_request(p, 4, r, w, h, quality))
      return failure(kBadParameters, "Parametri non validi");
    id = latest_flight(db);
  } else if (mode == "cov" && how.size() == 4) {
    if (!decode("ddddiii", params, p, refused)) return refused;
    if (!read_request(p, 0, r, w, h, quality))
      return failure(kBadParameters, "Parametri non validi");
    id = velmo::string_to_int(how[2]);
  } else {
    return failure(kNoHandler, "Servizio mal definito: " + s.handler);
  }
  std::string why;
  const flight_files got = id == 0 ? flight_files::none : read_flight(db, id, f, why);
  if (auto failed = flight_failure(got, why, "Nessuna immagine per il volo " + std::to_string(id)))
    return *failed;
  if (mode == "cov") f.style = how[3];
  std::vector<uint8_t> rgb;
  bool met = false;
  if (!render(f, r, w, h, rgb, met, why)) return failure(kNoImage, why);
  std::string jpeg;
  if (!platform::encode_jpeg(rgb, w, h, quality, jpeg))
    return failure(kNoImage, "Immagine non codificata");
  pad_jpeg(jpeg);
  return {1, pack_single("value", jpeg)};
}

service_result foto_tile_handler(gis_database& db, const service_row&, int32_t,
                                 std::string_view params, const service_call&) {
  strict_params p;
  service_result refused;
  if (!decode("tiii", params, p, refused)) return refused;
  const std::string& path = p.values[0].text;
  const int64_t column = p.values[1].integer, row = p.values[2].integer;
  const int64_t level = p.values[3].integer;
  if (level < 0 || level >= kPyramidLevels) return failure(kBadParameters, "Livello non valido");
  int64_t id = 0;
  {
    statement st(db.handle(),
                 "SELECT id_path FROM ortofoto WHERE tile_path = ?1 AND tile_path <> ''");
    st.bind(1, path);
    if (st.step() == SQLITE_ROW) id = st.integer(0);
  }
  flight f;
  std::string why;
  const flight_files got = id == 0 ? flight_files::none : read_flight(db, id, f, why);
  if (auto failed = flight_failure(got, why, "Insieme di tasselli sconosciuto: " + path))
    return *failed;
  const double span = kTilePixels * 0.5 * double(int64_t(1) << level);
  const double left = kOriginX + double(column) * span, bottom = kOriginY + double(row) * span;
  std::vector<uint8_t> rgb;
  row_packer rows;
  bool met = false;
  if (!render(f, {left, bottom + span, left + span, bottom}, kTilePixels, kTilePixels, rgb, met,
              why))
    return failure(kNoImage, why);
  if (met) {
    std::string jpeg;
    if (!platform::encode_jpeg(rgb, kTilePixels, kTilePixels, 80, jpeg))
      return failure(kNoImage, "Immagine non codificata");
    rows.row().put_blob(jpeg.data(), uint32_t(jpeg.size()));
    rows.end_row();
  }
  return rows.finish();
}

service_result shift_particella_handler(gis_database& db, const service_row& s, int32_t kind,
                                        std::string_view params, const service_call&) {
  strict_params p;
  service_result refused;
  // Kinds 13 and 14 carry a list of pairs; a query (kind 1) one pair.
  const bool listed = kind == 13 || kind == 14;
  if (!decode(listed ? "*[ii]" : "ii", params, p, refused)) return refused;
  if (!listed) p.lists.push_back({p.values});
  std::vector<field_entry> columns;
  if (!parse_fields(s.columns, columns) || columns.size() != 4)
    return failure(kNoHandler, "Servizio mal definito");
  row_packer rows;
  for (const auto& item : p.lists[0]) {
    statement st(db.handle(),
                 "SELECT id_particella, delta_x, delta_y, descrizione FROM shift_particelle "
                 "WHERE id_particella = ?1 AND id_ortofoto = ?2");
    st.bind(1, item[0].integer).bind(2, item[1].integer);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
      for (size_t c = 0; c < columns.size(); ++c)
        put_value(rows.row(), columns[c].type, st.get(), int(c));
      rows.end_row();
    }
    if (rc != SQLITE_DONE) return failure(kSqlFailed, sqlite3_errmsg(db.handle()));
  }
  return rows.finish();
}

}  // namespace gisserver
