// The main program's work-list services: the browser's three levels
// (provinces, municipality sections, sheets, each with a count), the
// parcels of a work list and the emptying of the user's tray. Every user
// name a request carries must be the session's user: a browser level
// answers nothing for another name, the tray's emptying refuses it.
//
// Filters of the levels, in their order: year, sector (0 any; a job id of
// the year, elenco_isole.settore) twice, status "L"/"S"/"N" or null
// (isole.lavorata) twice, the level's key, kind "C"/"S"/"F" or null
// (isole.tipo_lavorazione) twice; the "_vassoio" forms add the user name
// and count only the islands in that user's tray (isole.vassoio).
//   tolmplav_provincie_iso_tl   "iiiTTiTT" (..., work list, kind, kind)
//       -> ID_PROV, ISTATP, DENO_PROV, QUANTI (islands of the work list)
//   tolmplav_comuni_iso_tl      "iiiTTiTTi" (..., province, kind, kind, work list)
//       -> id_sezione, ISTATC, SEZIONE, nome, QUANTI (islands)
//   tolmplav_fogli_iso_tl       "iiiTTiTT" (..., section, kind, kind)
//       -> id_comune, id_foglio, foglio, QUANTI (parcels under matching
//          islands), bo (1 when the sheet was reported to the back office)
// Every province, section and sheet is listed, with QUANTI 0 when nothing
// matches.
//   elenco_di_lav_particella [1] "?TsiT" with a short 1 or a null first:
//       also worked, municipality fiscal code or null, 1 when there is
//       none, work list (the user's), user or null (the tray)
//       -> istat, codi_fisc_luna, cod_nazionale, foglio, particella, sub,
//          data_lav, utente, id_particella
//   delete_vassoio_user [2] "t": the user's islands leave the tray.
//   assegna_nota_plav [2] "tii": note, id_particella, work list: the note
//       kept (note_plav) for a known parcel in one of the user's own work
//       lists, refused otherwise.
//
// Not thread-safe: called under the protocol engine's lock.
#pragma once

#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"
#include "gisserver/strict_params.h"

namespace gisserver {

using worklist_action = service_result (*)(gis_database& db, const strict_params& p,
                                           const std::string& user, int32_t rights);

// The action of that name, or null.
worklist_action find_worklist_action(std::string_view name);

// The demo's part, after the save services: the tables, the services,
// the provinces VL (ISTAT 7, Valdoliva) and MF (8, Montefalcò, no islands),
// the demo's islands linked to the work lists of their year with the two
// jobs of the year as sectors, a back-office report of sheet 2 and the
// dates of the parcels worked before (8 or 14 digits). False with a reason.
bool put_worklist_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
