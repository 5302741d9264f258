// What an accepted "carica_dati" (upload_services.h) changes beside its
// stored values: the field work becomes the current state that the main
// program loads, in the request's own write transaction.
//   list 1, per worked parcel: lav 'S' in each of the user's work lists
//       that holds it, each with a row of particelle_lavorate (survey date
//       the work's date); its current soil and plants move to suolo_storico
//       and piante_storico, closed at the item's first date (the work less
//       a second) under save 0, which marks an upload;
//   lists 4 and 5: the new soil polygons and plant groups of those parcels
//       (prog_poligono n, variety, valid from the work's date; a null blob
//       stores nothing);
//   lists 14 and 15: new rows of gps_poligoni (not cross-compliance), the
//       acquisition mode as description, the work's date as data_rec.
// A soil or plant item of a parcel that list 1 does not name, or a blob of
// another kind, refuses the whole request.
//
// Called under the protocol engine's lock, inside the caller's transaction.
#pragma once

#include <string>

#include "gisserver/database.h"
#include "gisserver/strict_params.h"

namespace gisserver {

// False with the reason (Italian) and whether the request was at fault
// (else the database); the caller's transaction is then not committed.
bool apply_upload(gis_database& db, const strict_params& p, const std::string& user,
                  std::string& why, bool& bad_request);

}  // namespace gisserver
