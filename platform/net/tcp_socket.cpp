#include "platform/net/tcp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace platform::net {

tcp_socket& tcp_socket::operator=(tcp_socket&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

void tcp_socket::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

connect_result tcp_socket::connect(const std::string& address, int32_t port,
                                   const std::string& from) {
  close();
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error_ = errno;
    return connect_no_socket;
  }
  if (!from.empty()) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      error_ = errno;
      ::close(fd);
      return connect_no_socket;
    }
  }
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (address.empty() || getaddrinfo(address.c_str(), nullptr, &hints, &res) != 0 ||
        res == nullptr) {
      ::close(fd);
      return connect_no_host;
    }
    sa.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
    freeaddrinfo(res);
  }
  int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  if (rc != 0 && errno == EADDRINUSE) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    rc = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  }
  if (rc != 0) {
    error_ = errno;
    ::close(fd);
    return connect_refused;
  }
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  fd_ = fd;
  return connect_ok;
}

std::string tcp_socket::peer_address() const {
  sockaddr_in sa{};
  socklen_t n = sizeof sa;
  char text[INET_ADDRSTRLEN] = "";
  if (fd_ < 0 || getpeername(fd_, reinterpret_cast<sockaddr*>(&sa), &n) != 0 ||
      sa.sin_family != AF_INET || inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text) == nullptr)
    return {};
  return text;
}

int tcp_socket::wait(bool write, int timeout_ms) {
  if (fd_ < 0) return wait_error;
  pollfd p{fd_, static_cast<short>(write ? POLLOUT : POLLIN), 0};
  for (;;) {
    int rc = ::poll(&p, 1, timeout_ms);
    if (rc < 0 && errno == EINTR) continue;
    if (rc < 0) {
      error_ = errno;
      return wait_error;
    }
    if (rc == 0) return wait_timeout;
    // A closed or failed peer counts as readable: the read reports it.
    if ((p.revents & POLLNVAL) != 0) return wait_error;
    return wait_ready;
  }
}

int tcp_socket::wait_writable(int timeout_ms) { return wait(true, timeout_ms); }
int tcp_socket::wait_readable(int timeout_ms) { return wait(false, timeout_ms); }

long tcp_socket::send_some(const uint8_t* data, size_t n) {
  if (fd_ < 0) return -1;
  ssize_t r;
  do {
    r = ::send(fd_, data, n, MSG_NOSIGNAL);
  } while (r < 0 && errno == EINTR);
  if (r < 0) error_ = errno;
  return static_cast<long>(r);
}

long tcp_socket::recv_some(uint8_t* data, size_t n) {
  if (fd_ < 0) return -1;
  ssize_t r;
  do {
    r = ::recv(fd_, data, n, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) error_ = errno;
  return static_cast<long>(r);
}

bool tcp_socket::send_all(const uint8_t* data, size_t n, int timeout_ms) {
  size_t sent = 0;
  while (sent < n) {
    if (wait_writable(timeout_ms) != wait_ready) return false;
    long r = send_some(data + sent, n - sent);
    if (r <= 0) return false;
    sent += static_cast<size_t>(r);
  }
  return true;
}

size_t tcp_socket::recv_exact(uint8_t* data, size_t n, int timeout_ms) {
  size_t got = 0;
  while (got < n) {
    if (wait_readable(timeout_ms) != wait_ready) break;
    long r = recv_some(data + got, n - got);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

bool tcp_listener::listen(const std::string& address, int32_t port) {
  close();
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return false;
  }
  socklen_t len = sizeof sa;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  port_ = ntohs(sa.sin_port);
  fd_ = fd;
  return true;
}

tcp_socket tcp_listener::accept(int timeout_ms) {
  int fd = fd_;
  if (fd < 0) return tcp_socket();
  pollfd p{fd, POLLIN, 0};
  int rc = ::poll(&p, 1, timeout_ms);
  if (rc <= 0 || (p.revents & POLLIN) == 0) return tcp_socket();
  int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (c < 0) return tcp_socket();
  int one = 1;
  setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return tcp_socket(c);
}

void tcp_listener::close() {
  if (fd_ >= 0) {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
  }
  fd_ = -1;
}

}  // namespace platform::net
