#include "gisserver/demo_map.h"

#include <cstdint>

#include "core/geometry_measures.h"
#include "gisserver/geometry_table.h"
#include "gisserver/services.h"
#include "gisserver/sqlite_statement.h"

namespace gisserver {

namespace {

constexpr double kParcelSide = 50.0;

// Slightly skewed quadrilaterals, so neighbouring parcels differ.
polygon demo_parcel(int col, int row) {
  const double e = kDemoEast + col * kParcelSide, n = kDemoNorth + row * kParcelSide;
  const double skew = ((col * 7 + row * 3) % 5) * 2.0;
  vertex_list ring;
  ring.points = {{e, n},
                 {e + kParcelSide, n + skew},
                 {e + kParcelSide, n + kParcelSide},
                 {e + skew, n + kParcelSide}};
  polygon p;
  p.add_contour(ring, 0);
  return p;
}

void put_u16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void put_u32(std::string& out, uint32_t v) {
  put_u16(out, static_cast<uint16_t>(v & 0xFFFF));
  put_u16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string demo_photo_bmp() {
  constexpr uint32_t kSide = 64, kRow = kSide * 3, kPixels = kRow * kSide, kHead = 54;
  std::string b = "BM";
  put_u32(b, kHead + kPixels);
  put_u32(b, 0);
  put_u32(b, kHead);
  put_u32(b, 40);
  put_u32(b, kSide);
  put_u32(b, kSide);
  put_u16(b, 1);
  put_u16(b, 24);
  put_u32(b, 0);
  put_u32(b, kPixels);
  put_u32(b, 2835);
  put_u32(b, 2835);
  put_u32(b, 0);
  put_u32(b, 0);
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      b += static_cast<char>(x * 4);        // blue
      b += static_cast<char>(y * 4);        // green
      b += static_cast<char>(255 - x * 2);  // red
    }
  return b;
}

bool build_demo_map(gis_database& db, const std::string& app, std::string& why) {
  geometry_table_writer parcels(db, "demo_particelle",
                                {"id INTEGER PRIMARY KEY", "foglio TEXT", "area REAL"});
  bool ok = parcels.begin();
  int64_t id = 0;
  for (int row = 0; ok && row < kDemoParcelRows; ++row)
    for (int col = 0; ok && col < kDemoParcelColumns; ++col) {
      polygon p = demo_parcel(col, row);
      const double area = velmo::polygon_area(p);
      geometry_value g = std::move(p);
      ok = parcels.add(geometry_kind::polygon, g, {++id, std::string("12"), area});
    }
  ok = ok && parcels.commit();
  if (!ok) {
    why = parcels.error();
    return false;
  }
  ok = db.exec(
           "CREATE TABLE demo_note (testo TEXT); INSERT INTO demo_note VALUES "
           "('Foglio 12: rilievo di prova')") &&
       db.exec("CREATE TABLE demo_foto (id INTEGER PRIMARY KEY, immagine BLOB)");
  if (ok) {
    statement put(db.handle(), "INSERT INTO demo_foto VALUES (1, ?1)");
    const std::string photo = demo_photo_bmp();
    sqlite3_bind_blob(put.get(), 1, photo.data(), static_cast<int>(photo.size()), SQLITE_TRANSIENT);
    ok = put.step() == SQLITE_DONE;
  }
  service_row rows{0,
                   app,
                   "get_particelle",
                   "Particelle",
                   1,
                   0,
                   "shape:6,id:2,foglio:3:10,area:5",
                   "",
                   "SELECT geom, id, foglio, area FROM demo_particelle ORDER BY id",
                   "",
                   0,
                   0,
                   ""};
  service_row note{
      0,  app, "get_nota", "Nota", 5, 0, "testo:3:100", "", "SELECT testo FROM demo_note",
      "", 0,   0,          ""};
  note.reply_form = "raw";
  service_row photo{0,
                    app,
                    "get_foto",
                    "Foto",
                    5,
                    0,
                    "immagine:15",
                    "",
                    "SELECT immagine FROM demo_foto WHERE id = 1",
                    "",
                    0,
                    0,
                    ""};
  photo.reply_form = "value";
  // Storing into an archive is a change: it needs the change right.
  service_row archive;
  archive.application = app;
  archive.name = "storage:fotocampo";
  archive.title = "Foto di campo";
  archive.kind = 9;
  archive.handler = "archive:" + std::to_string(kRightWrite);
  service_row maps = archive;
  maps.name = "storage:mappe";
  maps.title = "Mappe";
  ok = ok && db.put_service(rows) && db.put_service(note) && db.put_service(photo) &&
       db.put_service(archive) && db.put_service(maps);
  if (!ok) why = db.error();
  return ok;
}

}  // namespace gisserver
