#include "client/entities/entita_pair.h"

#include "client/entities/entita_base.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "server/service_reply.h"

namespace velmo {

bool send_entita_pair(map_control& map, int32_t server_id, std::string_view first_service,
                      std::string_view second_service, const bin_store& params, entita_pair& sent) {
  sent.first = map.execute_service(1, server_id, kMainApplication, first_service, &params, "");
  sent.second = map.execute_service(1, server_id, kMainApplication, second_service, &params, "");
  if (sent.first && sent.second) return true;
  for (service_reply* reply : {sent.first, sent.second})
    if (reply) map.release_reply(reply->id);
  sent = {};
  return false;
}

void route_entita_reply(map_control& map, const service_reply& reply, std::string_view destination,
                        bool clear_first) {
  map.set_reply_handling(reply.id, destination, clear_first, "", kDefaultWaitCaption, "");
}

bool wait_entita_replies(map_control& map) {
  int32_t errors = 0;
  map.wait_replies(errors);
  return errors == 0;
}

}  // namespace velmo
