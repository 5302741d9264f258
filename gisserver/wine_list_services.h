// The services of the wine list programs (application "tolmviewv2"): the
// work lists of a user and year, the provinces and municipalities of a
// work list's wine parcels, the wine parcels of a municipality with two
// optional filters, the recalculation of a municipality's tree-unit counts
// and the tray of parcels. Parameters are decoded strictly
// (strict_params.h); a user sent as a parameter must be the session's:
//
//   elenco_id_lavorazione_filtrata ti  (user, year): id_lav, prov_rif,
//       DESCRIZIONE of the user's work lists of that year
//   elenco_id_lavorazione i            (year): the same, the session's user
//   elenco_provincie i                 (list): cod_prov, deno_prov of the
//       provinces with wine parcels in the list
//   elenco_comuni iiiiii               (province, sel, flag, sel, flag,
//       list): cod_nazionale, nome; a flag 0 applies its selection as the
//       parcel filter below, 1 ignores it
//   elenco_particelle_vino_elenco_v2 TiIiIitTi   (reference province or
//       null, province, tree-unit pair, vine-polygon pair, municipality,
//       reference province or null, list): cod_nazionale, foglio,
//       particella, sub, lavorata, unar, vite, id_particella as texts. A
//       pair (selection, 0) keeps parcels without (0) or with (1) tree
//       units, resp. not split (0) or split (1) into vine polygons; (null,
//       1) keeps all. A reference province given must be the list's.
//   ricalcola_comune_vino [2] it       (province, municipality): each wine
//       parcel's tree-unit count taken again from tolmunar
//   carica_vassoio_particelle [4] [t]*[it]   (user; per parcel: vine record,
//       user): the parcel of each vine record into the user's tray
//       (vino_vassoio); vine record 0 is none and skipped
// Work lists are the session user's own. The last two need kRightWine.
// The loader's, over the loaded wine parcels (vino_caricate):
//   elenco_software_per_utente t      (user upper-cased, the session's):
//       CODICE_SOFTWARE of the user's software (utente_software)
//   decode_particella titt            (national code, sheet, parcel, fourth
//       field): id_particella as text, the registry's parcel (the parcel
//       number without its leading zeros) or an odd decode of
//       vino_decodifiche; no record when unknown
//   exists_particella_vino i          (parcel): esiste "1" or "0"
//   svuota_particella_vino [2]        no parameters: the table emptied
//   insert_particella_vino [4] *[ii]  (per parcel: list, parcel), all or
//       none; every list must be the user's
//   processa_elenco [2] ti            (reference province, list): the
//       list's parcels into the table
// The last three refuse a user without the VINELOADER software.
//
// Runs on the calling worker's connection, one call at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/save_services.h"

namespace gisserver {

// The right to recalculate and to fill the tray.
inline constexpr int32_t kRightWine = 32;

// The action of that name ("wine_..."), or null.
save_action find_wine_list_action(std::string_view name);

// Makes the wine tables when missing and puts the services into the
// catalogue of `application`; false with the reason in `why`.
bool put_wine_list_services(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
