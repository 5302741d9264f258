// The terrain under a map window, for the main program's 3D view:
//
//   get_3d_terrain  kind 1, four doubles: top-left x, top-left y,
//                   bottom-right x, bottom-right y (either order of the
//                   corners): rows x, y, z (doubles), three a triangle, of
//                   the triangles whose box meets the window, by triangle
//                   and then corner
//
// The demo terrain is a triangulated grid over the demo municipality (20 m
// cells, two counter-clockwise triangles each), its heights a smooth
// function of position: the same on every run. Not thread-safe: under the
// protocol engine's lock, as every service.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// The demo grid's cell side in metres.
inline constexpr double kTerrainCell = 20.0;

// The tables, the demo terrain and the service of `application`; false
// with a reason.
bool put_terrain_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
