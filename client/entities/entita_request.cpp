#include "client/entities/entita_request.h"

#include "client/entities/entita_base.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "server/service_reply.h"

namespace velmo {

entita_reply entita_request(map_control& map, int32_t server_id, int32_t request_kind,
                            std::string_view service, const bin_store& params,
                            std::string_view destination, bool clear_first) {
  service_reply* reply =
      map.execute_service(request_kind, server_id, kMainApplication, service, &params, "");
  if (!reply) return entita_reply::not_sent;
  map.set_reply_handling(reply->id, destination, clear_first, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  return errors == 0 ? entita_reply::ok : entita_reply::failed;
}

}  // namespace velmo
