// The demo's part for the console's download plug-in: the services of
// download_services.h in the catalogue of "tvlt", the data they read, and
// the command catalogue "client.tvlt.config" the console reads.
//
// Data: work list 11 (2025, user demo) of V001 has its sheet 1 parcels
// declared, each by one of six holders and its first parcel by two, with
// one declared crop each (OL01, or SE01 for every third parcel id); its
// sheet 2 parcels are worked but undeclared. The registry holds the six
// holders; the decodes "DETAIL Condiz. 2025" three condition codes; the
// usages and tree-unit types of campo_schemas.h their tables.
//
// Catalogue: group "Scarico"; client "tvlt_scarica" (file
// "tvlt_scarica.dll"); the commands "scarica_particelle" (fid 1: year, work
// list, municipality code, the download) and "scarica_cent_isole" (fid 2:
// year, sector, province, the download), each ending in
// "operazione_terminata" and requiring a folder ("path").
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

inline constexpr const char* kDemoWorkList = "11";

// Runs after the municipality is built; false with a reason.
bool build_demo_download(gis_database& db, const std::string& application, std::string& why);

// The text of "client.tvlt.config".
std::string demo_download_catalogue();

}  // namespace gisserver
