// The demo database: the same on every run, sheets tiled by their parcels
// at national-grid magnitudes, and orthophotos GDAL places where the sheets
// are.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <sstream>
#include <vector>

#include "core/geometry_blob.h"
#include "core/geometry_clip.h"
#include "core/geometry_measures.h"
#include "core/hashes.h"
#include "gisserver/cli.h"
#include "gisserver/demo_municipality.h"
#include "gisserver/demo_orthophoto.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/raster/raster.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using velmo::polygon;

std::string build(platform::temp_dir& dir) {
  const std::string db = dir.file("demo.db");
  EXPECT_EQ(velmo::testing::gisserver_command({"demo", db}), 0);
  return db;
}

// The demo's files: the folder demo/ beside the database.
std::string demo_file(platform::temp_dir& dir, const std::string& name) {
  return dir.file("demo/" + name);
}

// Every table, in name order, every row in rowid order, every value with
// its SQL type: a dump that differs when any stored byte does.
std::string canonical_dump(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master ORDER BY name", -1, &st, nullptr);
  std::string out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const char* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "\n" +
           (sql ? sql : "") + "\n";
    if (sql && std::string(sql).rfind("CREATE TABLE", 0) == 0)
      tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  for (const std::string& t : tables) {
    // The orthophoto folder is where this run put the files.
    const std::string where = t == "meta" ? " WHERE key <> 'ortofoto_folder'" : "";
    sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t + "\"" + where + " ORDER BY rowid").c_str(), -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        out += std::to_string(sqlite3_column_type(st, i)) + ":";
        const void* b = sqlite3_column_blob(st, i);
        out.append(static_cast<const char*>(b ? b : ""), size_t(sqlite3_column_bytes(st, i)));
        out += "|";
      }
      out += "\n";
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

std::string file_md5(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::read_file(path, bytes)) << path;
  return velmo::md5_hex(bytes);
}

TEST(DemoMunicipality, TheSameOnEveryRun) {
  platform::temp_dir a, b;
  const std::string da = build(a), db = build(b);
  EXPECT_EQ(velmo::md5_hex(canonical_dump(da)), velmo::md5_hex(canonical_dump(db)));
  for (const char* f : {"ortofoto_foglio_1.tif", "ortofoto_foglio_2.tif"})
    EXPECT_EQ(file_md5(demo_file(a, f)), file_md5(demo_file(b, f))) << f;
  // The help says what it holds.
  EXPECT_EQ(velmo::testing::gisserver_command({"demo", "--help"}), 0);
}

std::vector<polygon> polygons(const std::string& path, const char* sql, int sheet) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  sqlite3_bind_int(st, 1, sheet);
  std::vector<polygon> out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    velmo::geometry_kind kind;
    velmo::geometry_value v;
    EXPECT_TRUE(velmo::geometry_from_blob(static_cast<const uint8_t*>(sqlite3_column_blob(st, 0)),
                                          size_t(sqlite3_column_bytes(st, 0)), kind, v));
    out.push_back(std::get<polygon>(v));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

std::vector<polygon> sheet_parcels(const std::string& path, int sheet) {
  return polygons(path, "SELECT geom FROM particelle WHERE id_foglio = ?1 ORDER BY id_particella",
                  sheet);
}

bool on_segment_inside(const velmo::geo_point& p, const velmo::geo_point& a,
                       const velmo::geo_point& b) {
  const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  if (std::abs(cross) > 1e-6) return false;
  const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) /
                   ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  return t > 1e-9 && t < 1 - 1e-9;
}

