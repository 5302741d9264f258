// The demo's tree units ("unità arboree", table tolmunar): for every olive
// grove of the municipality (a soil polygon of an olive variety with its
// plants) two to four units of the types in the decode table, each linked
// to the grove's soil polygon (its field gruppo holds the polygon's
// prog_poligono), the grove's soil polygon in unar_suolo and its plants in
// unar_piante. The same content on every run.
//
// Their services, on the application given, each with one parameter (the
// parcel id) and rows in the order of the client's tree-unit layers:
//   unar_particella_v3         the parcel's units (layer tolmunar, no geometry)
//   suolo_unar_particella_v2   polygon, prog_poligono, gruppo, cod_varieta,
//                              area_colt, id_particella (layer tolmunar_suolo)
//   piante_unar_particella_v2  multipoint, prog_poligono, cod_varieta,
//                              nume_pian, id_particella (layer tolmunar_piante)
//
// Runs inside the demo's transaction, after the soil and the plants.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// The unit types of the decode table (nome_campo "TIPO_UNAR", valid for
// every type).
inline constexpr int kTreeUnitTypes = 3;

bool build_demo_tree_units(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
