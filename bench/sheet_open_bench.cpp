// Opening and saving a field viewer sheet against loading and writing the
// same work files alone. A synthetic municipality of 20 sheets of 300
// parcels (a cadastral grid each, every third parcel with two soil
// polygons, every fourth a plant group, farms in runs of four parcels of
// which a quarter are declared); the sheet opened is sheet 1.
//   BM_OpenAndSaveSheet   load_sheet_layers, the work and other copies and
//                         the islands (open_sheet), then save_sheet_layers
//                         with its merges
//   BM_LoadAndWriteFiles  the ten files the opening reads, read into plain
//                         recordsets, and the eight the save writes, written
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/geometry_measures.h"
#include "core/layer_file.h"
#include "core/recordset.h"
#include "fieldviewer/sheet/local_layers.h"
#include "fieldviewer/sheet/open_sheet.h"
#include "fieldviewer/sheet/sheet_files.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/parcel_grid.h"
#include "platform/base/temp_dir.h"

namespace {

using velmo::geometry_kind;
using velmo::polygon;
using velmo::recordset;

constexpr int kSheets = 20;
constexpr int kCols = 20, kRows = 15;  // 300 parcels a sheet
constexpr const char* kCode = "B001";

velmo::record& add(recordset& rs, velmo::geometry_value g = {}) {
  const int32_t id = rs.insert_geometry(0, std::move(g));
  return *rs.record_at(rs.slot_of(id));
}

// The municipality's work files, written once into a folder of their own.
struct municipality {
  platform::temp_dir dir;
  velmo::map_control schemas;  // the catalogue's column definitions
  velmo::sheet_workspace unused;

