// The indexes of the server's tables: every column a service filters or
// joins on (parcel, sheet, municipality, work list, island, save, user,
// overlay ids, and the boxes of the map's tables), so that a look-up
// reads the rows it needs whatever the size of the municipality.
//
// add_table_indexes() makes those of the tables the database holds and
// leaves the others: `init` and `demo` make them, `serve` adds them to a
// database made before them. One thread at a time, as the connection.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// False, with SQLite's words in why, when an index cannot be made (a
// read-only file, a table of an older form without the column).
bool add_table_indexes(gis_database& db, std::string& why);

}  // namespace gisserver
