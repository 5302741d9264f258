// The demo's scanned cadastral sheets in the archive "storage:mappe": per
// sheet of mappe_catalogue (gisserver/ortho_services.h) a GeoTIFF under the
// key provincia + "\" + descrizione ("VL\valdoliva_foglio_1.tif") and its
// world file under the same key ending ".tfw". Each image is a small cream
// sheet with a dark frame and a grid of 100 m, 4 m a pixel, placed over
// the sheet's outline.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// After the municipality and the archive table; false with a reason.
bool put_map_sheet_demo(gis_database& db, std::string& why);

// The world file of an image whose top-left pixel corner is (west, north),
// `pixel` map units a pixel: six lines A D B E C F, C and F that corner,
// as the main program places a raster record by its world file.
std::string world_file_text(double west, double north, double pixel);

}  // namespace gisserver
