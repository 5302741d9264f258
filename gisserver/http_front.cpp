#include "gisserver/http_front.h"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/base/clock.h"
#include "platform/net/tcp_socket.h"

namespace gisserver {

namespace {
// Frames are at most one large-request chunk plus their fields, or a plain
// execute of a big parameter block when the large exchange is refused.
constexpr size_t kMaxBody = 64u << 20;
}  // namespace

namespace {

// A connection's reads and writes through platform sockets, in slices so
// that a stopping server is seen at once: a request must arrive whole by
// `deadline`, an answer go out whole within the total time of its first
// write, and no single wait exceed the read or write limit.
class guarded_stream : public httplib::Stream {
 public:
  guarded_stream(platform::net::tcp_socket& sock, const std::atomic<bool>& stopping,
                 int64_t wait_ms, int64_t total_ms)
      : sock_(sock),
        stopping_(stopping),
        wait_ms_(wait_ms),
        total_ms_(total_ms),
        read_deadline_(platform::now_ms() + total_ms) {}

  bool is_readable() const override { return wait(false, read_deadline_); }
  bool is_writable() const override { return wait(true, write_deadline()); }
  ssize_t read(char* ptr, size_t size) override {
    if (!wait(false, read_deadline_)) return -1;
    return sock_.recv_some(reinterpret_cast<uint8_t*>(ptr), size);
  }
  ssize_t write(const char* ptr, size_t size) override {
    const int64_t until = write_deadline();
    size_t sent = 0;
    while (sent < size) {
      if (!wait(true, until)) return -1;
      const long n = sock_.send_some(reinterpret_cast<const uint8_t*>(ptr) + sent, size - sent);
      if (n <= 0) return -1;
      sent += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = sock_.peer_address();
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip.clear();
    port = 0;
  }
  socket_t socket() const override { return -1; }

 private:
  int64_t write_deadline() const {
    if (write_deadline_ == 0) write_deadline_ = platform::now_ms() + total_ms_;
    return write_deadline_;
  }
  // Waits for the socket within the single-wait limit and the deadline.
  bool wait(bool write, int64_t deadline) const {
    const int64_t until = std::min(deadline, platform::now_ms() + wait_ms_);
    for (;;) {
      if (stopping_) return false;
      const int64_t left = until - platform::now_ms();
      if (left <= 0) return false;
      const int slice = static_cast<int>(std::min<int64_t>(left, 100));
      const int r = write ? sock_.wait_writable(slice) : sock_.wait_readable(slice);
      if (r == platform::net::wait_ready) return true;
      if (r == platform::net::wait_error) return false;
    }
  }

  platform::net::tcp_socket& sock_;
  const std::atomic<bool>& stopping_;
  int64_t wait_ms_;
  int64_t total_ms_;
  int64_t read_deadline_;
  mutable int64_t write_deadline_ = 0;
};

// httplib's server with its connections served through guarded_stream, and
// at most `address_threads` of its threads held by one peer address: a
// connection beyond that share is answered 503 and closed at once.
class guarded_server : public httplib::Server {
 public:
  void limit(const server_config& c) {
    wait_ms_ = int64_t(std::max(1, c.read_seconds)) * 1000;
    total_ms_ = int64_t(std::max(1, c.request_total_seconds)) * 1000;
    const int threads = std::max(1, c.http_threads);
    address_threads_ =
        c.address_threads > 0 ? std::min(c.address_threads, threads) : std::max(1, threads * 3 / 4);
  }
  void stopping() { stopping_ = true; }

 private:
  bool process_and_close_socket(socket_t fd) override {
    platform::net::tcp_socket sock(fd);
    const std::string peer = sock.peer_address();
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (held_[peer] >= address_threads_) {
        static const char kBusy[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        sock.send_all(reinterpret_cast<const uint8_t*>(kBusy), sizeof kBusy - 1, 100);
        return false;
      }
      ++held_[peer];
    }
    bool ok = true;
    for (size_t left = keep_alive_max_count_; left > 0 && !stopping_; --left) {
      // Between requests only the keep-alive wait holds the connection.
      guarded_stream idle(sock, stopping_, int64_t(keep_alive_timeout_sec_) * 1000,
                          int64_t(keep_alive_timeout_sec_) * 1000);
      if (left != keep_alive_max_count_ && !idle.is_readable()) break;
      guarded_stream stream(sock, stopping_, wait_ms_, total_ms_);
      bool closed = false;
      ok = process_request(stream, left == 1, closed, nullptr);
      if (!ok || closed) break;
    }
    std::lock_guard<std::mutex> lock(mu_);
    if (--held_[peer] == 0) held_.erase(peer);
    return ok;
  }

