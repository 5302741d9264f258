// The services of the main program's entities, answered from the tables of
// entity_tables.h: each decodes its parameters strictly (strict_params.h)
// and answers rows whose columns come in the order of the client's
// destination layer (replies are mapped by position: a geometry column
// first when the destination has geometry, none for a plain table).
//
// A service row runs here when its handler text is "strict:LAYOUT" or
// "strict:LAYOUT:ACTION". Without an action its SQL answers it, with the
// decoded values bound as ?1, ?2 ... in layout order (a box as four
// numbers) and :user, :rights of the session. Actions are C++:
//   seq_values   one item per wanted value, each a sequence name; one row
//                (column seqval) per item, the next value of that sequence,
//                all or none
//   calibration  a calibration header, its new calibration and its points;
//                stored whole or not at all; no rows
//   the editing lock actions of gisserver/lock_services.h
//   the download plug-in's actions of gisserver/download_services.h
// Rights and failure injection are checked before, by service_runner.
//
// Not thread-safe: called under the protocol engine's lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"

namespace gisserver {

// Rights bits of the entity services: consulting and changing.
inline constexpr int32_t kRightRead = 1;
inline constexpr int32_t kRightWrite = 2;

bool is_strict_handler(const std::string& handler);

service_result run_strict_service(gis_database& db, const service_row& service,
                                  std::string_view params, const std::string& user, int32_t rights);

// Puts every entity service into the catalogue of `application`; false
// with the database's error.
bool put_entity_services(gis_database& db, const std::string& application);

// One service of this kind: its reply columns from the definition (a
// geometry column first when asked), its handler "strict:LAYOUT[:ACTION]";
// false with the database's error.
bool put_strict_service(gis_database& db, const std::string& application, std::string_view name,
                        int32_t kind, std::string_view layout, std::string_view action,
                        bool geometry, std::string_view definition, std::string_view sql,
                        int32_t rights);

// The wire column list of a destination definition written as the client
// declares it ("id_particella long, comune string, lav string(1)"), with a
// geometry column first when asked: "geom:6,id_particella:2,...".
std::string reply_columns(bool geometry, std::string_view definition);

}  // namespace gisserver
