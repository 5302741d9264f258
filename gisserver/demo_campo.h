// The demo's local database folder of the field viewer: the work files of
// the demo municipality V001 and the decode tables, each a binary layer
// file (core/layer_file.h) in the column layout the field viewer's local
// layers have, read from the demo database:
//   V001_tolmpart     every parcel; cuaa the holder of the 2026 island the
//                     parcel lies in (else null); SUB " ", every 40th "2"
//   V001_tolmsuolo, V001_tolmpiante   every soil polygon and plant group
//   V001_fogli        the sheets' outlines
//   V001_lavorazioni  the parcels of 2026 islands, coded L, N, S and null
//                     in turn
//   V001_dich_part, V001_dich_colt    the 2026 island parcels of sheet 1,
//                     declared, each with its declared crop
//   V001_tolmunar     tree units of the olive soil of declared parcels
//   V001_tv2_scatti   two photo shooting points of sheet 1
//   comuni.slt        V001 Valdoliva VL
//   cods_vari, cods_elva (ACC, DIS; the last variety in none), cods_util,
//   cods_cond, cods_unar (the tree-unit types led by "0 Selezionare tipo")
// No condition or GPS file: the field viewer names them at its first save.
// The same bytes on every run. Not thread-safe.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// The municipality code of the demo's parcels, which names its work files.
inline constexpr const char* kDemoMunicipalityCode = "V001";

// Writes the files into `folder` (made when missing); false with a reason.
bool write_demo_campo(gis_database& db, const std::string& folder, std::string& why);

}  // namespace gisserver
