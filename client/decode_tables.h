// The decode tables of a login: the code lists that the editing tools, the
// checks before saving, the tree-unit dialogs and the orthophoto loader look
// values up in, filled from the server in one batch of requests into the
// recordsets the document's set-up made (client/setup/).
//
// The tree-unit decode table (tolmunar_deco) is large and changes rarely:
// it is kept in the work folder as the map control's binary layer file
// (mapctl/layer_file.h) named "codici_unar." + the server's timestamp of its
// last change, and asked for only when no usable file for that timestamp is
// there. The timestamp comes from the server, so only exactly 14 ASCII
// digits are taken; anything else is the default "19000101000000". A file
// is written only after a batch in which decodifiche_unar was sent and the
// wait reported no server error; one that does not load with at least one
// record is deleted and the table asked for in the same batch.
//
// Server errors are shown by the map control's wait; nothing is returned.
// Works on the control it is given; the control's (UI) thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

class map_control;

inline constexpr std::string_view kDefaultUnarTimestamp = "19000101000000";
inline constexpr std::string_view kUnarCachePrefix = "codici_unar.";

// The text when it is exactly 14 ASCII digits, else the default.
std::string unar_timestamp_or_default(std::string_view text);
// work_folder + "codici_unar." + the timestamp, for a work folder ending
// with "/" and a timestamp of 14 digits; "" (no cache) otherwise, so the
// path never leaves the work folder.
std::string unar_cache_path(const std::string& work_folder, std::string_view timestamp);

// The whole batch for the server session `server_id` (the login road calls
// it right after LoadOverlayList): the timestamp, the suspension and crop
// state codes, the plant parameters, the tree-unit decodes (or their file),
// the control filter, and the server's parameters and orthophoto tile table
// when the connection "gis" offers get_gisparams and get_tolmfotf; the tile
// table is then keyed by id_path. An error of the timestamp query stops it
// before anything else is sent.
void LoadDecodeTables(map_control& control, int32_t server_id, const std::string& work_folder);

}  // namespace velmo
