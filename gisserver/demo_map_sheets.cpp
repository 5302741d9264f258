#include "gisserver/demo_map_sheets.h"

#include <sqlite3.h>

#include <cstdio>
#include <vector>

#include "gisserver/demo_municipality.h"
#include "gisserver/map_services.h"
#include "gisserver/sqlite_statement.h"
#include "platform/base/folders.h"
#include "platform/base/fs.h"
#include "platform/base/process.h"
#include "platform/raster/raster.h"

namespace gisserver {

namespace {

constexpr const char* kArchive = "storage:mappe";
constexpr double kPixel = 4.0;
constexpr double kGrid = 100.0;

// The sheet's image as GeoTIFF bytes; empty on failure.
std::string sheet_tiff(double west, double north, const std::string& scratch) {
  const int width = int(kSheetWidth / kPixel), height = int(kSheetHeight / kPixel);
  const int grid = int(kGrid / kPixel);
  platform::geotiff_writer out;
  const platform::raster_placement place{west, kPixel, 0, north, 0, -kPixel};
  if (!out.create(scratch, width, height, place, "EPSG:3004")) return {};
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const bool frame = r < 3 || c < 3 || r >= height - 3 || c >= width - 3;
      const bool line = r % grid == 0 || c % grid == 0;
      const uint8_t v[3] = {uint8_t(frame  ? 40
                                    : line ? 150
                                           : 244),
                            uint8_t(frame  ? 30
                                    : line ? 120
                                           : 236),
                            uint8_t(frame  ? 20
                                    : line ? 90
                                           : 210)};
      for (int k = 0; k < 3; ++k) row[size_t(c) * 3 + size_t(k)] = v[k];
    }
    if (!out.write_line(r, row)) return {};
  }
  if (!out.finish()) return {};
  std::string bytes;
  if (!platform::read_file(scratch, bytes)) bytes.clear();
  platform::remove_file(scratch);
  return bytes;
}

bool put_file(gis_database& db, const std::string& name, const std::string& content) {
  statement st(db.handle(),
               "INSERT INTO archive_files(archive, id, name, stored, origin, text1, content, "
               "block2) SELECT ?1, COALESCE(MAX(id), 0) + 1, ?2, '20260501120000', 'demo', '', "
               "?3, '' FROM archive_files WHERE archive = ?1");
  st.bind(1, std::string(kArchive)).bind(2, name).bind_blob(3, content);
  return st.step() == SQLITE_DONE;
}

}  // namespace

std::string world_file_text(double west, double north, double pixel) {
  char text[256];
  std::snprintf(text, sizeof text, "%.6f\n0.000000\n0.000000\n%.6f\n%.6f\n%.6f\n", pixel, -pixel,
                west, north);
  return text;
}

bool put_map_sheet_demo(gis_database& db, std::string& why) {
  if (!create_archive_table(db)) {
    why = db.error();
    return false;
  }
  // One scratch file per process: demos are built side by side by tests.
  const std::string scratch = platform::private_temp_folder() + "/demo_mappa_" +
                              std::to_string(platform::current_process_id()) + ".tif";
  const double north = kSheetSouth + kSheetHeight;
  for (int sheet = 1; sheet <= kSheetCount; ++sheet) {
    const double west = kSheetWest + (sheet - 1) * kSheetWidth;
    const std::string key = "VL\\valdoliva_foglio_" + std::to_string(sheet);
    const std::string tiff = sheet_tiff(west, north, scratch);
    if (tiff.empty()) {
      why = "cannot write the demo map sheet " + key;
      return false;
    }
    if (!put_file(db, key + ".tif", tiff) ||
        !put_file(db, key + ".tfw", world_file_text(west, north, kPixel))) {
      why = db.error();
      return false;
    }
  }
  return true;
}

}  // namespace gisserver
