// The services that end the main program's editing phase: the server's
// clock, the parcels of islands, fresh overlay keys, the save of the edited
// area and the marking of parcels as worked. Each runs as a strict action
// (entity_services.h) after service_runner has checked the service's
// rights; the acting user is always the session's.
//
//   che_ore_sono [1], no parameters: one row, column "adesso", the
//       server's local time as 14 digits YYYYMMDDHHMISS.
//   get_particelle_isole [13], "*[i]": island ids; per island, in item
//       order, one row (id_particella, id_ilo) for each parcel of its sheet
//       whose box centre lies in the island's box, by parcel id.
//   inserisci_scatto [2], "TTitg": check date and technician (null or
//       both set), direction in degrees, user (the session's), the point's
//       blob (kind 1, 17 bytes); a new row of scatti. No rows.
//   part_con_unar [13], "*[i]": parcel ids; per id, in item order, one row
//       (id_particella, nome_comune, foglio, particella, sub) when the parcel
//       has tree units; a parcel number "N/S" is split into N and sub S.
//   get_ovr_seq [13], "*[]": N empty items; N rows (column "value"), the
//       next N values of the sequence SEQ_OVERLAY, all or none.
//   save_editing_parcels [4]: the 13 parts of the save (lists 1 and 2 of
//       parcels, always empty; soil closing and new soil; plant closing and
//       new plant groups; overlay closing, new overlay polygons, parcels
//       under saved pieces, the pieces; saved parcels; orthophoto shifts;
//       then the lock id, see kSaveLayout). Applied in one write
//       transaction and only for an unreleased lock of the session's user,
//       which the commit releases: a save for a released lock (saved, or
//       cancelled, already) is refused with a text saying so, and nothing
//       is written twice. Every user text must be the session's user. A
//       parcel's closing moves its current soil (plants) rows to
//       suolo_storico (piante_storico) with the closing date, under their
//       ids (a row id may come back in a later version); new versions
//       of a parcel not closed in the same save are refused; an empty soil
//       blob or a null plant blob stores nothing. Overlay polygons closed
//       move to overlay_storico (an unknown pkid closes nothing); a new
//       one must carry a pkid never used and a known overlay, and takes the
//       island whose box holds its box centre (the latest year). Pieces of
//       the parcels listed under saved pieces get the closing date; new
//       pieces, saved parcels and shifts are kept with the save's row in
//       salvataggi. Hold points "commit" (every write done, not committed)
//       and "reply" (committed, no reply yet) for the tests
//       (gisserver/service_hold.h).
//   lavora_particella_lav [4]: one list of work-context blocks (null, user,
//       technician, check date, caller's text, its date, parcel id, work
//       list), or three lists (block, block, parcel id) as the parcel
//       check sends, or [2] one bare block. Each block's work list must be
//       the user's and hold the parcel, which becomes worked (lav "S", the
//       block kept in particelle_lavorate); all or none. No rows.
//
// Not thread-safe: called under the protocol engine's lock, one call at a
// time on the database.
#pragma once

#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"
#include "gisserver/strict_params.h"

namespace gisserver {

// The parameter layout of save_editing_parcels (strict_params.h).
inline constexpr std::string_view kSaveLayout =
    "*[i]*[i]*[ttitt]*[iitittdgiiisiii]*[tti]*[itittiGiiiiii]*[tti]*[iigtttt]*[ti]*[iittii]*[i]*["
    "iiii]i";

using save_action = service_result (*)(gis_database& db, const strict_params& p,
                                       const std::string& user, int32_t rights);

// The action of that name, or null.
save_action find_save_action(std::string_view name);

// The history tables, the sequence SEQ_OVERLAY (after the highest pkid)
// and the five services in the catalogue of `application`; the entity
// tables must exist. False with the database's error.
bool put_save_services(gis_database& db, const std::string& application, std::string& why);
// The history tables and the sequence alone (the field upload keeps its
// versions there too); the entity tables must exist.
bool create_save_tables(gis_database& db, std::string& why);

}  // namespace gisserver
