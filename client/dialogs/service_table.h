// One service call of the main program answered into a table layer: the
// request, its reply handling into the layer (emptied first, captioned
// "Caption:Tolmview V2") and the wait, whose errors the map control shows
// one box each. The dialogs and the document's single-value queries share it.
//
// The control's thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmo {

class bin_store;
class map_control;

// The application name of the main program's requests.
inline constexpr std::string_view kMainApplication = "tolmviewv2";

enum class service_table_result {
  no_reply,  // nothing was sent (no session, connection or service)
  errors,    // the wait reported errors, already shown
  loaded,
};

// The layer `name` (no geometry) bound to a new definition of that name
// made from `columns`; an older definition of the name goes first.
void make_table_layer(map_control& map, std::string_view name, std::string_view columns);

// Sends `service` of `kind` for the server with `params` (null: none) and
// loads its reply into the existing layer `layer`.
service_table_result call_service_into(map_control& map, int32_t kind, int32_t server_id,
                                       std::string_view service, const bin_store* params,
                                       std::string_view layer);

// True when the connection tagged "gis" lists `service` in its service
// table (the services a server may leave out are asked for only then).
bool gis_offers_service(const map_control& map, std::string_view service);

}  // namespace velmo
