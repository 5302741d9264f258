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
//
// Demo: every job has the filter 1 "OLI" (the olive varieties of
// elenco_filtri_vari); the last two Sangiovese soil polygons are vineyards
// of code 410, the later one with a tree unit of row spacing 250 cm.
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// The four services in the catalogue of `application`; false with the
// database's error in `why`.
bool put_unar_services(gis_database& db, const std::string& application, std::string& why);

// The demo tables and rows, after the municipality and the jobs; then the
// services. False with the reason in `why`.
bool put_unar_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
