// Runs the listening loop of a bound cpp-httplib server on its own thread.
//
// httplib's stop() does nothing until the loop has marked itself running,
// so a stop that came between the bind and the loop's start was lost and
// the loop then ran for ever. start() returns only once the loop runs (or
// has already ended), so stop() reaches it whenever it is called.
//
// Does not own the server, which must outlive the loop. Not thread-safe:
// start() and stop() are called by the server's owner.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace gisserver {

class http_loop {
 public:
  http_loop() = default;
  ~http_loop() { stop(); }
  http_loop(const http_loop&) = delete;
  http_loop& operator=(const http_loop&) = delete;

  // Starts the loop of a server already bound; false (and nothing left
  // running) when the loop ended at once.
  bool start(httplib::Server& server);
  // Ends the loop and joins its thread; safe to call again.
  void stop();

 private:
  httplib::Server* server_ = nullptr;
  std::shared_ptr<std::atomic<bool>> ended_;
  std::thread thread_;
};

}  // namespace gisserver
