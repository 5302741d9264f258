// IPv4 TCP stream sockets over POSIX: a client socket with bounded waits and
// a listening socket for local servers.
//
// Sends never raise SIGPIPE: a write to a closed peer is an error result.
// A socket is owned by one object (move-only) and closed by its destructor.
// Not thread-safe: one thread uses a socket at a time (a listener may be
// closed from another thread to end a blocking accept()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net {

// Result codes of tcp_socket::connect.
enum connect_result : int {
  connect_ok = 0,
  connect_no_socket = 3,    // no socket could be created
  connect_no_host = 4,      // the host name could not be resolved
  connect_refused = 5,      // the connection failed
};

// Readiness of a bounded wait.
enum wait_result : int { wait_error = -1, wait_timeout = 0, wait_ready = 1 };

class tcp_socket {
 public:
  tcp_socket() = default;
  explicit tcp_socket(int fd) : fd_(fd) {}
  ~tcp_socket() { close(); }
  tcp_socket(tcp_socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  tcp_socket& operator=(tcp_socket&& o) noexcept;
  tcp_socket(const tcp_socket&) = delete;
  tcp_socket& operator=(const tcp_socket&) = delete;

  // Closes any old socket, then connects to a dotted IPv4 address or a host
  // name (first IPv4 address) and port. A connect that fails with "address
  // in use" is tried once more after a second. On failure no socket is left.
  // `from`, when not empty, is the dotted local address to connect from
  // (any 127.x.x.x on loopback, so one machine can act as several peers).
  connect_result connect(const std::string& address, int32_t port, const std::string& from = {});
  void close();
  // The dotted IPv4 address of the connected peer, "" when unknown.
  std::string peer_address() const;
  bool is_open() const { return fd_ >= 0; }

  // Waits at most `timeout_ms` until the socket can be written or read.
  int wait_writable(int timeout_ms);
  int wait_readable(int timeout_ms);

  // One send or receive call: bytes moved, 0 from recv_some when the peer
  // closed, -1 on error (see last_error()).
  long send_some(const uint8_t* data, size_t n);
  long recv_some(uint8_t* data, size_t n);

  // Sends all bytes, waiting up to `timeout_ms` for each stretch; false on
  // error or time-out.
  bool send_all(const uint8_t* data, size_t n, int timeout_ms);
  // Receives exactly n bytes, waiting up to `timeout_ms` for each piece;
  // returns the bytes received (fewer on close, error or time-out).
  size_t recv_exact(uint8_t* data, size_t n, int timeout_ms);

  // errno of the last failed call of this socket.
  int last_error() const { return error_; }

 private:
  int wait(bool write, int timeout_ms);
  int fd_ = -1;
  int error_ = 0;
};

class tcp_listener {
 public:
  tcp_listener() = default;
  ~tcp_listener() { close(); }
  tcp_listener(const tcp_listener&) = delete;
  tcp_listener& operator=(const tcp_listener&) = delete;

  // Binds a dotted IPv4 address and port (0 picks a free port) and listens.
  bool listen(const std::string& address, int32_t port);
  // The bound port (after listen()).
  int32_t port() const { return port_; }
  // Waits at most `timeout_ms` for a connection; an unopened socket on
  // time-out, error or close.
  tcp_socket accept(int timeout_ms);
  void close();
  bool is_open() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  int32_t port_ = 0;
};

}  // namespace platform::net
