#include "client/dialogs/service_table.h"

#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "server/server_connection.h"
#include "server/service_reply.h"

namespace velmo {

void make_table_layer(map_control& map, std::string_view name, std::string_view columns) {
  map.add_layer(name, geometry_kind::none);
  map.remove_recordset(name);
  map.create_recordset(name, columns);
  map.bind_layer_recordset(name, name);
}

service_table_result call_service_into(map_control& map, int32_t kind, int32_t server_id,
                                       std::string_view service, const bin_store* params,
                                       std::string_view layer) {
  service_reply* reply =
      map.execute_service(kind, server_id, kMainApplication, service, params, "");
  if (reply == nullptr) return service_table_result::no_reply;
  map.set_reply_handling(reply->id, layer, true, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  return errors > 0 ? service_table_result::errors : service_table_result::loaded;
}

bool gis_offers_service(const map_control& map, std::string_view service) {
  server_connection* gis = map.find_connection("gis");
  return gis != nullptr && gis->find_service(service) != nullptr;
}

}  // namespace velmo
