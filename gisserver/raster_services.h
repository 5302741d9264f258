// The orthophoto images and the parcels' orthophoto shifts of the main
// program, drawn from the demo's GeoTIFFs (demo_orthophoto.h), whose folder
// the demo records in meta ("ortofoto_folder"). Parameters are decoded
// strictly (strict_params.h):
//
//   id_raster      kind 5, "ddddiddddiii": the image's left, top, right,
//                  bottom, the flight (ortofoto.id_path), the rectangle
//                  again, width, height (1 to 4096 pixels) and JPEG quality
//                  (1 to 100) -> a value block (u8 0, u32 n, u32 n, n bytes)
//                  holding the JPEG of the second rectangle, white where the
//                  flight has no file; a JPEG under 10,000 bytes is padded
//                  with a comment segment, since a client takes a value of
//                  fewer bytes for none
//   ultimo_raster  kind 5, "ddddddddiii": the same for the latest flight
//                  (highest year) that has files
//   coverages      kind 12, "ddddiii", one service per coverage of the
//                  getCoverages list (ortho_services.h), each the image of
//                  a flight in a style of its own
//   get_foto_tile  kind 17, application "raster" (the raster connection):
//                  "tiii" tile set path (ortofoto.tile_path), column, row,
//                  level 0 to 6 -> one row whose bytes are u32 n and a
//                  500 x 500 JPEG of the tile (CTilePyramid's grid: side
//                  500 x 0.5 x 2^level from (1,000,000, 3,500,000)); no row
//                  for a tile that meets none of the flight's files
//   get_shift_particella  kind 14 (13 from a session without the
//                  capability), "*[ii]": per item a parcel and the id of the
//                  orthophoto shown -> rows id_particella, delta_x, delta_y,
//                  descrizione of the shifts stored (shift_particelle) for
//                  those pairs, in item order; as a query (kind 1), "ii":
//                  one parcel and orthophoto
//
// A flight's rendering (ortofoto_resa): a style ("colore", "grigio",
// "infrarosso": red and green swapped) and how far its images lie from the
// cadastral map (scarto_x, scarto_y, metres), which a stored shift puts
// right. Unknown flights, tile sets and flights without files fail with a
// text; so does a flight whose folder or file is missing or unreadable
// ("Cartella delle ortofoto mancante: ...", "File dell'ortofoto mancante:
// ..."), never a white picture. Runs on the calling worker's connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"

namespace gisserver {

// The tables, their demo rows and the services (after the municipality,
// whose flights they draw); false with a reason.
bool build_raster_services(gis_database& db, std::string& why);

// Handlers: "ortho_image:id", "ortho_image:latest", "ortho_image:cov:FLIGHT:STYLE",
// "foto_tile", "shift_particella".
service_result ortho_image_handler(gis_database& db, const service_row& service, int32_t kind,
                                   std::string_view params, const service_call& call);
service_result foto_tile_handler(gis_database& db, const service_row& service, int32_t kind,
                                 std::string_view params, const service_call& call);
service_result shift_particella_handler(gis_database& db, const service_row& service, int32_t kind,
                                        std::string_view params, const service_call& call);

// Demo GeoTIFFs of flights named in ortofoto_file are looked for here: a
// folder inside the database's own is kept relative to it (moving both
// keeps it), any other as an absolute path.
bool record_orthophoto_folder(gis_database& db, const std::string& folder, std::string& why);

}  // namespace gisserver
