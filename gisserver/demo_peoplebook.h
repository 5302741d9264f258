// The registry program's demo: its services (peoplebook_services.h) in the
// catalogue of "vonk_manager" and three persons: Mario Rossi, whom user
// "demo" is associated with and who has a card; Nicolò D'Amico, without a
// domicile; Anna Bianchi. User "verdi" is associated with nobody. Six
// municipalities (among them FORLÌ) with postal codes and streets, and the
// street types VIA, PIAZZA and VIALE. The password rules: at least 8
// characters and, as "no" is not "NO", a symbol. The six registry tables
// of the export and import with a few rows, among them a value with ";",
// one with a double quote and one with a line break; "demo" holds
// kRightRegistry, "verdi" does not.
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

bool put_peoplebook_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
