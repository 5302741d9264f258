// The services of the console's download plug-in (application "tvlt"):
// the decode tables, the registry, the declared and worked parcels and the
// layers of a work list and municipality, the municipality decodes and the
// island centroids, answered from the entity tables (entity_tables.h) and
// the demo's download tables (demo_download.h).
//
// Each reply carries exactly the columns of the work file the plug-in
// writes from it, in the field viewer's layout (campo_schemas.h); a layer's
// geometry comes first. Parameters are decoded strictly (strict_params.h):
//   no parameters   scaricaDecodificheELVA, _VARI, _UTIL, decodifiche_unar
//   t list          scaricaSoggetti: id_soggetto, codi_fisc string(16),
//                   cognome, nome of the holders of the list's declarations
//   t list, t code  dich_part, lavorazioni, dich_colt of the list's parcels
//                   in the municipality
//   t code, t list  tolmpart (every parcel of the municipality; cuaa and
//                   tipo_particella null, the client completes them),
//                   tolmsuolo, tolmpiante, tolmunar (the server's own
//                   tree units of the list's declared parcels), fogli
//   *[t]  kind 13   scaricaDecodificheComu: one row per known code, in item
//                   order, a code asked twice answered once
//   t               decode_overlay: the decodes of that name (codice,
//                   descrizione)
//   i, i, t         centroidi_isole (sector, year, province): the area
//                   centroid of each island, id_ilo, cuaa string(16)
// A work list is matched as the text of its number ("11"), a municipality
// by its national code; texts are data, bound as SQL parameters.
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

using download_action = service_result (*)(gis_database& db, const strict_params& p,
                                           const std::string& user, int32_t rights);

// The strict action of that name (entity_services.h), or null.
download_action find_download_action(std::string_view name);

// Makes the download tables when missing (the registry, the declarations
// and crops of work lists, the usages and tree-unit types) and puts every
// service above into the catalogue of `application`; false with the
// database's error.
bool put_download_services(gis_database& db, const std::string& application);

}  // namespace gisserver
