#include "gisserver/http_front.h"

#include <httplib.h>

#include <algorithm>
#include <map>

namespace gisserver {

namespace {
// Frames are at most one large-request chunk plus their fields, or a plain
// execute of a big parameter block when the large exchange is refused.
constexpr size_t kMaxBody = 64u << 20;
}  // namespace

struct http_front::impl {
  httplib::Server server;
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
  auto serve = [&handler](bool put) {
    return [&handler, put](const httplib::Request& req, httplib::Response& res) {
      std::string answer =
          handler.handle(req.body, put ? transport::http_put : transport::http_post);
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
  if (config.port == 0) {
    int p = srv.bind_to_any_port(config.address);
    if (p <= 0) return false;
    port_ = p;
  } else {
    if (!srv.bind_to_port(config.address, config.port)) return false;
    port_ = config.port;
  }
  return loop_.start(srv);
}

void http_front::stop() { loop_.stop(); }

}  // namespace gisserver
