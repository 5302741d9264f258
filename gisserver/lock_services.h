// The editing services of the main program's area lock and editing start:
// area locks as rows of the table edit_locks, released by their holder or
// by a user with the unlock right, and the work-list check of the parcels.
// Each runs as a strict action (entity_services.h) after service_runner
// has checked the service's rights.
//
//   rectangle_lock [3], strict "ttg:rectangle_lock", for users who edit:
//       lock type (not empty),
//       user (must be the session's user), polygon blob (kind 4, one outer
//       contour of 5 points, the last repeating the first). Checked and
//       granted in one write transaction, so two requests never both win:
//       when an unreleased lock of another user meets the polygon's box
//       (borders included), one row "ALREADY_LOCKED <user> (<DD/MM/YYYY
//       HH:MI:SS>) ID: <id>" naming the oldest such lock; otherwise a new
//       lock and one row "LOCKED_OK ID: <id>". Column "value" (text).
//   cancella_editing_parcels [2], strict "i:release_lock": the lock id.
//       The holder releases it, also when it was released already (a save
//       may have released it and its reply been lost); a user with
//       kRightUnlock releases anyone's, so the service itself needs the
//       consult right only. Anyone else, or an unknown id, gets a server
//       error. No rows.
//   particella_in_elenco_moti [13], strict "*[ii]:in_elenco_moti": items
//       {id_particella, work list}; one row (id_particella, moti_rich) per
//       item whose parcel is in that work list, in item order.
//
// Lock ids come from AUTOINCREMENT and are never given twice; rows are
// never deleted, so a stale id never names a newer lock. Times are the
// server's local time.
//
// Not thread-safe: called under the protocol engine's lock, one call at a
// time on the database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"
#include "gisserver/strict_params.h"

namespace gisserver {

// The right to release the locks of other users (rights bit 4).
inline constexpr int32_t kRightUnlock = 4;

using lock_action = service_result (*)(gis_database& db, const strict_params& p,
                                       const std::string& user, int32_t rights);

// The action of that name, or null.
lock_action find_lock_action(std::string_view name);

// Releases the lock for `user` by the rules of cancella_editing_parcels
// (the save releases through here too); false with the reply's status
// block in `failure`.
bool release_edit_lock(gis_database& db, int64_t id, const std::string& user, int32_t rights,
                       service_result& failure);

// The lock table and the three services in the catalogue of
// `application`; false with the database's error.
bool put_lock_services(gis_database& db, const std::string& application, std::string& why);

// The demo's part: the services above, the work-list entries' moti_rich
// (2 for every third parcel, 1 and 0 for the others), the unlock right for
// "demo" and a second technician "neri" who edits, with demo's password,
// work lists 111 (2025) and 113 (2026) holding demo's parcels and jobs 121
// and 123. Runs after the municipality is built; false with a reason.
bool put_lock_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
