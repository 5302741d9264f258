// The wine list programs' demo: the province VL (code 51) and its
// municipalities V001 Valdoliva and V002 Pèrgola, the wine parcels of work
// lists 11 (demo, 2025) and 12 (verdi, 2025): eight listed parcels of V001
// sheet 1 each, every other one split into vine polygons with a vine
// record, half of their tree-unit counts from before the units came (0, so
// a recalculation changes them), and in list 11 one parcel of V002 that
// the registry lacks. The user "demo" gets the wine
// right (kRightWine), "verdi" not. For the loader: "demo" holds the
// VINELOADER software, "verdi" only VINEWORK; parcels 1001, 1005 and 1009
// of list 11 are loaded already; V001 sheet 9 parcel ABCDE decodes to the
// letters-only id "ABC". After the main municipality and its
// tree units.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

inline constexpr int32_t kWineDemoProvince = 51;

// False with the reason in `why`.
bool put_wine_list_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
