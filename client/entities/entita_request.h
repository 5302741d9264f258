// The one shape of every entity request: the service sent with request kind
// `request_kind`, application "tolmviewv2" and no destination text, its reply
// routed into `destination` (emptied on arrival when asked) with empty tag
// texts and the caption "Caption:Tolmview V2", then the wait for the
// replies. Blocks the UI thread for the wait. A call that found the server
// silent leaves the destination empty (when it was to be emptied), never an
// earlier call's rows, and says so in one box naming the server, unless a
// road of calls holding unanswered servers tells it.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmo {

class bin_store;
class map_control;

enum class entita_reply : uint8_t {
  not_sent,  // no request handle came back
  failed,    // the wait collected a server error
  ok,
};

entita_reply entita_request(map_control& map, int32_t server_id, int32_t request_kind,
                            std::string_view service, const bin_store& params,
                            std::string_view destination, bool clear_first);

}  // namespace velmo