TEST(DemoMunicipality, ParcelsAndTheRoadsBetweenThemTileTheirSheet) {
  platform::temp_dir dir;
  const std::string db = build(dir);
  for (int sheet = 1; sheet <= kSheetCount; ++sheet) {
    SCOPED_TRACE("sheet " + std::to_string(sheet));
    const std::vector<polygon> parcels = sheet_parcels(db, sheet);
    ASSERT_GE(parcels.size(), 250u);
    const double west = kSheetWest + (sheet - 1) * kSheetWidth;
    polygon outline;
    outline.add_contour({{{west, kSheetSouth},
                          {west + kSheetWidth, kSheetSouth},
                          {west + kSheetWidth, kSheetSouth + kSheetHeight},
                          {west, kSheetSouth + kSheetHeight}}},
                        0);
    const double sheet_area = kSheetWidth * kSheetHeight;
    double sum = 0;
    polygon all;
    for (const polygon& p : parcels) {
      sum += velmo::polygon_area(p);
      all = all.empty() ? p : velmo::geometry_clip(velmo::clip_op::unite, all, p);
    }
    // Roads lie between the parcels, never inside one.
    const std::vector<polygon> roads =
        polygons(db, "SELECT geom FROM strade WHERE id_foglio = ?1 ORDER BY id_strada", sheet);
    ASSERT_EQ(roads.size(), 2u);
    for (const polygon& road : roads) {
      EXPECT_LT(velmo::polygon_area(velmo::geometry_clip(velmo::clip_op::intersection, all, road)),
                1e-4);
      sum += velmo::polygon_area(road);
      all = velmo::geometry_clip(velmo::clip_op::unite, all, road);
    }
    EXPECT_NEAR(sum, sheet_area, sheet_area * 1e-6);
    // The union is the sheet: one outer ring, nothing of the sheet left out
    // and nothing beyond it. The clipping kit may leave slivers of float
    // noise (a few square millimetres at these magnitudes) where it unites
    // long shared borders; real gaps are square metres.
    EXPECT_EQ(velmo::polygon_outer_count(all), 1);
    EXPECT_NEAR(velmo::polygon_area(all), sheet_area, sheet_area * 1e-6);
    const polygon rest = velmo::geometry_clip(velmo::clip_op::exclusive_or, all, outline);
    EXPECT_LT(velmo::polygon_area(rest), 1e-4);
    // No two overlap; neighbours share vertices, and some vertices lie on a
    // neighbour's edge without being one of its vertices (T-junctions).
    int overlaps = 0, shared = 0, junctions = 0;
    for (size_t i = 0; i < parcels.size(); ++i) {
      const velmo::extent bi = velmo::polygon_bbox(parcels[i]);
      for (size_t j = i + 1; j < parcels.size(); ++j) {
        const velmo::extent bj = velmo::polygon_bbox(parcels[j]);
        if (bi.x2 < bj.x1 || bj.x2 < bi.x1 || bi.y2 < bj.y1 || bj.y2 < bi.y1) continue;
        if (!velmo::geometry_clip(velmo::clip_op::intersection, parcels[i], parcels[j]).empty())
          ++overlaps;
        const auto& ri = parcels[i].contour[0].points;
        const auto& rj = parcels[j].contour[0].points;
        for (const auto& p : ri) {
          bool vertex = false;
          for (const auto& q : rj) vertex = vertex || p == q;
          if (vertex) {
            ++shared;
            continue;
          }
          for (size_t k = 0; k + 1 < rj.size(); ++k)
            if (on_segment_inside(p, rj[k], rj[k + 1])) ++junctions;
        }
      }
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_GT(shared, 1000);
    EXPECT_GT(junctions, 50);
  }
}

TEST(DemoMunicipality, OrthophotosLieOnTheirSheetsAndShowTheTrees) {
  platform::temp_dir dir;
  const std::string db = build(dir);
  for (int sheet = 1; sheet <= kSheetCount; ++sheet) {
    platform::raster_image img;
    ASSERT_TRUE(img.open(demo_file(dir, "ortofoto_foglio_" + std::to_string(sheet) + ".tif")));
    EXPECT_EQ(img.width(), int(kSheetWidth / kOrthophotoPixel));
    EXPECT_EQ(img.height(), int(kSheetHeight / kOrthophotoPixel));
    EXPECT_EQ(img.bands(), 3);
    platform::raster_placement p;
    ASSERT_TRUE(img.placement(p));
    EXPECT_EQ(p.origin_x, kSheetWest + (sheet - 1) * kSheetWidth);
    EXPECT_EQ(p.origin_y, kSheetSouth + kSheetHeight);
    EXPECT_EQ(p.pixel_x, kOrthophotoPixel);
    EXPECT_EQ(p.pixel_y, -kOrthophotoPixel);
  }
  // The crown of an olive tree is green where the tree stands.
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT geom FROM piante WHERE id_particella < 2000 ORDER BY id LIMIT 1",
                     -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  velmo::geometry_kind kind;
  velmo::geometry_value v;
  ASSERT_TRUE(velmo::geometry_from_blob(static_cast<const uint8_t*>(sqlite3_column_blob(st, 0)),
                                        size_t(sqlite3_column_bytes(st, 0)), kind, v));
  sqlite3_finalize(st);
  sqlite3_close(h);
  const auto& trees = std::get<velmo::vertex_list>(v).points;
  ASSERT_FALSE(trees.empty());
  platform::raster_image img;
  ASSERT_TRUE(img.open(demo_file(dir, "ortofoto_foglio_1.tif")));
  for (const auto& t : trees) {
    const int col = int((t.x - kSheetWest) / kOrthophotoPixel);
    const int row = int((kSheetSouth + kSheetHeight - t.y) / kOrthophotoPixel);
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(img.read_line(row, rgb));
    const uint8_t r = rgb[size_t(col) * 3], g = rgb[size_t(col) * 3 + 1];
    EXPECT_GT(g, r) << "no crown at " << t.x << " " << t.y;
    // Half way to the next tree of the row there is no crown.
    const size_t far = size_t(col + int(3.5 / kOrthophotoPixel)) * 3;
    if (far + 2 < rgb.size()) {
      EXPECT_FALSE(rgb[far] == r && rgb[far + 1] == g && rgb[far + 2] == rgb[size_t(col) * 3 + 2]);
    }
  }
}

// What the next programs read: overlays with their own codes, tree units on
// every olive grove, undated soil, flights without tile paths. Each query
// counts what is wrong, or what must be there.
TEST(DemoMunicipality, HoldsWhatTheProgramsRead) {
  platform::temp_dir dir;
  const std::string db = build(dir);
  struct Case {
    const char* what;
    const char* sql;
    int64_t want;
  };
  const Case cases[] = {
      {"overlays without elements",
       "SELECT count(*) FROM overlays o WHERE NOT EXISTS "
       "(SELECT 1 FROM overlay_elementi e WHERE e.ovr_id = o.ovr_id)",
       0},
      {"elements with a code of another overlay's list",
       "SELECT count(*) FROM overlay_elementi e JOIN overlays o USING(ovr_id) WHERE NOT EXISTS "
       "(SELECT 1 FROM decodifiche d WHERE d.nome = o.descrizione AND d.codice = e.codice)",
       0},
      {"details not of their overlay's detail list",
       "SELECT count(*) FROM overlay_elementi e JOIN overlays o USING(ovr_id) "
       "WHERE e.codice_dettaglio IS NOT NULL AND NOT EXISTS (SELECT 1 FROM decodifiche d "
       "WHERE d.nome = 'DETAIL ' || o.descrizione AND d.codice = e.codice_dettaglio)",
       0},
      {"elements with a detail",
       "SELECT count(*) > 0 FROM overlay_elementi WHERE codice_dettaglio IS NOT NULL", 1},
      {"olive groves without their linked soil polygon and plants",
       "SELECT count(*) FROM piante p WHERE NOT EXISTS (SELECT 1 FROM unar_suolo s WHERE "
       "s.id_particella = p.id_particella AND s.prog_poligono = p.prog_poligono) OR NOT EXISTS "
       "(SELECT 1 FROM unar_piante q WHERE q.id_particella = p.id_particella AND "
       "q.prog_poligono = p.prog_poligono)",
       0},
      {"groves with fewer than two or more than four units",
       "SELECT count(*) FROM unar_suolo s WHERE (SELECT count(*) FROM tolmunar u WHERE "
       "u.id_particella = s.id_particella AND u.gruppo = s.prog_poligono) NOT BETWEEN 2 AND 4",
       0},
      {"units of a type the decode table does not list",
       "SELECT count(*) FROM tolmunar u WHERE NOT EXISTS (SELECT 1 FROM unar_deco d WHERE "
       "d.nome_campo = 'TIPO_UNAR' AND d.codice = CAST(u.tipo_unar AS TEXT))",
       0},
      {"unit types in use", "SELECT count(DISTINCT tipo_unar) FROM tolmunar", 3},
      {"units on a parcel without olives, but the vineyard's",
       "SELECT count(*) FROM tolmunar u WHERE NOT EXISTS (SELECT 1 FROM suolo s JOIN varieta v "
       "ON v.cod_vari = s.cod_varieta WHERE s.id_particella = u.id_particella AND "
       "s.prog_poligono = u.gruppo AND v.sup_isolata = 1) AND u.cod_varieta <> '410'",
       0},
      {"vineyards of code 410", "SELECT count(*) FROM suolo WHERE cod_varieta = 410", 2},
      {"units of the vineyards of code 410",
       "SELECT count(*) FROM tolmunar u JOIN suolo s ON s.id_particella = u.id_particella AND "
       "s.prog_poligono = u.gruppo WHERE s.cod_varieta = 410",
       1},
      {"undated soil polygons", "SELECT count(*) > 0 FROM suolo WHERE data_inizio_val IS NULL", 1},
      {"dated soil polygons", "SELECT count(*) > 0 FROM suolo WHERE data_inizio_val IS NOT NULL",
       1},
      {"flights served as a tile pyramid", "SELECT count(*) FROM ortofoto WHERE tile_path <> ''",
       1},
      {"files of the flights: each sheet's in 2021, sheet 1's in 2018",
       "SELECT count(*) FROM ortofoto_file", kSheetCount + 1},
      {"the orthophoto folder recorded",
       "SELECT count(*) FROM meta WHERE key = 'ortofoto_folder' AND value = 'demo'", 1},
  };
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  for (const Case& c : cases) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, c.sql, -1, &st, nullptr), SQLITE_OK) << c.what;
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << c.what;
    EXPECT_EQ(sqlite3_column_int64(st, 0), c.want) << c.what;
    sqlite3_finalize(st);
  }
  // Every code of a unit has the entry that the detail dialog lists for it:
  // of the unit's type or of type 0, flag "0" (a variety: the unit's
  // destination); the training forms are held under flag "A" of type 1,
  // whose forms of flag "0" the vineyard card lists.
  const struct {
    const char* field;
    const char* types;
    const char* flag;
  } coded[] = {{"tipo_impi", "0, u.tipo_unar", "'0'"},
               {"cod_tipo_vign", "0, u.tipo_unar", "'0'"},
               {"forma_all", "1", "'A'"},
               {"cod_dest_prod", "0, u.tipo_unar", "'0'"},
               {"cod_tipo_colt", "0, u.tipo_unar", "'0'"},
               {"cod_tipo_vari", "0, u.tipo_unar", "'0'"},
               {"cod_varieta", "0, u.tipo_unar", "CAST(u.cod_dest_prod AS TEXT)"}};
  for (const auto& c : coded) {
    const std::string f = c.field;
    const std::string sql =
        "SELECT count(*) FROM tolmunar u WHERE u." + f +
        " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM unar_deco d WHERE d.tipo_unar IN (" + c.types +
        ") AND lower(d.nome_campo) = '" + f + "' AND d.codice = CAST(u." + f +
        " AS TEXT) AND d.flag IN ('0', " + c.flag + "))";
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << f;
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << f;
    EXPECT_EQ(sqlite3_column_int64(st, 0), 0) << "units whose " << f << " has no entry";
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
}

