// The main program's orthophoto and map-sheet catalogues, answered from
// tables of their own:
//
//   elenco_mappe  kind 1, box (four doubles, min x, min y, max x, max y):
//                 rows codice, descrizione (the image's file name, ".tif"),
//                 provincia of the cadastral map sheets whose frame meets it
//   elenco_voli   kind 1, box: rows codice (the flight's orthophoto id as a
//                 text), descrizione, ovrid of the flights over it
//   getCoverages  kind 11, no parameters (handler "coverages"): one value
//                 store, s32 n, then n times u16 length + codice, u16 length
//                 + descrizione (Windows-1252), four f64 min x, min y, max x,
//                 max y, of the rows of the service's SQL (codice,
//                 descrizione, minx, miny, maxx, maxy)
//
// The demo puts one sheet frame per sheet, three flights (two over the
// municipality, one far from it) and two coverages. Not thread-safe: under
// the protocol engine's lock, as every service.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"

namespace gisserver {

// The tables, their demo rows and the three services of `application`;
// false with a reason.
bool build_ortho_services(gis_database& db, const std::string& application, std::string& why);

// The "coverages" handler.
service_result coverages_handler(gis_database& db, const service_row& service, int32_t kind,
                                 std::string_view params, const service_call& call);

}  // namespace gisserver
