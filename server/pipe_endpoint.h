// One end of the named-pipe channel: a pipe that this program creates
// (server side) or opens (client side), with the state the connection thread
// keeps on it.
//
// Pipe path: "\\" + host ("." when empty) + "\PIPE\" + pipe name
// ("velmo_net_pipe" when empty). Pipes are local sockets (platform/net/
// local_pipe.h): a remote host makes every open fail, with `error_text`
// saying why.
//
// Wire format of the channel (all lengths u32 little-endian):
//   send exchange:    length, then that many bytes;
//   request exchange: the server writes the ready marker 123456789
//                     (15 CD 5B 07) on its endpoint; the peer sends length and
//                     request on the reply pipe; the server answers length and
//                     response on its endpoint.
//
// Thread-safety: an endpoint is used by one thread at a time (its owner, or
// the connection thread while it is linked), except `stop_requested`, which
// any thread may set, and `wake`.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/local_pipe.h"

namespace velmo {

class pipe_connection;

inline constexpr uint32_t kPipeReadyMarker = 123456789;
inline constexpr char kDefaultPipeName[] = "velmo_net_pipe";

// "\\host\PIPE\name" with the defaults for an empty host or name.
std::string pipe_path(std::string_view host, std::string_view pipe_name);

struct pipe_endpoint {
  pipe_endpoint();
  ~pipe_endpoint();
  pipe_endpoint(const pipe_endpoint&) = delete;
  pipe_endpoint& operator=(const pipe_endpoint&) = delete;

  bool connected = false;           // a peer is connected / the pipe was opened
  bool server_handle_open = false;  // `handle` holds a pipe made by open_server
  bool blocking_connect = false;    // set by open_server: connect waits for a peer
  std::string name;                 // name in the manager
  std::string pipe_name;
  std::string host;                 // empty: this machine
  int32_t id = 0;
  std::atomic<bool> stop_requested{false};
  std::unique_ptr<pipe_connection> connection;  // while linked and served
  bool is_server = false;
  uint32_t last_error = 0;          // system error of the last failed connect
  std::string path;                 // built at each open
  platform::net::local_pipe handle;
  std::string error_text;           // why the last open failed

  bool open_server();
  bool open_client();
  bool open() { return is_server ? open_server() : open_client(); }
  // Takes a peer: waits with `blocking_connect` (until a peer comes or
  // `cancel` is set), else only looks (see poll_connect).
  bool connect(const std::atomic<bool>* cancel = nullptr);
  // Looks for a peer without waiting: true once one is connected; false with
  // last_error 0 while none has come.
  bool poll_connect();
  bool disconnect();
  bool close();
  // Bytes moved; waits until all moved, the peer closed, or `cancel` is set.
  uint32_t read(void* buffer, uint32_t count, const std::atomic<bool>* cancel = nullptr);
  uint32_t write(const void* bytes, uint32_t count, const std::atomic<bool>* cancel = nullptr);
  bool flush() { return handle.flush(); }
  // Sets stop_requested and briefly opens the pipe as a client, so that a
  // connect waiting on it returns at once. Safe from any thread.
  void wake();
  void release();
};

}  // namespace velmo
