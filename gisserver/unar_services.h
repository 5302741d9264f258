// The services of the main program's code picker, answered by SQL through
// the strict parameter decoding of entity_services.h (consult right), with
// their demo tables. A parcel's tree units and their soil and plant links
// (unar_particella_v3, suolo_unar_particella_v2, piante_unar_particella_v2)
// are the demo municipality's (demo_tree_units.h).
//
//   elenco_utilizzi [1]              crop uses: id, descr
//   elenco_varieta [1]               varieties: id, descr, id_utilizzo
//   elenco_filtri_lavoro [1] i       the variety filters of a work (job):
//       id_filtro, cod_filtro, descrizione
//   unar_sesto_particella [1] ii     the row spacing (cm, sesto_tra_file) of
//       the units linked to a soil polygon (id_particella, prog_poligono):
//       sesto, in unit order
//   get_data_inizio_unar [1] i       the start (14 digits) of the parcel's
//       current units: one row, data_inizio, null when none was saved
//   inserisci_unar [4], "[tti]*[tttiiiIiiiiitiiitiiiitiii][i]": {closing
//       date C, user, parcel}; per unit {S, S, user, parcel, unar,
//       tipo_unar, gruppo or null, area, sesto_su_fila, sesto_tra_file,
//       num_ceppi, anno_impi, forma_all, flag_irri, cod_dest_prod,
//       cod_tipo_colt, cod_varieta, num_pian_prod, cod_tipo_vari,
//       cod_tipo_vign, tipo_impi, iden_regi, supplementari, campaign year,
//       id_indirizzo}; {parcel}. In the session user's name and address
//       only, one parcel, one S after C. In one transaction the parcel's
//       units move to tolmunar_storico closed at C (with their start and
//       the user), the new set takes their place (prog_poligono its group)
//       and, with any unit, S becomes the parcel's data_inizio. No rows.
//     Island form, "*[]*[tttiiiiiiiiitiiitiiiitiii]*[i]": an empty first
//       list; per unit {T, T, user, parcel, unar, tipo_unar, prog_poligono
//       (its group too), area, ... as above}; the parcels. Each unit's
//       parcel is listed, T a date and time, user and address the
//       session's; the units join the parcels' own (a clash of unar
//       refuses the whole request) and T becomes the data_inizio of a
//       parcel that had none. No rows.
//   cancella_unar_isola [2] ttii    {T, user, id_ilo, tipo_unar}: the units
//       of that type on the island's parcels (as part_ilo_desc lists them)
//       move to tolmunar_storico closed at T; the session's user only. No
//       rows.
//   cancella_unar [2] "ttii": time (14 digits), user, parcel, unar. The
//       unit moves to tolmunar_storico closed at that time. No rows.
//   estirpa_unita [2] "iitDi": parcel, unar, user, date, id_indirizzo;
//   estirpa_unita_area [2] "iiitDi": the same with the prog_poligono of
//       one of the parcel's service areas (0: none) after unar. The unit
//       is recorded in unar_estirpate and closed at the date. No rows.
//   load_aree_servizio [1] i         the parcel's service areas
//       (unar_aree_servizio, soil polygons): prog_poligono, area_colt,
//       se_row_id of the soil polygon
//   The commands act in the session user's name (and address) only, on a
//   unit the parcel has; anything else is refused and changes nothing.
//
// Demo: every job has the filter 1 "OLI" (the olive varieties of
// elenco_filtri_vari); parcel 1003 has one service area (polygon 2), 1006
// two (polygons 1 and 2); the last two Sangiovese soil polygons are vineyards
// of code 410, the later one with a tree unit of row spacing 250 cm.
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"
#include "gisserver/strict_params.h"

namespace gisserver {

using unar_action = service_result (*)(gis_database& db, const strict_params& p,
                                       const std::string& user, int32_t rights);
// The strict action of that name ("insert_unar", "delete_unar_island"), or null.
unar_action find_unar_action(std::string_view name);

// The validity, service-area and uproot tables and the eleven services in the catalogue of
// `application`; false with the database's error in `why`.
bool put_unar_services(gis_database& db, const std::string& application, std::string& why);

// The demo tables and rows, after the municipality and the jobs; then the
// services. False with the reason in `why`.
bool put_unar_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
