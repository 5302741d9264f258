// The map part of the demo database: a sheet of parcels (polygons on the
// national grid, East zone, around E 2,480,000 N 4,640,000), a note, a
// field photo and a photo archive, each with the service that serves it
// to the application TolmviewV2:
//
//   get_particelle     kind 1, rows: shape (polygon), id, foglio, area
//   get_nota           kind 5, raw: the note's text
//   get_foto           kind 5, value: the photo, a 64 x 64 BMP image
//   storage:fotocampo  kind 9, the photo archive (handler "archive"; stores
//                      need the change right)
//   storage:mappe      kind 9, the archive of maps (the same handler)
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

inline constexpr double kDemoEast = 2480000.0;
inline constexpr double kDemoNorth = 4640000.0;
inline constexpr int kDemoParcelColumns = 6;
inline constexpr int kDemoParcelRows = 5;

bool build_demo_map(gis_database& db, const std::string& application, std::string& why);

// The demo photo: an uncompressed 24-bit BMP of a colour ramp.
std::string demo_photo_bmp();

}  // namespace gisserver
