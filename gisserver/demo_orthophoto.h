// The demo's orthophotos: one RGB GeoTIFF per sheet (platform/raster),
// synthetic but recognisable, painted from the demo database: each soil
// polygon a field of its crop (tilled soil under olive groves, stripes of
// grain, rows of vines, meadow), dark hedges along parcel borders, the
// roads between the bands of parcels (table strade), and a round crown with
// its shadow for every olive tree. Half a metre a pixel, north up, in the
// East zone's grid (EPSG:3004); the same bytes on every run.
//
// The files are "ortofoto_foglio_<sheet>.tif" in `folder`, as the
// database's table `ortofoto_file` names them for the demo's flight. Not
// thread-safe.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

inline constexpr double kOrthophotoPixel = 0.5;  // metres

bool write_demo_orthophotos(gis_database& db, const std::string& folder, std::string& why);

}  // namespace gisserver
