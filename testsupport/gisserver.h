// The built `gisserver` program for tests: its path, one command run to its
// end, and a server started and stopped on loopback with its own database
// and temporary folder. For test programs only (VELMO_BINARY_DIR).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"
#include "platform/net/http_channel.h"

namespace velmo::testing {

inline std::string gisserver_program() { return std::string(VELMO_BINARY_DIR) + "/gisserver/gisserver"; }

// Runs one gisserver command to its end; its exit code.
inline int gisserver_command(const std::vector<std::string>& args, const std::string& input = "") {
  platform::net::child_process p;
  if (!p.start(gisserver_program(), args)) return -1;
  p.write_stdin(input);
  p.close_stdin();
  return p.wait();
}

class gisserver_process {
 public:
  // A database with application "app0" (level 0, login method 0), "app1"
  // (method 1), "app2" (method 2), "app3" (method 3, plain), "late" (level
  // 4); users rossi/secret (method 1 allowed, rights 5) and bianchi/pw2.
  gisserver_process() {
    db_ = dir.file("gis.db");
    EXPECT_EQ(gisserver_command({"init", db_}), 0);
    for (auto& [name, level, method] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"app0", "0", "0"}, {"app1", "0", "1"}, {"app2", "0", "2"}, {"app3", "0", "3"},
             {"late", "4", "0"}})
      EXPECT_EQ(gisserver_command({"app", db_, name, level, method}), 0);
    EXPECT_EQ(gisserver_command({"user", db_, "rossi", "5", "--method1"}, "secret\n"), 0);
    EXPECT_EQ(gisserver_command({"user", db_, "bianchi"}, "pw2\n"), 0);
  }
  ~gisserver_process() { stop(); }

  const std::string& db() const { return db_; }
  int command(std::vector<std::string> args) {
    args.insert(args.begin() + 1, db_);
    return gisserver_command(args);
  }

  bool start(std::vector<std::string> options = {}, bool with_socket = false) {
    std::vector<std::string> args{"serve", db_, "--listen", "127.0.0.1:0", "--test-hooks"};
    args.insert(args.end(), options.begin(), options.end());
    if (with_socket) {
      args.push_back("--socket-port");
      args.push_back("0");
    }
    if (!proc_.start(gisserver_program(), args)) return false;
    std::string line;
    if (!proc_.read_line(line, 10000) || !starts_with(line, "http 127.0.0.1:")) return false;
    port = string_to_int(line.substr(15));
    if (with_socket) {
      if (!proc_.read_line(line, 10000) || !starts_with(line, "socket 127.0.0.1:")) return false;
      socket_port = string_to_int(line.substr(17));
    }
    return port > 0;
  }
  // Stops the server; it must end cleanly (exit code 0, so also without
  // sanitizer reports).
  int stop() {
    if (!proc_.running()) return -1;
    int code = proc_.terminate(10000);
    EXPECT_EQ(code, 0) << "gisserver did not end cleanly";
    return code;
  }

  // Kills the server at once, as a crash would (no clean stop: a request
  // under way is never answered and its transaction never committed); its
  // exit status. start() may serve the same database again afterwards.
  int kill() { return proc_.kill(); }

  // The next run of `service` waits at its hold point `at`
  // (gisserver/service_hold.h) until release() or `seconds` pass.
  void hold(const std::string& service, const std::string& at, int seconds = 60) {
    hook("hold?service=" + service + "&at=" + at + "&seconds=" + std::to_string(seconds));
  }
  // The runs waiting at a hold point now.
  int held() { return parse(hook("held"))["held"]; }
  void release() { hook("release"); }

  // The server's counters.
  std::map<std::string, int> stats() { return parse(hook("stats")); }
  int stat(const std::string& name) {
    auto s = stats();
    return s.count(name) ? s[name] : 0;
  }
  // The server process's "rss_kb" and "threads".
  std::map<std::string, int> process_usage() { return parse(hook("process")); }
  int forget(uint32_t session = 0) {
    std::string q = session ? "forget?session=" + std::to_string(session) : "forget";
    return parse(hook(q))["forgotten"];
  }

  // The next catalogue request, of any session, is refused with `code`.
  bool refuse_catalogue(int code) {
    return parse(hook("refuse_catalogue?code=" + std::to_string(code)))["refuse_catalogue"] == code;
  }

  // What the login state query answers about `user` from now on.
  void set_login_state(const std::string& user, int32_t state, int32_t second) {
    hook("login_state?user=" + user + "&state=" + std::to_string(state) +
         "&second=" + std::to_string(second));
  }

  // The requests the server ran since the last call (its request log,
  // then cleared): service name, kind and parameter bytes as received.
  struct received_request {
    std::string service;
    int32_t kind = 0;
    std::string params;
  };
  std::vector<received_request> requests() {
    std::vector<received_request> out;
    for (const std::string& line : split(hook("requests?clear"), "\n")) {
      const std::vector<std::string> f = split(line, " ");
      if (f.size() < 2) continue;
      received_request r{f[0], string_to_int(f[1]), {}};
      const std::string hex = f.size() > 2 ? f[2] : "";
      for (size_t i = 0; i + 1 < hex.size(); i += 2)
        r.params.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
      out.push_back(std::move(r));
    }
    return out;
  }

  platform::temp_dir dir;
  std::string folder() const { return dir.path() + "/"; }
  int32_t port = 0;
  int32_t socket_port = 0;

 private:
  std::string hook(const std::string& what) {
    platform::net::http_channel ch;
    platform::net::answer_buffer a;
    if (ch.set_target("127.0.0.1", port, "velmo-test/" + what, false) != platform::net::open_ok)
      return {};
    if (ch.send_request(nullptr, 0, a) != platform::net::send_ok) return {};
    return std::string(reinterpret_cast<const char*>(a.data.get()), a.length);
  }
  static std::map<std::string, int> parse(const std::string& text) {
    std::map<std::string, int> out;
    for (const std::string& line : split(text, "\n")) {
      size_t eq = line.find('=');
      if (eq != std::string::npos) out[line.substr(0, eq)] = string_to_int(line.substr(eq + 1));
    }
    return out;
  }
  std::string db_;
  platform::net::child_process proc_;
};

// Makes the demo database in place of the server's own (demo password
// "demo") and serves it; the demo's repository list, written for port
// 8080, must then name the port served, as `serve` keeps it.
inline ::testing::AssertionResult serve_demo(gisserver_process& g) {
  platform::env_set("VELMO_DEMO_PASSWORD", "demo");
  std::remove(g.db().c_str());
  if (gisserver_command({"demo", g.db()}) != 0) return ::testing::AssertionFailure() << "demo";
  if (!g.start()) return ::testing::AssertionFailure() << "serve";
  const std::string list_file = g.folder() + "repository/demo.config";
  std::string list;
  if (!platform::read_file(list_file, list) ||
      list.find("<port>" + std::to_string(g.port) + "</port>") == std::string::npos)
    return ::testing::AssertionFailure() << list_file << " does not name port " << g.port;
  return ::testing::AssertionSuccess();
}

}  // namespace velmo::testing
