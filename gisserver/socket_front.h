// The raw TCP transport of the server: frames follow each other on a
// stream, each delimited by its own length field, and every answer is
// written back as it is. A frame that cannot be delimited (bad tag, a
// length beyond the limit, a stream that stops mid-frame for 30 seconds)
// or that the engine refuses closes that connection only. So does a
// connection with no frame under way for the configured idle time. A
// frame's buffer grows with the bytes that arrive, never ahead of them by
// more than one step, whatever its length field announces.
//
// Owns its listener and one thread per connection, at most the configured
// number: a connection beyond it is closed as soon as it is accepted. The
// thread of a closed connection is joined at the next accept, and stop()
// (also run by the destructor) closes the rest and joins every thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "gisserver/frame_source.h"
#include "gisserver/server_config.h"
#include "platform/net/tcp_socket.h"

namespace gisserver {

class socket_front {
 public:
  socket_front() = default;
  ~socket_front();
  socket_front(const socket_front&) = delete;
  socket_front& operator=(const socket_front&) = delete;

  // Listens on the configured address and socket port (0 picks one).
  bool start(const server_config& config, frame_handler& handler);
  int32_t port() const { return listener_.port(); }
  void stop();
  // Connection threads not yet joined (those still serving, and those that
  // ended since the last accept).
  size_t worker_count();

 private:
  void accept_loop();
  void serve(platform::net::tcp_socket sock);

  platform::net::tcp_listener listener_;
  frame_handler* handler_ = nullptr;
  int64_t idle_ms_ = 0;
  size_t max_connections_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mu_;
  struct worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  // Joins the threads whose connection has ended; mu_ held.
  void reap_locked();

  std::list<worker> workers_;
};

}  // namespace gisserver
