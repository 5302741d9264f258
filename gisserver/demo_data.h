// The demo database: what `gisserver demo DB` fills into a new database.
// Deterministic: the same content on every run.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// Fills a freshly created database; false with a reason on failure.
bool build_demo(gis_database& db, std::string& why);

}  // namespace gisserver
