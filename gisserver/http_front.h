// The HTTP transport of the server: POST and PUT on "/<resource>" carry one
// frame as the body and get its answer as the response body (status 200; a
// malformed frame gets status 400 and an empty body). With test hooks on,
// "/velmo-test/..." paths let tests steer the server (see test_hooks.h).
//
// Owns its listening socket and worker threads: start() returns once the
// server listens, stop() (also run by the destructor) ends and joins them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "gisserver/frame_source.h"

namespace gisserver {

class http_front {
 public:
  // A control path: gets the query text, gives the body of the answer.
  using hook = std::function<std::string(const std::string& query)>;

  http_front();
  ~http_front();
  http_front(const http_front&) = delete;
  http_front& operator=(const http_front&) = delete;

  void add_hook(const std::string& name, hook h);
  // Binds address:port (port 0 picks one) and starts serving; false when the
  // address cannot be bound.
  bool start(const std::string& address, int32_t port, const std::string& resource,
             frame_handler& handler);
  int32_t port() const { return port_; }
  void stop();

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
  std::thread thread_;
  int32_t port_ = 0;
};

}  // namespace gisserver
