#include "client/entities/entita_request.h"

#include "client/entities/entita_base.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "mapctl/map_layer.h"
#include "mapctl/unanswered_hold.h"
#include "platform/login/tarno_login.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

entita_reply entita_request(map_control& map, int32_t server_id, int32_t request_kind,
                            std::string_view service, const bin_store& params,
                            std::string_view destination, bool clear_first) {
  server_session* session = map.find_server_id(server_id);
  // A road that holds tells the user itself; a call of its own tells here.
  const bool road = map.hold_unanswered;
  const unanswered_hold hold(map);
  // Each command tries the server again, though the last one found it silent.
  if (session && !road) session->no_answer = false;
  entita_reply result = entita_reply::not_sent;
  if (service_reply* reply =
          map.execute_service(request_kind, server_id, kMainApplication, service, &params, "")) {
    map.set_reply_handling(reply->id, destination, clear_first, "", kDefaultWaitCaption, "");
    int32_t errors = 0;
    map.wait_replies(errors);
    result = errors == 0 ? entita_reply::ok : entita_reply::failed;
  }
  if (result == entita_reply::ok || !session || !session->no_answer) return result;
  // Without the server, what an earlier call left there would pass for this
  // call's answer (a refusal keeps it, as the reply alone empties it).
  if (clear_first)
    if (map_layer* layer = map.find_layer(destination)) layer->clear();
  if (!road) {
    platform::login::login_failure f;
    f.kind = platform::login::login_failure_kind::unreachable;
    f.address = session->address;
    f.port = session->port;
    platform::login::show_login_failure(f, nullptr);
  }
  return result;
}

}  // namespace velmo
