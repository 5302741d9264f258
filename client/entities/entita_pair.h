// Two requests of one parameter store whose replies belong together (the
// work area's list and polygons, the two kinds of GPS polygons). Both are
// sent, in order, with request kind 1, application "tolmviewv2" and no
// destination text. When only one could be sent its reply is released at
// once: left registered, a later, unrelated wait would load it into the
// layers at an unexpected moment. UI thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmo {

class bin_store;
class map_control;
struct service_reply;

struct entita_pair {
  service_reply* first = nullptr;
  service_reply* second = nullptr;
};

// Both replies, or none registered (false).
bool send_entita_pair(map_control& map, int32_t server_id, std::string_view first_service,
                      std::string_view second_service, const bin_store& params, entita_pair& sent);

// The reply's handling as every entity request has it: into `destination`,
// emptied on arrival when asked, empty tags, the entities' caption.
void route_entita_reply(map_control& map, const service_reply& reply, std::string_view destination,
                        bool clear_first);

// Waits for the replies; true when no server error was collected.
bool wait_entita_replies(map_control& map);

}  // namespace velmo
