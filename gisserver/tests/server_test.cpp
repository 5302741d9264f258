#include "gisserver/server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "gisserver/cli.h"
#include "gisserver/login_check.h"
#include "platform/base/env.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"
#include "platform/net/http_channel.h"
#include "platform/net/tcp_socket.h"
#include "server/request_frame.h"
#include "core/coding.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

// A scratch folder whose registry store is the process's own.
class temp_dir : public platform::temp_dir {
 public:
  temp_dir() { platform::env_set("VELMO_REGISTRY", file("registry")); }
};

std::string program() { return velmo::testing::gisserver_program(); }

int run(const std::vector<std::string>& args, const std::string& input = "",
        std::string* first_line = nullptr) {
  platform::net::child_process p;
  if (!p.start(program(), args)) return -1;
  p.write_stdin(input);
  p.close_stdin();
  if (first_line) p.read_line(*first_line, 5000);
  return p.wait();
}

TEST(GisserverCli, CommandsAndTheirErrors) {
  temp_dir t;
  const std::string db = t.file("g.db");
  std::string line;
  EXPECT_EQ(run({"--help"}, "", &line), 0);
  EXPECT_EQ(line.rfind("usage: gisserver", 0), 0u);
  EXPECT_EQ(run({}), 2);
  EXPECT_EQ(run({"user", db, "x"}, "pw\n"), 1);  // no database yet
  EXPECT_EQ(run({"init", db}), 0);
  // Its users' digests log in: the file is its owner's alone.
  EXPECT_EQ(std::filesystem::status(db).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(run({"init", db}), 1);  // never over an existing file
  EXPECT_EQ(run({"user", db, "rossi", "7", "--method1"}, "s3cret\r\n"), 0);
  EXPECT_EQ(run({"user", db, "bianchi"}, "pw"), 0);
  EXPECT_EQ(run({"user", db, "verdi"}, ""), 1);  // no password given
  EXPECT_EQ(run({"app", db, "TolmviewV2", "3", "2"}), 0);
  EXPECT_EQ(run({"app", db, "bad", "5", "2"}), 1);
  EXPECT_EQ(run({"app", db, "bad", "x", "2"}), 1);
  EXPECT_EQ(run({"app", db, "tvlt", "0", "2", "--announce", "tvlt"}), 0);
  for (std::vector<std::string> bad :
       std::vector<std::vector<std::string>>{{"app", db, "a", "0", "2", "--announce"},
                                             {"app", db, "a", "0", "2", "--announced", "g"},
                                             {"app", db, "a", "0", "2", "--announce", "g.h"},
                                             {"app", db, "a;b", "0", "2", "--announce", "g"}})
    EXPECT_EQ(run(bad), 1) << bad.back();
  EXPECT_EQ(run({"service", db, "*", "s", "1", "--columns", "id:2", "--bogus"}), 1);
  EXPECT_EQ(run({"serve", db}), 1);
  EXPECT_EQ(run({"serve", db, "--listen", "0.0.0.0:0"}), 1);  // loopback only
  for (const char* limit :
       {"--idle-timeout", "--max-connections", "--read-timeout", "--http-threads",
        "--session-expiry", "--request-expiry", "--large-memory", "--param-memory",
        "--request-time", "--address-threads", "--session-replies", "--reply-memory",
        "--frame-window", "--unknown-session-limit", "--unknown-session-block", "--max-sessions",
        "--user-sessions"})
    for (const char* bad : {"0", "-3", "x"})
      EXPECT_EQ(run({"serve", db, "--listen", "127.0.0.1:0", limit, bad}), 1) << limit << bad;
  EXPECT_EQ(run({"frobnicate", db}), 2);  // named with the usage (cli_test.cpp)
  gis_database d;
  ASSERT_TRUE(d.open(db, false));
  auto rossi = d.find_user("rossi");
  ASSERT_TRUE(rossi);
  EXPECT_EQ(rossi->md5_hex, password_md5("s3cret"));
  EXPECT_EQ(rossi->method1_secret, "s3cret");
  EXPECT_EQ(rossi->rights, 7);
  auto bianchi = d.find_user("bianchi");
  ASSERT_TRUE(bianchi);
  EXPECT_EQ(bianchi->method1_secret, "");
  EXPECT_FALSE(d.find_user("verdi"));
  ASSERT_EQ(d.applications().size(), 2u);
  EXPECT_EQ(d.applications()[0].level, 3);
  using announced = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(d.announcements(), (announced{{"tvlt", "tvlt"}}));
  // Stated again without --announce, the application is announced no more.
  EXPECT_EQ(run({"app", db, "tvlt", "0", "2"}), 0);
  EXPECT_EQ(d.announcements(), announced{});
  // A second `user` changes the user in place.
  EXPECT_EQ(run({"user", db, "bianchi", "2"}, "new\n"), 0);
  EXPECT_EQ(d.find_user("bianchi")->md5_hex, password_md5("new"));
}

// Random frames, well-formed and not, over both transports: the server
// answers or drops each one and keeps serving a proper hello afterwards.
TEST(GisserverFuzz, RandomFramesNeverStopTheServer) {
  temp_dir t;
  const std::string db = t.file("g.db");
  {
    gis_database d;
    ASSERT_TRUE(d.open(db, true));
    ASSERT_TRUE(d.put_application({"app", 0, 2}));
    ASSERT_TRUE(d.put_service({0, "", "s", "", 1, 0, "id:2,name:3:10", "a:2", "", "", 0, 0, ""}));
  }
  server_config c;
  c.database = db;
  c.socket_port = 0;
  c.hello_words = "capv5;ust";
  gis_server server(c);
  ASSERT_TRUE(server.start()) << server.error();

  // A live session, so that frames also reach the exchanges behind the
  // session check.
  uint32_t live = 0;
  {
    velmo::frame_spec open;
    open.code = 1;
    open.payload = std::string("\x03\x00" "abc" "\x00\x00\x00\x00", 9);
    std::string f = velmo::build_frame(open, 0, 0);
    platform::net::http_channel ch;
    platform::net::answer_buffer a;
    ch.set_target("127.0.0.1", server.http_port(), "gis", true);
    ASSERT_EQ(ch.send_request(reinterpret_cast<const uint8_t*>(f.data()), f.size(), a), 0);
    ASSERT_GE(a.length, 7u);
    live = velmo::decode_fixed32(a.data.get() + 3);
    ASSERT_NE(live, 0u);
  }
  std::mt19937 rng(20261227);
  auto byte = [&] { return static_cast<char>(rng() & 0xFF); };
  auto random_frame = [&]() {
    velmo::frame_spec spec;
    const uint16_t codes[] = {1, 2, 3, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 19, 20, 21, 22, 77};
    spec.code = codes[rng() % (sizeof codes / sizeof codes[0])];
    spec.names_connection = rng() % 2;
    spec.names_service = rng() % 3 == 0;
    spec.app_hash = rng();
    spec.kind = static_cast<int32_t>(rng() % 20);
    size_t n = rng() % 5 == 0 ? rng() % 70000 : rng() % 40;
    for (size_t i = 0; i < n; ++i) spec.payload += byte();
    std::string f = velmo::build_frame(spec, rng() % 4 == 0 ? rng() : live, rng());
    switch (rng() % 5) {
      case 0:  // garbage after the tag
        for (size_t i = 3; i < f.size(); ++i)
          if (rng() % 8 == 0) f[i] = byte();
        break;
      case 1:  // cut short
        f.resize(rng() % f.size());
        break;
      case 2:  // a length that lies
        if (f.size() > 16) f[16] = byte();
        break;
      default:
        break;
    }
    return f;
  };
  auto hello_works = [&] {
    velmo::frame_spec h;
    h.code = 16;
    std::string f = velmo::build_frame(h, 0, 0);
    platform::net::http_channel ch;
    platform::net::answer_buffer a;
    ch.set_target("127.0.0.1", server.http_port(), "gis", true);
    return ch.send_request(reinterpret_cast<const uint8_t*>(f.data()), f.size(), a) == 0 &&
           a.length >= 3 && std::string(reinterpret_cast<char*>(a.data.get()), 3) == "vex";
  };

  platform::net::http_channel ch;
  ch.set_target("127.0.0.1", server.http_port(), "gis", true);
  platform::net::answer_buffer a;
  for (int i = 0; i < 400; ++i) {
    std::string f = random_frame();
    // Answered every time: with the protocol's answer or a refusal (400).
    ch.send_request(reinterpret_cast<const uint8_t*>(f.data()), f.size(), a);
    ASSERT_TRUE(ch.http_status() == 200 || ch.http_status() == 400) << i << ": " << ch.error_text();
  }
  ASSERT_TRUE(hello_works());

  platform::net::tcp_socket s;
  for (int i = 0; i < 400; ++i) {
    if (!s.is_open()) {
      ASSERT_EQ(s.connect("127.0.0.1", server.socket_port()), 0);
    }
    std::string f = random_frame();
    if (!s.send_all(reinterpret_cast<const uint8_t*>(f.data()), f.size(), 2000)) {
      s.close();
      continue;
    }
    // Take what comes back; a dropped or stalled connection is started anew.
    uint8_t buf[4096];
    if (s.wait_readable(i % 10 == 0 ? 50 : 5) == platform::net::wait_ready &&
        s.recv_some(buf, sizeof buf) <= 0)
      s.close();
    if (rng() % 4 == 0) s.close();
  }
  s.close();
  EXPECT_TRUE(hello_works());
  // The server is still whole over TCP too.
  ASSERT_EQ(s.connect("127.0.0.1", server.socket_port()), 0);
  velmo::frame_spec h;
  h.code = 9;
  std::string f = velmo::build_frame(h, 0, 0);
  ASSERT_TRUE(s.send_all(reinterpret_cast<const uint8_t*>(f.data()), f.size(), 2000));
  uint8_t tag[3];
  ASSERT_EQ(s.recv_exact(tag, 3, 5000), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(tag), 3), "vex");
  server.stop();
}

}  // namespace
}  // namespace gisserver
