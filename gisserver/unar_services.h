// The services of the main program's tree-unit dialogs and code picker,
// answered by SQL through the strict parameter decoding of
// entity_services.h (consult right), with their demo tables.
//
//   unar_particella_v3 [1] i         a parcel's tree units (no geometry),
//       columns in the document's "tolmunar" order: unar, tipo_unar, gruppo,
//       area, area_serv, sesto_su_fila, sesto_tra_file, num_ceppi,
//       anno_impi, forma_all, flag_irri, cod_dest_prod, cod_tipo_colt,
//       cod_varieta, num_pian_prod, cod_tipo_vari, campagna, cod_tipo_vign,
//       tipo_impi, iden_regi, supplementari, id_particella, prog_poligono
//   suolo_unar_particella_v2 [1] i   its soil polygons: prog_poligono,
//       gruppo, cod_varieta, area_colt (square metres), id_particella
//   piante_unar_particella_v2 [1] i  its plant groups (multipoints):
//       prog_poligono, cod_varieta, nume_pian (trees), id_particella
//   elenco_utilizzi [1]              crop uses: id, descr
//   elenco_varieta [1]               varieties: id, descr, id_utilizzo
//   elenco_filtri_lavoro [1] i       the variety filters of a work (job):
//       id_filtro, cod_filtro, descrizione
//
// Demo: every parcel with olive soil has one unit of type 1 per olive
// polygon (gruppo = that polygon's prog_poligono, num_ceppi its trees),
// a parcel of two soil polygons one more of type 2 linked to no polygon; the
// parcel's soil polygons and plant groups are its links, copied from the
// municipality's soil and plants with their area and tree count. Every job
// has the filter 1 "OLI" (the olive varieties of elenco_filtri_vari).
//
// Not thread-safe: one call at a time on the database.
#pragma once

#include <string>

#include "gisserver/database.h"

namespace gisserver {

// The six services in the catalogue of `application`; false with the
// database's error in `why`.
bool put_unar_services(gis_database& db, const std::string& application, std::string& why);

// The demo tables and rows, after the municipality and the jobs; then the
// services. False with the reason in `why`.
bool put_unar_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