  municipality() {
    velmo::setup_local_layers(unused, &schemas);
    auto schema = [&](const char* name) { return schemas.find_recordset(name); };
    recordset parcels(geometry_kind::polygon, "p", schema("tolmpart"));
    recordset soil(geometry_kind::polygon, "s", schema("tolmsuolo"));
    recordset plants(geometry_kind::multipoint, "t", schema("tolmpiante"));
    recordset sheets(geometry_kind::polygon, "f", schema("fogli"));
    recordset work(geometry_kind::none, "l", schema("lavorazioni"));
    recordset declared(geometry_kind::none, "d", schema("dich_part"));
    recordset crops(geometry_kind::none, "c", schema("dich_colt"));
    recordset units(geometry_kind::none, "u", schema("tolmunar"));
    recordset shots(geometry_kind::point, "x", schema("tv2_scatti"));
    const double sheet_width = kCols * velmo::testing::kParcelWidth + 20;
    for (int s = 1; s <= kSheets; ++s) {
      const double dx = (s - 1) * sheet_width;
      std::vector<polygon> grid = velmo::testing::parcel_grid(kCols, kRows, uint32_t(s), 300);
      polygon outline;
      outline.add_contour(
          velmo::vertex_list{
              {{velmo::testing::kParcelEast + dx - 10, velmo::testing::kParcelNorth - 10},
               {velmo::testing::kParcelEast + dx + sheet_width, velmo::testing::kParcelNorth - 10},
               {velmo::testing::kParcelEast + dx + sheet_width,
                velmo::testing::kParcelNorth + kRows * velmo::testing::kParcelHeight + 10},
               {velmo::testing::kParcelEast + dx - 10,
                velmo::testing::kParcelNorth + kRows * velmo::testing::kParcelHeight + 10}}},
          0);
      add(sheets, outline).set_long("FOGLIO", s);
      for (size_t n = 0; n < grid.size(); ++n) {
        polygon p = grid[n];
        for (auto& c : p.contour)
          for (auto& q : c.points) q.x += dx;
        const int32_t id = s * 1000 + int32_t(n) + 1;
        const bool farmed = n % 8 < 4;
        velmo::record& r = add(parcels, p);
        r.set_long("FOGLIO", s);
        r.set_text("PARTICELLA", std::to_string(n + 1));
        r.set_text("SUB", " ");
        r.set_long("ID_PARTICELLA", id);
        if (farmed) r.set_text("cuaa", "FARM" + std::to_string(n / 8));
        const int parts = n % 3 == 2 ? 2 : 1;
        for (int k = 0; k < parts; ++k) {
          velmo::record& q = add(soil, p);
          q.set_long("FOGLIO", s);
          q.set_long("ID_PARTICELLA", id);
          q.set_long("prog_poligono", k + 1);
          q.set_long("cod_varieta", 101 + int32_t(n % 5));
        }
        if (n % 4 == 0) {
          const velmo::extent box = velmo::polygon_bbox(p);
          velmo::vertex_list trees;
          for (double y = box.y1 + 4; y < box.y2 - 4; y += 7)
            for (double x = box.x1 + 4; x < box.x2 - 4; x += 7) trees.points.push_back({x, y});
          velmo::record& t = add(plants, trees);
          t.set_long("ID_PARTICELLA", id);
        }
        if (farmed) {
          velmo::record& l = add(work);
          l.set_long("foglio", s);
          l.set_long("id_particella", id);
          l.set_text("cod_lavorazione", n % 3 ? "N" : "L");
        }
        if (farmed && n % 2 == 0) {
          add(declared).set_long("ID_PARTICELLA_TOLM", id);
          velmo::record& c = add(crops);
          c.set_long("id_particella", id);
          c.set_long("supe_colt", 1000);
          velmo::record& u = add(units);
          u.set_long("unar", 1);
          u.set_long("id_particella", id);
        }
        if (n % 50 == 0)
          add(shots, velmo::geo_point{p.contour[0].points[0]}).set_long("id_scatto", id);
      }
    }
    save(parcels, "tolmpart");
    save(soil, "tolmsuolo");
    save(plants, "tolmpiante");
    save(sheets, "fogli");
    save(work, "lavorazioni");
    save(declared, "dich_part");
    save(crops, "dich_colt");
    save(units, "tolmunar");
    save(shots, "tv2_scatti");
  }
  void save(recordset& rs, const char* kind) {
    velmo::layer_file_save(rs, dir.file(std::string(kCode) + "_" + kind + ".slt"));
  }
};

municipality& the_municipality() {
  static municipality m;
  return m;
}

void BM_OpenAndSaveSheet(benchmark::State& state) {
  municipality& m = the_municipality();
  velmo::map_control map;
  velmo::sheet_workspace ws;
  ws.local_db_folder = m.dir.path();
  velmo::setup_local_layers(ws, &map);
  velmo::find_sheet_files(ws, kCode);
  velmo::load_work_list(ws);
  for (auto _ : state) {
    if (!velmo::open_sheet(ws, 1, false)) state.SkipWithError("the sheet has no work set");
    velmo::save_sheet_layers(ws);
  }
}
BENCHMARK(BM_OpenAndSaveSheet)->Unit(benchmark::kMillisecond);

void BM_LoadAndWriteFiles(benchmark::State& state) {
  municipality& m = the_municipality();
  auto schema = [&](const char* name) { return m.schemas.find_recordset(name); };
  struct file {
    const char* kind;
    geometry_kind geometry;
    const char* schema;
    bool read, written;
  };
  // The ten the opening reads (the condition and GPS files once the first
  // save has made them) and the eight the save writes; the work list is
  // read when the municipality is chosen, before.
  const file files[] = {
      {"tolmsuolo", geometry_kind::polygon, "tolmsuolo", true, true},
      {"tolmpart", geometry_kind::polygon, "tolmpart", true, false},
      {"tolmpiante", geometry_kind::multipoint, "tolmpiante", true, true},
      {"dich_part", geometry_kind::none, "dich_part", true, false},
      {"tv2_scatti", geometry_kind::point, "tv2_scatti", true, true},
      {"tolmunar", geometry_kind::none, "tolmunar", true, true},
      {"dich_colt", geometry_kind::none, "dich_colt", true, false},
      {"condiz", geometry_kind::polygon, "condiz", true, true},
      {"gps_punti", geometry_kind::point, "gps_refpoint", true, true},
      {"gps_poligoni", geometry_kind::polygon, "gps_poly", true, true},
      {"lavorazioni", geometry_kind::none, "lavorazioni", false, true},
  };
  std::vector<std::unique_ptr<recordset>> sets;
  for (const file& f : files) {
    sets.push_back(std::make_unique<recordset>(f.geometry, f.kind, schema(f.schema)));
    if (!f.read)
      velmo::layer_file_load(*sets.back(), m.dir.file(std::string(kCode) + "_" + f.kind + ".slt"));
  }
  for (auto _ : state) {
    for (size_t i = 0; i < std::size(files); ++i) {
      const file& f = files[i];
      recordset& rs = *sets[i];
      const std::string path = m.dir.file(std::string(kCode) + "_" + f.kind + ".slt");
      if (f.read) {
        rs.clear();
        velmo::layer_file_load(rs, path);
      }
      if (f.written) velmo::layer_file_save(rs, path + ".peer");
    }
  }
}
BENCHMARK(BM_LoadAndWriteFiles)->Unit(benchmark::kMillisecond);

}  // namespace
