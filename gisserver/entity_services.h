// The services of the main program's entities, answered from the tables of
// entity_tables.h: each decodes its parameters strictly (strict_params.h)
// and answers rows whose columns come in the order of the client's
// destination layer (replies are mapped by position: a geometry column
// first when the destination has geometry, none for a plain table).
//
// A service row runs here when its handler text is "strict:LAYOUT" or
// "strict:LAYOUT:ACTION". Without an action its SQL answers it, with the
// decoded values bound as ?1, ?2 ... in layout order (a box as four
// numbers) and :user, :rights, :server as services.h binds them. Actions are C++:
//   seq_values   one item per wanted value, each a sequence name; one row
//                (column seqval) per item, the next value of that sequence,
//                all or none
//   calibration  a calibration header, its new calibration and its points;
//                stored whole or not at all; no rows
//   the editing lock actions of gisserver/lock_services.h, the save
//   actions of gisserver/save_services.h and the download plug-in's
//   actions of gisserver/download_services.h
// Rights and failure injection are checked before, by service_runner.
//
// Runs on the calling worker's connection, one call at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gisserver/database.h"
#include "gisserver/services.h"

struct sqlite3_stmt;

namespace gisserver {

struct strict_value;

// Binds a decoded value as parameter `at` (null, integer, number, text or
// blob).
void bind_value(sqlite3_stmt* st, int at, const strict_value& v);

bool is_strict_handler(const std::string& handler);

service_result run_strict_service(gis_database& db, const service_row& service,
                                  std::string_view params, const service_call& call);

// Puts every entity service into the catalogue of `application`; false
// with the database's error.
bool put_entity_services(gis_database& db, const std::string& application);

// One catalogue row of a service answered here: its name (also its
// title), kind, handler ("strict:LAYOUT[:ACTION]"), reply columns, SQL
// ("" for an action) and the rights it needs.
struct strict_service {
  std::string name;
  int32_t kind = 1;
  std::string handler;
  std::string columns;
  std::string sql;
  int32_t rights = 0;
};
// Puts the rows into the catalogue of `application`; false with the
// database's error in `why`.
bool put_strict_services(gis_database& db, const std::string& application,
                         const std::vector<strict_service>& rows, std::string& why);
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