  std::atomic<bool> stopping_{false};
  std::mutex mu_;
  std::map<std::string, int> held_;  // threads by peer address
  int64_t wait_ms_ = 10000;
  int64_t total_ms_ = 30000;
  int address_threads_ = 8;
};

}  // namespace

struct http_front::impl {
  guarded_server server;
  std::map<std::string, hook> hooks;
  std::map<std::string, hook> pages;
};

namespace {

std::string query_text(const httplib::Request& req) {
  std::string q;
  for (const auto& [k, v] : req.params) q += (q.empty() ? "" : "&") + k + "=" + v;
  return q;
}

}  // namespace

http_front::http_front() : impl_(std::make_unique<impl>()) {}

http_front::~http_front() { stop(); }

std::vector<std::string> protocol_paths(const std::string& resource) {
  std::vector<std::string> paths{"/" + resource};
  for (const char* p : {"/", "/x/rstsrv/"})
    if (paths[0] != p) paths.emplace_back(p);
  return paths;
}

void http_front::add_hook(const std::string& name, hook h) { impl_->hooks[name] = std::move(h); }

void http_front::add_page(const std::string& path, hook h) { impl_->pages[path] = std::move(h); }

bool http_front::start(const server_config& config, frame_handler& handler) {
  auto& srv = impl_->server;
  srv.set_payload_max_length(kMaxBody);
  srv.limit(config);
  // A short read limit and a pool larger than a few slow clients: those
  // that dribble their request hold one thread each, never all of them.
  srv.set_read_timeout(config.read_seconds, 0);
  srv.set_write_timeout(config.read_seconds, 0);
  const size_t threads = static_cast<size_t>(std::max(1, config.http_threads));
  srv.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Idle keep-alive connections end soon, so that stop() does not wait long.
  srv.set_keep_alive_timeout(1);
  // Small answers go out at once, not after the peer's delayed acknowledgement.
  srv.set_tcp_nodelay(true);
  // The library's default adds SO_REUSEPORT, with which a second server
  // binds a port in use and the two share its connections: one server per
  // port, so only a port left in TIME_WAIT is taken again.
  srv.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  auto serve = [&handler](bool put) {
    return [&handler, put](const httplib::Request& req, httplib::Response& res) {
      std::string answer = handler.handle(
          req.body, put ? transport::http_put : transport::http_post, req.remote_addr);
      if (answer.empty()) {
        res.status = 400;
        res.set_content("", "application/octet-stream");
        return;
      }
      // The answer's buffer itself becomes the body (set_content copies).
      res.body = std::move(answer);
      res.set_header("Content-Type", "application/octet-stream");
    };
  };
  for (const std::string& path : protocol_paths(config.resource)) {
    srv.Post(path, serve(false));
    srv.Put(path, serve(true));
  }
  for (auto& [name, h] : impl_->hooks) {
    auto fn = [h = h](const httplib::Request& req, httplib::Response& res) {
      res.set_content(h(query_text(req)), "text/plain");
    };
    srv.Get("/velmo-test/" + name, fn);
    srv.Post("/velmo-test/" + name, fn);
  }
  for (auto& [path, h] : impl_->pages)
    srv.Get(path, [h = h](const httplib::Request& req, httplib::Response& res) {
      std::string page = h(query_text(req));
      if (page.empty()) {
        res.status = 404;
        page = "<html><body><p>Pagina non trovata</p></body></html>";
      }
      res.set_content(page, "text/html; charset=utf-8");
    });
  in_use_ = false;
  if (config.port == 0) {
    int p = srv.bind_to_any_port(config.address);
    if (p <= 0) return false;
    port_ = p;
  } else {
    errno = 0;
    if (!srv.bind_to_port(config.address, config.port)) {
      in_use_ = errno == EADDRINUSE;
      return false;
    }
    port_ = config.port;
  }
  return loop_.start(srv);
}

void http_front::stop() {
  impl_->server.stopping();
  loop_.stop();
}

}  // namespace gisserver
