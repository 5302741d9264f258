// Handlers of the map control's services that SQL alone cannot answer:
//
//   "archive"  a file archive served as a service named after the archive
//              ("storage:fotocampo"), in table archive_files of the
//              database. Kind 10 fetches, any other kind stores. Written
//              "archive:N", stores also need the rights bits N (the demo's
//              archives: the change right); a store whose file (content,
//              texts and blocks together) passes the settings' archive file
//              size is refused with code 22, storing nothing.
//     store request: the archive store request of server/archive_store.h
//       (marker mode: name, content, optional text, optional block); reply
//       a data block of one row whose bytes are the new file id (s32).
//       A request without a name or content fails with code 22.
//       A name that could leave an archive folder ("..", ":", a leading
//       separator, an empty part) fails with code 22 too.
//     fetch request (marker mode): s32 file id, u16 text file name (id 0:
//       the file stored under that name, as the field photos are); reply
//       a data block of one row whose bytes are, without markers: s32 file
//       id, text requested name, text date (14 digits), text origin, text
//       first block, u32 n + n content bytes, u32 n + n second block (texts
//       u16 n + bytes). An unknown id fails with code 102 and the archive's
//       text "Requested file does not exists".
//   "echo_kind"  a raw block (u8 0, u32 n, n bytes) of the request kind as
//              received (s32), then the parameters after expansion: shows
//              what a client sent, kind and compression included.
//   "coverages"  the main program's coverage list (gisserver/ortho_services.h).
//   "ortho_image:...", "foto_tile", "shift_particella"  the main program's
//              orthophoto images, tiles and parcel shifts
//              (gisserver/raster_services.h).
//
// The service runner calls find_map_handler for a service's handler name
// after expanding its parameters. Runs on the calling worker's connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"

namespace gisserver {

using map_handler = service_result (*)(gis_database& db, const service_row& service, int32_t kind,
                                       std::string_view params, const service_call& call);

// The handler of that name, or null.
map_handler find_map_handler(std::string_view name);

// The table of the archives' files, made when missing; false on failure.
bool create_archive_table(gis_database& db);

}  // namespace gisserver
