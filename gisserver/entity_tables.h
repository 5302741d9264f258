// The tables behind the main program's entity services: the municipality's
// sheets, parcels, soil and plants, islands, overlays, work lists, decode
// tables, sequences, CXF maps and calibrations, the field survey layers,
// roads, orthophoto flights and their files, and the tree units (tolmunar)
// with the soil polygons and plant groups they are linked to.
// create_entity_tables() makes them in a gisserver database; the services
// of entity_services.cpp read and write them, the demo fills them.
//
// Geometries are geometry blobs (core/geometry_blob.h) in column `geom`;
// tables answered by map window keep the blob's box in minx, miny, maxx,
// maxy. Dates are texts YYYYMMDD (YYYYMMDDHHMISS where a time is kept).
// Not thread-safe: one call at a time on the connection, as gis_database.
#pragma once

#include "gisserver/database.h"

namespace gisserver {

bool create_entity_tables(gis_database& db);

}  // namespace gisserver
