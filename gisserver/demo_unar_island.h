// The demo's island for the tree units over several parcels: island 2054
// (kDemoUnarIsland) of sheet 2, four parcels (2047 to 2050), two of them
// olive groves of two varieties (2047 Frantoio 102, 2048 Coratina 103,
// their soil polygon 1 in unar_suolo as the municipality's groves have
// it), the other two without tree units. Each grove's units are made
// afresh: unit 1 of type 1 and unit 2 of type 2, both on polygon 1, with
// half its area each; its plant group becomes a grid every 6 m over the
// parcel's box widened by 3 m, so plants lie inside and outside the soil
// polygon (nume_pian the grid's points).
//
// Runs after the municipality's tree units, inside the demo's build.
#pragma once

#include <cstdint>
#include <string>

#include "gisserver/database.h"

namespace gisserver {

inline constexpr int64_t kDemoUnarIsland = 2054;

bool put_unar_island_demo(gis_database& db, std::string& why);

}  // namespace gisserver
