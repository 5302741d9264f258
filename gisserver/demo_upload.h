// The demo's part for the console's upload plug-in: the services of
// upload_services.h in the catalogue of "tvlt", the sequences of the new
// shooting point and GPS point ids, the cross-compliance overlay of 2008
// that "get_id_condiz" finds, and the upload command of the catalogue
// "client.tvlt.config": group "Carico", client "tvlt_carica" (file
// "tvlt_carica.dll"), command "carica" (fid 3: get_folder, carica_dati,
// operazione_terminata; a folder, "path").
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

inline constexpr int64_t kDemoConditionOverlay = 2008;

// Runs after the main application's services are in; false with a reason.
bool build_demo_upload(gis_database& db, const std::string& application, std::string& why);

// The upload command's part of "client.tvlt.config".
std::string demo_upload_catalogue();

}  // namespace gisserver
