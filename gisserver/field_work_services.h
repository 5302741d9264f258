// The main program's services of field work that change the database:
// parcel suspensions, the vineyard split and the photo shooting points and
// field photos. Each runs as a strict action (entity_services.h) after
// service_runner has checked its rights, and writes in one transaction or
// not at all. Every user name a request carries must be the session's
// user; the work list must be one of that user's.
//
//   sospendi_particella_usr_lav [4], "*[ntTTTTii]*[ii][itTGt]:suspend":
//       per parcel the work-context block (null, user, technician, date,
//       code, today YYYYMMDD, parcel, work list); per parcel {parcel, work
//       list}, the same parcels in the same order; {work list, code, note
//       or null, polygon blob, user}. The code must be one of the decode
//       table "Sospensione". A new row of sospensioni; the parcels of the
//       work list among those sent are marked suspended (sosp 'S') and
//       linked to it. No rows.
//   cancella_sospensione_particella_lav [4], "*[ii]*[ii][i]:lift":
//       {parcel, work list} twice over, the same items; {id_sospensione}.
//       The suspension (of one of the user's work lists, the one the items
//       name) goes; its parcels that no other suspension holds are no
//       longer suspended. No rows.
//   scomposizione_vigneti [4], "*[iiiig][iit]:split_vineyard": per piece
//       {parcel, prog_poligono, unar, code 418 or 417, polygon blob}, every
//       piece of the parcel {parcel, id_indirizzo, user} names and of a soil
//       polygon it has; those soil polygons are replaced by the pieces, the
//       first piece of each keeping its number, the others numbered after
//       the parcel's highest. No rows.
//   suolo_da_scomporre [1], "ii": parcel, tree unit → the parcel's soil
//       polygons linked to that vineyard unit (suolo_unar_vigneti): geometry,
//       id_particella, prog_poligono, unar, cod_varieta, sesto_tra_file
//       (double, cm).
//   canc_scatto [2], "ti:delete_shot": user, id_scatto. canc_foto_campo
//       [2], "ti:delete_photo": user, SE_ROW_ID. An unknown id is refused.
//   inse_foto_campo [2], "iiitt:attach_photo": parcel, id_scatto, the
//       archive file id in "storage:fotocampo", user, "arc<file id>.jpg".
//       A field photo at the shooting point (its place and direction) with
//       the province's ISTAT code (province_istat); the archive file is
//       named from then on ISTATP padded to 3 digits, "\" and that name,
//       which is how the photo is fetched. No rows.
//
// Not thread-safe: called under the protocol engine's lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"
#include "gisserver/strict_params.h"

namespace gisserver {

using field_work_action = service_result (*)(gis_database& db, const strict_params& p,
                                             const std::string& user, int32_t rights);

// The action of that name, or null.
field_work_action find_field_work_action(std::string_view name);

// The link tables and the services above in the catalogue of
// `application`; false with a reason.
bool put_field_work_services(gis_database& db, const std::string& application, std::string& why);

// The demo's part, after the municipality: the services, the suspension
// code "G" (the one that takes a note), the vineyard units of the soil of
// code 301 with row spacings of 250, 475 and 700 cm, the province's ISTAT
// code 7, and a small JPEG image in the photo archive for every field
// photo of the demo. False with a reason.
bool put_field_work_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
