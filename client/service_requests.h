// The two halves of an entity request (client/entities/entita_request.h)
// for a batch that sends several requests before one wait: sending (request
// kind 1, application "tolmviewv2", no destination text) and routing a
// reply into a layer with the caption "Caption:Tolmview V2" and empty tag
// texts.
//
// Plain functions over the caller's control; its (UI) thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/entities/entita_base.h"
#include "mapctl/map_control.h"

namespace velmo {

// The reply id, 0 when the request could not be sent.
inline int32_t send_tolmview_request(map_control& control, int32_t server_id,
                                     std::string_view service, const bin_store* params) {
  return control.execute_service_id(1, server_id, kMainApplication, service, params, "");
}

// Sets the reply's handling to the destination (nothing for id 0 or a reply
// no longer registered).
inline void handle_reply_into(map_control& control, int32_t id, std::string_view destination,
                              bool clear_first) {
  control.set_reply_handling(id, destination, clear_first, "", kDefaultWaitCaption, "");
}

}  // namespace velmo
