// `serve` ends on SIGTERM whenever it comes: at once after it printed its
// ports (a stop that may reach the HTTP server before its listening loop
// runs), after traffic on either front, with a client still connected, and
// with a service running that would never end by itself while a poll waits
// for it. A test's server (--test-hooks) also ends when its standard input
// does, so a test program that dies leaves no server behind.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/text_utils.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"
#include "platform/net/http_channel.h"
#include "platform/net/tcp_socket.h"
#include "server/request_frame.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

std::string program() { return velmo::testing::gisserver_program(); }

enum class before_stop {
  nothing,
  http_hello,
  socket_hello,
  open_http_client,
  open_socket_client,
  long_service
};

std::string hello_frame() {
  velmo::frame_spec h;
  h.code = 9;
  return velmo::build_frame(h, 0, 0);
}

bool http_hello(int32_t port, platform::net::http_channel& ch) {
  std::string f = hello_frame();
  platform::net::answer_buffer a;
  return ch.set_target("127.0.0.1", port, "gis", true) == 0 &&
         ch.send_request(reinterpret_cast<const uint8_t*>(f.data()), f.size(), a) == 0 &&
         a.length >= 3;
}

bool socket_hello(int32_t port, platform::net::tcp_socket& s) {
  std::string f = hello_frame();
  uint8_t tag[7];
  return s.connect("127.0.0.1", port) == 0 &&
         s.send_all(reinterpret_cast<const uint8_t*>(f.data()), f.size(), 5000) &&
         s.recv_exact(tag, sizeof tag, 5000) == sizeof tag;
}

// Starts one server, does `what`, sends SIGTERM; the exit code (0 when it
// ended by itself within the time-out), or a negative step that failed.
int serve_and_stop(const std::string& db, before_stop what) {
  platform::net::child_process p;
  if (!p.start(program(), {"serve", db, "--listen", "127.0.0.1:0", "--socket-port", "0"}))
    return -1;
  std::string http, socket;
  if (!p.read_line(http, 20000) || !p.read_line(socket, 20000)) return -2;
  const int32_t http_port = velmo::string_to_int(http.substr(http.rfind(':') + 1));
  const int32_t socket_port = velmo::string_to_int(socket.substr(socket.rfind(':') + 1));
  platform::net::http_channel kept_channel;
  platform::net::tcp_socket kept_socket;
  velmo::server_session session;
  std::thread poller;
  switch (what) {
    case before_stop::nothing:
      break;
    case before_stop::http_hello: {
      platform::net::http_channel ch;
      if (!http_hello(http_port, ch)) return -3;
      break;
    }
    case before_stop::socket_hello: {
      platform::net::tcp_socket s;
      if (!socket_hello(socket_port, s)) return -4;
      break;
    }
    case before_stop::open_http_client:
      if (!http_hello(http_port, kept_channel)) return -3;
      break;
    case before_stop::open_socket_client:
      if (!socket_hello(socket_port, kept_socket)) return -4;
      break;
    case before_stop::long_service: {
      session.address = "127.0.0.1";
      session.port = http_port;
      session.resource = "gis";
      if (session.open() != velmo::open_opened ||
          session.load_settings("app", "") != velmo::login_ok)
        return -5;
      velmo::server_connection* c = session.find_application("app");
      const velmo::service_descriptor* endless = c->find_service("endless");
      if (endless == nullptr) return -6;
      const uint32_t id = c->execute_request("", 1, endless);
      if (id == 0) return -7;
      // A poll that waits for the service when the stop comes.
      poller = std::thread([c, id] {
        velmo::service_reply r;
        r.request_id = id;
        c->poll_reply(r);
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      break;
    }
  }
  // Generous for a loaded sanitizer build; a lost stop never ends at all.
  const int code = p.terminate(8000);
  if (poller.joinable()) poller.join();
  return code;
}

TEST(GisserverStop, EveryServerEndsOnSigterm) {
  platform::temp_dir t;
  const before_stop kCases[] = {before_stop::nothing,          before_stop::nothing,
                                before_stop::http_hello,       before_stop::socket_hello,
                                before_stop::open_http_client, before_stop::open_socket_client,
                                before_stop::long_service};
  constexpr int kShells = 6;
  constexpr int kRounds = 2;  // each shell runs every case this often
  std::vector<std::string> dbs;
  for (int i = 0; i < kShells; ++i) {
    dbs.push_back(t.file("g" + std::to_string(i) + ".db"));
    platform::net::child_process init;
    ASSERT_TRUE(init.start(program(), {"init", dbs.back()}));
    ASSERT_EQ(init.wait(), 0);
    ASSERT_EQ(velmo::testing::gisserver_command({"app", dbs.back(), "app", "0", "0"}), 0);
    ASSERT_EQ(velmo::testing::gisserver_command(
                  {"service", dbs.back(), "app", "endless", "1", "--columns", "n:2", "--sql",
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) "
                   "SELECT count(*) FROM c"}),
              0);
  }
  std::vector<std::vector<int>> results(kShells);
  std::vector<std::thread> shells;
  for (int i = 0; i < kShells; ++i)
    shells.emplace_back([&, i] {
      for (int r = 0; r < kRounds; ++r)
        for (before_stop what : kCases) results[i].push_back(serve_and_stop(dbs[i], what));
    });
  for (auto& sh : shells) sh.join();
  for (int i = 0; i < kShells; ++i) {
    ASSERT_EQ(results[i].size(), size_t(kRounds) * std::size(kCases));
    for (size_t k = 0; k < results[i].size(); ++k)
      EXPECT_EQ(results[i][k], 0) << "shell " << i << ", case " << k % std::size(kCases);
  }
}

TEST(GisserverStop, ATestServerEndsWithItsStandardInput) {
  platform::temp_dir t;
  const std::string db = t.file("g.db");
  ASSERT_EQ(velmo::testing::gisserver_command({"init", db}), 0);
  for (bool hooks : {false, true}) {
    platform::net::child_process p;
    std::vector<std::string> args{"serve", db, "--listen", "127.0.0.1:0"};
    if (hooks) args.push_back("--test-hooks");
    ASSERT_TRUE(p.start(program(), args));
    std::string line;
    ASSERT_TRUE(p.read_line(line, 20000)) << "listening";
    p.close_stdin();
    int status = -1;
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
      ended = p.try_wait(&status);
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(ended, hooks) << (hooks ? "a test server outlived its input"
                                      : "a served database stopped with its input");
    if (ended) {
      EXPECT_EQ(status, 0);
    }
    if (!ended) {
      EXPECT_EQ(p.terminate(8000), 0);
    }
  }
}

}  // namespace
}  // namespace gisserver
