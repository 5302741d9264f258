// The orthophoto image service of the demo against the real gisserver: a
// demo folder moved whole keeps its orthophotos, and a folder or file that
// is missing is an error, never a white picture.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "gisserver/tests/demo_services.h"
#include "gisserver/tests/param_bytes.h"
#include "platform/base/temp_dir.h"

namespace gisserver {
namespace {

namespace fs = std::filesystem;
using testing::params;

// 100 m of the demo's first sheet, which the 2021 flight (id 1) covers.
std::string image_request(int32_t flight) {
  constexpr double left = 2479208, top = 4640108, right = 2479308, bottom = 4640008;
  params p;
  p.d(left).d(top).d(right).d(bottom).i(flight).d(left).d(top).d(right).d(bottom);
  p.i(64).i(64).i(80);
  return p.b;
}

std::string meta_folder(const std::string& db_path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'ortofoto_folder'", -1, &st, nullptr);
  std::string out;
  if (sqlite3_step(st) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

class RasterServices : public testing::demo_services {};

TEST_F(RasterServices, AMovedDemoKeepsItsOrthophotoAndAMissingOneIsAnError) {
  // Made in a folder of its own, then the database and its orthophoto
  // folder moved into the server's, as scripts/demo moves them.
  platform::temp_dir making;
  const std::string made = making.file("demo.db");
  ASSERT_EQ(velmo::testing::gisserver_command({"demo", made}), 0);
  EXPECT_EQ(meta_folder(made), "demo") << "kept relative to the database";
  std::remove(g.db().c_str());
  fs::rename(made, g.db());
  fs::remove_all(g.folder() + "demo");
  fs::rename(making.file("demo"), g.folder() + "demo");
  start();
  velmo::server_connection* c = login("demo");
  ASSERT_NE(c, nullptr);

  // Sheet 1's file, which both flights with files name.
  const std::string first_file = g.folder() + "demo/ortofoto_foglio_1.tif";
  ASSERT_TRUE(fs::is_regular_file(first_file));
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* outcome_start;  // "" for a picture
  } cases[] = {
      {"moved with the database", [] {}, ""},
      {"every file away", [&] { fs::rename(g.folder() + "demo", g.folder() + "via"); },
       "error 104: Cartella delle ortofoto mancante: "},
      {"one file away",
       [&] {
         fs::rename(g.folder() + "via", g.folder() + "demo");
         fs::rename(first_file, first_file + ".via");
       },
       "error 104: File dell'ortofoto mancante: "},
      {"a file that is no picture",
       [&] { ASSERT_TRUE(platform::write_file_atomic(first_file, "not a GeoTIFF")); },
       "error 104: File dell'ortofoto illeggibile: "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.change();
    for (const char* service : {"id_raster", "ultimo_raster"}) {
      SCOPED_TRACE(service);
      std::string bytes = image_request(1);
      if (std::string(service) == "ultimo_raster") {
        // The same without the flight: its int after the first rectangle.
        bytes.erase(4 * 9, 5);
      }
      const std::string got = outcome(call(c, service, bytes, 5));
      if (*k.outcome_start == '\0') EXPECT_EQ(got, "");
      else EXPECT_EQ(got.rfind(k.outcome_start, 0), 0u) << got;
    }
  }
}

}  // namespace
}  // namespace gisserver