// The demo's files go into the folder it is given (demo/ beside the
// database by default); an existing demo is rebuilt only with --force, and
// a damaged database is called damaged.
TEST(DemoMunicipality, FolderForceAndDamagedDatabase) {
  using velmo::testing::gisserver_command;
  platform::temp_dir dir;
  const std::string db = dir.file("d.db"), folder = dir.file("altrove");
  ASSERT_EQ(gisserver_command({"demo", db, folder}), 0);
  EXPECT_TRUE(platform::path_exists(folder + "/ortofoto_foglio_2.tif"));
  EXPECT_FALSE(platform::path_exists(dir.file("demo/ortofoto_foglio_2.tif")));
  EXPECT_NE(gisserver_command({"demo", db, folder}), 0) << "an existing demo stays";
  EXPECT_NE(gisserver_command({"demo", db, folder, "extra"}), 0);

  // A damaged file: its first page overwritten.
  std::string bytes;
  ASSERT_TRUE(platform::read_file(db, bytes));
  for (size_t i = 100; i < 4096 && i < bytes.size(); ++i) bytes[i] = char(i * 7);
  ASSERT_TRUE(platform::write_file_atomic(db, bytes));
  std::istringstream in;
  std::ostringstream out, err;
  const std::atomic<bool> stop{true};
  EXPECT_EQ(run_cli({"serve", db, "--listen", "127.0.0.1:0"}, in, out, err, stop), 1);
  const std::string said = err.str();
  EXPECT_NE(said.find("damaged database " + db), std::string::npos) << said;
  EXPECT_EQ(said.find("not a gisserver database"), std::string::npos) << said;

  // --force builds it again, the same as a fresh one.
  ASSERT_EQ(gisserver_command({"demo", db, folder, "--force"}), 0);
  platform::temp_dir fresh;
  EXPECT_EQ(velmo::md5_hex(canonical_dump(db)), velmo::md5_hex(canonical_dump(build(fresh))));
}

}  // namespace
}  // namespace gisserver
