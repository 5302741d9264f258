// The HTTP transport of the server: POST and PUT on "/<resource>" carry one
// frame as the body and get its answer as the response body (status 200; a
// malformed frame gets status 400 and an empty body). The same protocol is
// answered at the root path "/" (a client whose resource path is empty) and
// at "/x/rstsrv/" (the main program's raster connection by default). With
// test hooks on, "/velmo-test/..." paths let tests steer the server (see
// server.h); pages added with add_page answer GET.
//
// Owns its listening socket and a fixed pool of worker threads (one request
// each at a time). A request must arrive whole (headers and body) within
// the configured total time and its answer go out within as long again, no
// single wait longer than the read limit, or the connection is dropped; one
// peer address holds at most its share of the threads, a connection beyond
// it is answered 503 at once. start() returns once the server listens,
// stop() (also run by the destructor) ends and joins them, whenever it
// comes, without waiting out a slow client.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gisserver/frame_source.h"
#include "gisserver/http_loop.h"
#include "gisserver/server_config.h"

namespace gisserver {

// The paths the protocol is answered at: "/<resource>" first, then the
// root and the raster path, each once.
std::vector<std::string> protocol_paths(const std::string& resource);

class http_front {
 public:
  // A control path: gets the query text, gives the body of the answer.
  using hook = std::function<std::string(const std::string& query)>;

  http_front();
  ~http_front();
  http_front(const http_front&) = delete;
  http_front& operator=(const http_front&) = delete;

  void add_hook(const std::string& name, hook h);
  // A page answered on GET of `path` as HTML (UTF-8); an empty body is
  // answered 404.
  void add_page(const std::string& path, hook h);
  // Binds the configured address and port (port 0 picks one) and serves
  // "/<resource>" within the configured read limit and threads; false when
  // the address cannot be bound.
  bool start(const server_config& config, frame_handler& handler);
  int32_t port() const { return port_; }
  // After a failed start: another socket holds the address and port.
  bool address_in_use() const { return in_use_; }
  void stop();

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
  http_loop loop_;
  int32_t port_ = 0;
  bool in_use_ = false;
};

}  // namespace gisserver
