// The field viewer's pipe channels: pairs of named-pipe channels (the
// transport of server/pipe_manager.h) that answer the requests of another
// program of this user, each request through one handler shared by every
// pair.
//
// open_pipe_channels(name, host, server_end, ...) files two channels, `name`
// and `name` + "_client", each with a pipe of its own name; the channel this
// program creates has no host, the one that connects to the peer's pipe
// carries `host`. With server_end the pair serves `name` and reads the
// requests from the peer's `name_client`; without, it serves `name_client`
// and reads from the peer's `name`. The pair is linked in request mode and
// its connection thread started (server/pipe_connection.h); a request
// longer than the connection's buffer is refused and the peer dropped.
//
// The handler and its user data are stored before the pair's thread starts
// and replace those of an earlier opening, so every pair answers through
// the last one given; no handler answers every request with nothing.
//
// Handler contract: it runs on a short-lived thread of each request (never
// the UI thread), gets the two pipe names and the request, and puts its
// reply (at most kPipeResponseCapacity bytes are sent) into `reply`, empty
// for a reply of length 0.
//
// Ownership: the object owns its pipe manager; close (and the destructor)
// stops and joins every pair's threads and removes the pipes this program
// created. Thread-safety: open_pipe_channels and close on one owner thread;
// on_pipe_message on the request threads; the handler fields under a lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "server/pipe_manager.h"

namespace velmo {

using pipe_message_handler = void (*)(void* user, const std::string& server_pipe,
                                      const std::string& client_pipe,
                                      std::span<const uint8_t> request,
                                      std::vector<uint8_t>& reply);

class pipe_channels {
 public:
  pipe_channels() = default;
  ~pipe_channels() { close(); }
  pipe_channels(const pipe_channels&) = delete;
  pipe_channels& operator=(const pipe_channels&) = delete;

  // False when a name is taken already or the pair could not be linked.
  bool open_pipe_channels(const std::string& name, const std::string& host, bool server_end,
                          pipe_message_handler handler, void* user);
  void close() { pipes_.clear(); }

  pipe_manager& manager() { return pipes_; }
  pipe_message_handler handler() const;
  void* handler_user() const;

  // A request of a pair: the handler's reply into the connection, 0 bytes
  // without a handler; then the done flag.
  void on_pipe_message(pipe_handler_control& control);

 private:
  mutable std::mutex handler_lock_;
  pipe_message_handler handler_ = nullptr;
  void* user_ = nullptr;
  pipe_manager pipes_;  // last: its threads end before the handler goes
};

}  // namespace velmo
