// One running GIS server: its database, protocol engine and transports.
//
// start() opens the database and listens (HTTP always, raw TCP when the
// configuration asks); stop() (also the destructor) ends the running
// services and the waiting polls, then the transports, before the engine and
// the database go. The HTTP side also answers the demo's pages
// (demo_pages.h). With test hooks on, it also serves:
//   /velmo-test/forget[?session=N]  forgets one session or all of them
//   /velmo-test/stats               the engine's counters, "name=value" lines
//   /velmo-test/nat[?count=N]       the next N polls (default 1) get "nat"
//   /velmo-test/bytes?n=N           N pseudo-random bytes (transfer baseline)
//   /velmo-test/process             this process's "rss_kb=N" and "threads=N"
//   /velmo-test/login_state?user=NAME&state=A&second=B
//                                   what the login state query answers about
//                                   NAME from now on (protocol.h)
//   /velmo-test/requests[?clear]    the requests run so far (request_log.h);
//                                   with clear they are forgotten after
//   /velmo-test/hold?service=NAME&at=POINT[&seconds=S]
//                                   the next run of NAME waits at POINT
//   /velmo-test/held, /velmo-test/release
//                                   runs waiting now; ends every wait
//                                   (service_hold.h; stop() ends them too)
#pragma once

#include <memory>
#include <string>

#include "gisserver/database.h"
#include "gisserver/demo_pages.h"
#include "gisserver/http_front.h"
#include "gisserver/protocol.h"
#include "gisserver/server_config.h"
#include "gisserver/socket_front.h"

namespace gisserver {

class gis_server {
 public:
  explicit gis_server(server_config config);
  ~gis_server();
  gis_server(const gis_server&) = delete;
  gis_server& operator=(const gis_server&) = delete;

  bool start();
  void stop();
  const std::string& error() const { return error_; }
  int32_t http_port() const { return http_.port(); }
  int32_t socket_port() const { return socket_ ? socket_->port() : -1; }
  protocol_engine& engine() { return *engine_; }

 private:
  server_config config_;
  gis_database db_;
  std::unique_ptr<protocol_engine> engine_;
  demo_pages pages_;
  http_front http_;
  std::unique_ptr<socket_front> socket_;
  std::string error_;
};

}  // namespace gisserver
