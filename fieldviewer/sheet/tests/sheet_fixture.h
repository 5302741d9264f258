// A map control with the local catalogue set up over a temporary local
// database folder, and small work files written through the core writer
// in the catalogue's own column layouts. Geometry in the national grid.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/layer_file.h"
#include "core/recordset.h"
#include "fieldviewer/sheet/local_layers.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo::testing {

inline constexpr double kEast = 2150000.0;
inline constexpr double kNorth = 4650000.0;

inline polygon grid_rect(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour(vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
}

// Parcel n of a row of 10 m squares from kEast (n from 0).
inline polygon parcel_square(int n) {
  return grid_rect(kEast + 10 * n, kNorth, kEast + 10 * n + 10, kNorth + 10);
}

// A new record of the recordset with its geometry.
inline record& add_record(recordset& rs, geometry_value g = {}) {
  const int32_t id = rs.insert_geometry(0, std::move(g));
  return *rs.record_at(rs.slot_of(id));
}

// The small municipality's parcels: sheet 1 is a row of five 10 m squares
// (ids 11 to 15, farms A, A, B, none, A: 11 and 12 touch, 15 lies apart),
// sheet 2 one square (21) further east. 11, 12, 14 and 15 are declared;
// the work list codes 11 to 14 L, N, X and none, 21 N; 15 is not in it.
struct small_parcel {
  int32_t id;
  int32_t sheet;
  int square;  // parcel_square(n)
  const char* cuaa;
  bool declared;
  bool listed;       // in the work list
  const char* work;  // its code; nullptr: none
};
inline constexpr small_parcel kSmallParcels[] = {
    {11, 1, 0, "A", true, true, "L"},      {12, 1, 1, "A", true, true, "N"},
    {13, 1, 2, "B", false, true, "X"},     {14, 1, 3, nullptr, true, true, nullptr},
    {15, 1, 4, "A", true, false, nullptr}, {21, 2, 10, "C", false, true, "N"},
};

struct sheet_fixture {
  platform::temp_dir dir;
  map_control map;
  sheet_workspace ws;

  sheet_fixture() {
    ws.local_db_folder = dir.path();
    setup_local_layers(ws, &map);
  }

  std::string file(const std::string& name) const { return dir.file(name); }

  // Writes `name` in the local database folder with the schema of the
  // catalogue's definition; `fill` adds the records.
  void write(const std::string& name, geometry_kind kind, std::string_view schema,
             const std::function<void(recordset&)>& fill) {
    recordset rs(kind, name, map.find_recordset(schema));
    fill(rs);
    ASSERT_TRUE(layer_file_save(rs, file(name))) << name;
  }

  std::string bytes(const std::string& name) const {
    std::string b;
    platform::read_file(file(name), b);
    return b;
  }

  // Writes the small municipality's files under the code: parcels, soil
  // (two halves for 11, one polygon each other parcel), one plant group of
  // 11, sheets, declarations and work list; no condition or GPS file.
  void write_small_municipality(const std::string& code) {
    auto name = [&](const char* kind) { return code + "_" + kind + ".slt"; };
    write(name("tolmpart"), geometry_kind::polygon, "tolmpart", [](recordset& rs) {
      for (const small_parcel& p : kSmallParcels) {
        record& r = add_record(rs, parcel_square(p.square));
        r.set_long("FOGLIO", p.sheet);
        r.set_text("PARTICELLA", std::to_string(p.id));
        r.set_long("ID_PARTICELLA", p.id);
        if (p.cuaa) r.set_text("cuaa", p.cuaa);
      }
    });
    write(name("tolmsuolo"), geometry_kind::polygon, "tolmsuolo", [](recordset& rs) {
      for (const small_parcel& p : kSmallParcels) {
        const double x = kEast + 10 * p.square;
        const int halves = p.id == 11 ? 2 : 1;
        for (int h = 0; h < halves; ++h) {
          const double w = 10.0 / halves;
          record& r = add_record(rs, grid_rect(x + h * w, kNorth, x + (h + 1) * w, kNorth + 10));
          r.set_long("FOGLIO", p.sheet);
          r.set_long("ID_PARTICELLA", p.id);
          r.set_long("prog_poligono", h + 1);
          r.set_long("cod_varieta", 100 + p.id);
        }
      }
    });
    write(name("tolmpiante"), geometry_kind::multipoint, "tolmpiante", [](recordset& rs) {
      record& r = add_record(rs, vertex_list{{{kEast + 2, kNorth + 2}, {kEast + 7, kNorth + 7}}});
      r.set_long("ID_PARTICELLA", 11);
    });
    write(name("fogli"), geometry_kind::polygon, "fogli", [](recordset& rs) {
      add_record(rs, grid_rect(kEast, kNorth, kEast + 50, kNorth + 10)).set_long("FOGLIO", 1);
      add_record(rs, grid_rect(kEast + 100, kNorth, kEast + 120, kNorth + 10))
          .set_long("FOGLIO", 2);
    });
    write(name("dich_part"), geometry_kind::none, "dich_part", [](recordset& rs) {
      for (const small_parcel& p : kSmallParcels)
        if (p.declared) add_record(rs).set_long("ID_PARTICELLA_TOLM", p.id);
    });
    write(name("lavorazioni"), geometry_kind::none, "lavorazioni", [](recordset& rs) {
      for (const small_parcel& p : kSmallParcels) {
        if (!p.listed) continue;
        record& r = add_record(rs);
        r.set_long("foglio", p.sheet);
        r.set_long("id_particella", p.id);
        if (p.work) r.set_text("cod_lavorazione", p.work);
      }
    });
  }

  // The file's records renumbered from 1, as bytes: equal for files that
  // hold the same records whatever their ids were at saving.
  std::string renumbered(const std::string& name, geometry_kind kind, std::string_view schema) {
    recordset rs(kind, name, map.find_recordset(schema));
    EXPECT_TRUE(layer_file_load(rs, file(name))) << name;
    return layer_file_bytes(rs);
  }

  map_layer& layer(std::string_view name) {
    map_layer* l = map.find_layer(name);
    EXPECT_NE(l, nullptr) << name;
    return *l;
  }
};

}  // namespace velmo::testing
