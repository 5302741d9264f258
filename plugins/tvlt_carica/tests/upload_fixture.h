// A download folder "11" after field work, for the upload tests, over the
// demo's parcels (sheet 1: 1001-1300, sheet 2: 2001-2300):
//   V001  work list 1001 M (20260101000000), 1002 L, 1003 m, 1004 M
//         (20250615, 8 digits); soil: three polygons of 1001, one each of
//         1002 and 1004; plants: one group of three on 1001; tree units:
//         two of 1001 (one without COD_VARIETA), one of 1004; shooting
//         points 56 and 57 with photos (1001_56.jpg, 1004_57.jpg), 58
//         without; GPS points pid 1 (x_gb/y_gb 0.5 and 0.25 off the
//         point) and 2; GPS polygons of tolerance 5 (point 1), 0 (unknown
//         point 99) and -1.
//   V002  work list 2001 M; shooting point 77 with photo 2001_77.jpg, in
//         the same "scatti" folder; empty soil and plant files.
//   V003  work list 2002 M; shooting point 88 without photo; empty soil
//         and plant files.
#pragma once

#include <string>
#include <vector>

#include "core/files.h"
#include "plugins/common/work_file_layouts.h"
#include "plugins/tvlt_carica/tests/carica_host.h"

namespace velmo::testing {

// The layouts the plug-in reads, under the fixture's short names.
inline constexpr std::string_view kWorkColumns = kCaricaWorkColumns;
inline constexpr std::string_view kSoilColumns = kCaricaSoilColumns;
inline constexpr std::string_view kPlantColumns = kCaricaPlantColumns;
inline constexpr std::string_view kUnitColumns = kCaricaUnitColumns;
inline constexpr std::string_view kShotColumns = kCaricaShotColumns;
inline constexpr std::string_view kGpsPointColumns = kCaricaGpsPointColumns;
inline constexpr std::string_view kGpsPolygonColumns = kCaricaGpsPolygonColumns;

// A square of side 10 m with its lower left corner at (x, y).
inline polygon square_at(double x, double y) {
  polygon p;
  vertex_list ring;
  ring.points = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
  p.add_contour(ring, 0);
  return p;
}

inline work_row parcel_row(int parcel, const char* code, const char* day) {
  return {std::monostate{},
          {std::string(parcel < 2000 ? "1" : "2"), std::to_string(parcel), "D", code, day, "T001"}};
}

inline work_row soil_row(int parcel, int variety, int prog, double x) {
  return {square_at(x, 4639600),
          {"1", std::to_string(parcel % 1000), " ", std::to_string(parcel), std::to_string(variety),
           "1", std::to_string(prog)}};
}

inline work_row unit_row(int unit, int parcel, std::optional<std::string> variety) {
  return {std::monostate{},
          {std::to_string(unit),
           "1",
           "1",
           "250",
           "5",
           "6",
           "40",
           "1998",
           "V",
           "1",
           "2",
           "3",
           variety,
           "38",
           "4",
           "5",
           "6",
           "IT-" + std::to_string(unit),
           "0",
           std::to_string(parcel),
           "1",
           "2025"}};
}

inline work_row shot_row(int id, double x) {
  return {geo_point{x, 4639650}, {std::to_string(id), "T001", "20250615103000", "90"}};
}

// The server takes an upload only of the user's own work-list parcels: the
// demo's work list 11 gets the folder's parcels it lacks (1002-1004, 2002).
inline void enlist_fixture_parcels(const std::string& db_path) {
  gisserver::gis_database db;
  ASSERT_TRUE(db.open(db_path, false)) << db.error();
  ASSERT_TRUE(db.exec("INSERT OR IGNORE INTO lavorazione_particelle(id_lav, id_particella, lav, "
                      "sosp, tipo_isola) VALUES(11, 1002, 'N', 'N', 'A'), (11, 1003, 'N', 'N', "
                      "'A'), (11, 1004, 'N', 'N', 'A'), (11, 2002, 'N', 'N', 'A')"))
      << db.error();
}

// The download folder, root + "11/".
inline std::string make_download_folder(const std::string& root) {
  const std::string f = root + "/11/";
  EXPECT_TRUE(make_path(f + "scatti"));
  write_work_file(f + "11_V001_lavorazioni.slt", kWorkColumns, geometry_kind::none,
                  {parcel_row(1001, "M", "20260101000000"), parcel_row(1002, "L", "20250610"),
                   parcel_row(1003, "m", "20250611"), parcel_row(1004, "M", "20250615")});
  write_work_file(f + "V001_tolmsuolo.slt", kSoilColumns, geometry_kind::polygon,
                  {soil_row(1001, 301, 1, 2479000), soil_row(1002, 301, 1, 2479020),
                   soil_row(1001, 302, 2, 2479040), soil_row(1004, 303, 1, 2479060),
                   soil_row(1001, 303, 3, 2479080)});
  vertex_list trees;
  trees.points = {{2479001, 4639601}, {2479003, 4639603}, {2479005, 4639605}};
  write_work_file(f + "V001_tolmpiante.slt", kPlantColumns, geometry_kind::multipoint,
                  {{trees, {"1", "1", " ", "1001", "301", "1"}}});
  write_work_file(
      f + "V001_tolmunar.slt", kUnitColumns, geometry_kind::none,
      {unit_row(1, 1001, "301"), unit_row(2, 1001, std::nullopt), unit_row(3, 1004, "303")});
  write_work_file(f + "V001_tv2_scatti.slt", kShotColumns, geometry_kind::point,
                  {shot_row(56, 2479005), shot_row(57, 2479065), shot_row(58, 2479085)});
  write_work_file(
      f + "V001_gps_punti.slt", kGpsPointColumns, geometry_kind::point,
      {{geo_point{2479000.5, 4639700.25},
        {"vertice", "12.1", "42.1", "2479000", "4639700", "201.5", "30", "T001", "20250615091500",
         "1"}},
       {geo_point{2479100, 4639700},
        {"pozzo", "12.2", "42.2", "2479100", "4639700", "199", "12", "T002", "20250616", "2"}}});
  write_work_file(f + "V001_gps_poligoni.slt", kGpsPolygonColumns, geometry_kind::polygon,
                  {{square_at(2479000, 4639700),
                    {"1", "1", "RTK", "5", "301", "T001", "20250615100000", "8", "10"}},
                   {square_at(2479020, 4639700),
                    {"1", "99", "RTK", "0", "302", "T001", "20250615110000", "9", "9"}},
                   {square_at(2479040, 4639700),
                    {"1", "2", "RTK", "-1", "303", "T001", "20250615120000", "1", "9"}}});
  write_work_file(f + "11_V002_lavorazioni.slt", kWorkColumns, geometry_kind::none,
                  {parcel_row(2001, "M", "20250620")});
  write_work_file(f + "V002_tv2_scatti.slt", kShotColumns, geometry_kind::point,
                  {shot_row(77, 2481005)});
  write_work_file(f + "11_V003_lavorazioni.slt", kWorkColumns, geometry_kind::none,
                  {parcel_row(2002, "M", "20250621")});
  write_work_file(f + "V003_tv2_scatti.slt", kShotColumns, geometry_kind::point,
                  {shot_row(88, 2481025)});
  // The download writes every municipality's soil and plant files, empty
  // ones too.
  for (const char* code : {"V002", "V003"}) {
    write_work_file(f + code + "_tolmsuolo.slt", kSoilColumns, geometry_kind::polygon, {});
    write_work_file(f + code + "_tolmpiante.slt", kPlantColumns, geometry_kind::multipoint, {});
  }
  for (const char* photo : {"1001_56", "1004_57", "2001_77"})
    EXPECT_TRUE(platform::write_file_atomic(f + "scatti/" + photo + ".jpg",
                                            std::string("\xFF\xD8\xFF\xE0 photo ") + photo));
  return f;
}

}  // namespace velmo::testing
