// The demo municipality: what `gisserver demo` puts into the entity tables
// (entity_tables.h) and the catalogue of the main program's application.
//
// One municipality of two sheets side by side in the national grid's East
// zone (E 2,479,000-2,481,000, N 4,639,600-4,640,400). Each sheet is cut into
// 15 bands of 20 parcels that tile it without gaps or overlaps: neighbours
// share their vertices, and along every second band border the vertices of
// one side lie on the other side's edges (T-junctions), as on real
// cadastral maps. Soil polygons subdivide the parcels; olive groves are
// multipoints of trees on a 7 m grid with gaps; islands group parcels.
// Everything comes from a fixed seed: the same content on every run.
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// The main program's application name.
inline constexpr const char* kMainApplication = "tolmviewv2";
// The main program's raster connection logs in to this application.
inline constexpr const char* kRasterApplication = "raster";

// The sheets' outline: sheet n (1 or 2) spans kSheetWest + (n - 1) *
// kSheetWidth ... + kSheetWidth, kSheetSouth ... kSheetSouth + kSheetHeight.
inline constexpr double kSheetWest = 2479000.0;
inline constexpr double kSheetSouth = 4639600.0;
inline constexpr double kSheetWidth = 1000.0;
inline constexpr double kSheetHeight = 800.0;
inline constexpr int kSheetCount = 2;

// What `gisserver demo --help` prints: what the demo holds.
extern const char* const kDemoHelpText;

// Creates the entity tables, fills them and registers the services and
// users; false with a reason. The demo password is VELMO_DEMO_PASSWORD, or
// "demo"; it is never printed.
bool build_demo_municipality(gis_database& db, std::string& why);

}  // namespace gisserver
