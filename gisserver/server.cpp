#include "gisserver/server.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "core/text_utils.h"
#include "gisserver/service_hold.h"
#include "gisserver/table_indexes.h"
#include "platform/base/fs.h"

namespace gisserver {

namespace {

// The memory and threads of this process, as "rss_kb=N" and "threads=N".
std::string process_usage() {
  std::string status;
  if (!platform::read_file("/proc/self/status", status)) return {};
  std::string out;
  for (const std::string& line : velmo::split(status, "\n")) {
    for (const auto& [key, name] : {std::pair<const char*, const char*>{"VmRSS:", "rss_kb"},
                                    {"Threads:", "threads"}})
      if (velmo::starts_with(line, key))
        out += std::string(name) + "=" +
               std::to_string(velmo::string_to_int(line.substr(std::strlen(key)))) + "\n";
  }
  return out;
}

}  // namespace

gis_server::gis_server(server_config config) : config_(std::move(config)) {}

gis_server::~gis_server() { stop(); }

bool gis_server::start() {
  if (!db_.open(config_.database, false)) {
    error_ = db_.error();
    return false;
  }
  // Workers read while another writes; a read-only file keeps the old
  // locking and a catalogue read at every commit.
  db_.share_between_connections();
  db_.mark_catalogue_changes();
  // A database made before the indexes gets them (a read-only one is
  // served as it is).
  std::string why;
  add_table_indexes(db_, why);
  engine_ = std::make_unique<protocol_engine>(db_, config_);
  if (!engine_->error().empty()) {
    error_ = engine_->error();
    return false;
  }
  if (config_.test_hooks) {
    protocol_engine* e = engine_.get();
    http_.add_hook("forget", [e](const std::string& q) {
      uint32_t id = 0;
      if (velmo::starts_with(q, "session="))
        id = static_cast<uint32_t>(velmo::text_to_double(q.substr(8)));
      return "forgotten=" + std::to_string(e->forget(id)) + "\n";
    });
    http_.add_hook("stats", [e](const std::string&) { return e->stats(); });
    // Plain bytes, to compare the protocol's transfer with a bare HTTP one.
    http_.add_hook("bytes", [](const std::string& q) {
      size_t n = velmo::starts_with(q, "n=") ? static_cast<size_t>(velmo::text_to_double(q.substr(2))) : 0;
      std::string out(std::min<size_t>(n, 256u << 20), '\0');
      uint32_t x = 2463534242u;
      for (char& ch : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        ch = static_cast<char>(x);
      }
      return out;
    });
    http_.add_hook("nat", [e](const std::string& q) {
      uint32_t n = velmo::starts_with(q, "count=")
                       ? static_cast<uint32_t>(velmo::string_to_int(q.substr(6)))
                       : 1;
      e->force_nat_polls(n);
      return "nat=" + std::to_string(n) + "\n";
    });
    http_.add_hook("refuse_catalogue", [e](const std::string& q) {
      uint32_t code = velmo::starts_with(q, "code=")
                          ? static_cast<uint32_t>(velmo::string_to_int(q.substr(5)))
                          : 1;
      e->force_catalogue_refusal(code);
      return "refuse_catalogue=" + std::to_string(code) + "\n";
    });
    http_.add_hook("process", [](const std::string&) { return process_usage(); });
    // "user=NAME&state=A&second=B": what request 21 answers about NAME.
    http_.add_hook("login_state", [e](const std::string& q) {
      std::map<std::string, std::string> v;
      for (const std::string& item : velmo::split(q, "&")) {
        size_t eq = item.find('=');
        if (eq != std::string::npos) v[item.substr(0, eq)] = item.substr(eq + 1);
      }
      e->set_login_state(v["user"], velmo::string_to_int(v["state"]),
                         velmo::string_to_int(v["second"]));
      return "login_state=" + v["user"] + "\n";
    });
    http_.add_hook("requests", [e](const std::string& q) { return e->requests(velmo::starts_with(q, "clear")); });
    // "service=NAME&at=POINT[&seconds=S]": the next run of NAME waits at
    // POINT (gisserver/service_hold.h), at most S seconds (60).
    http_.add_hook("hold", [](const std::string& q) {
      std::map<std::string, std::string> v{{"seconds", "60"}};
      for (const std::string& item : velmo::split(q, "&")) {
        size_t eq = item.find('=');
        if (eq != std::string::npos) v[item.substr(0, eq)] = item.substr(eq + 1);
      }
      arm_hold(v["service"], v["at"], int64_t(velmo::string_to_int(v["seconds"])) * 1000);
      return "hold=" + v["service"] + ":" + v["at"] + "\n";
    });
    http_.add_hook("held",
                   [](const std::string&) { return "held=" + std::to_string(held_runs()) + "\n"; });
    http_.add_hook("release", [](const std::string&) {
      release_holds();
      return std::string("released=1\n");
    });
  }
  if (pages_.open(config_.database)) {
    http_.add_page(kParcelPagePath, [this](const std::string& q) { return pages_.parcel_page(q); });
    http_.add_page(kIslandPagePath, [this](const std::string& q) { return pages_.island_page(q); });
  }
  if (!http_.start(config_, *engine_)) {
    error_ = "cannot listen on " + config_.address + ":" + std::to_string(config_.port);
    if (http_.address_in_use()) error_ += ": address in use";
    return false;
  }
  engine_->set_server_address(config_.address + ":" + std::to_string(http_.port()));
  if (config_.socket_port >= 0) {
    socket_ = std::make_unique<socket_front>();
    errno = 0;
    if (!socket_->start(config_, *engine_)) {
      const bool in_use = errno == EADDRINUSE;
      error_ = "cannot listen on " + config_.address + ":" + std::to_string(config_.socket_port);
      if (in_use) error_ += ": address in use";
      http_.stop();
      return false;
    }
  }
  return true;
}

void gis_server::stop() {
  // A run held for a test would keep its worker from ending; then waiting
  // polls and running services end, so the fronts' threads are free to end.
  if (config_.test_hooks) release_holds();
  if (engine_) engine_->shutdown();
  http_.stop();
  if (socket_) socket_->stop();
}

}  // namespace gisserver
