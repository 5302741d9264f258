// How the main program's document and entities call the server through the
// map control: request kind 1, the application "tolmviewv2", no destination
// text, and replies handled into a layer with the wait caption "Caption:
// Tolmview V2" and empty option texts. Parameter stores are in marker mode.
//
// Plain functions over the caller's control; its (UI) thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"

namespace velmo {

inline constexpr std::string_view kTolmviewApplication = "tolmviewv2";

// The reply id, 0 when the request could not be sent.
inline int32_t send_tolmview_request(map_control& control, int32_t server_id,
                                     std::string_view service, const bin_store* params) {
  return control.execute_service_id(1, server_id, kTolmviewApplication, service, params, "");
}

// Sets the reply's handling to the destination (nothing for id 0 or a reply
// no longer registered).
inline void handle_reply_into(map_control& control, int32_t id, std::string_view destination,
                              bool clear_first) {
  control.set_reply_handling(id, destination, clear_first, "", kDefaultWaitCaption, "");
}

}  // namespace velmo
