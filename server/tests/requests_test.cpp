#include <gtest/gtest.h>

#include <cstring>

#include "core/bin_store.h"
#include "core/zlib_buffer.h"
#include "platform/base/clock.h"
#include "platform/base/fs.h"
#include "platform/net/tcp_socket.h"
#include "server/protocol_codes.h"
#include "server/server_connection.h"
#include "server/server_error.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

class RequestTest : public ::testing::Test {
 protected:
  void start(std::vector<std::string> options = {}) {
    for (const std::vector<std::string>& svc : std::vector<std::vector<std::string>>{
             {"service", "*", "echo", "10", "--handler", "echo", "--reply", "raw"},
             {"service", "*", "slow", "1", "--columns", "v:2", "--sql", "SELECT 42",
              "--delay-polls", "3"},
             {"service", "*", "broken", "1", "--fail", "17", "Guasto del servizio"},
             {"service", "*", "secret", "1", "--columns", "v:2", "--sql", "SELECT 1",
              "--rights", "8"},
             {"service", "*", "parcels", "1", "--columns", "id:2,name:3:10,made:8,area:5",
              "--parameters", "foglio:3:10",
              "--sql",
              "SELECT column1, column2, column3, column4 FROM (VALUES "
              "(1, 'Aé', '20110404120000', 1.5), (2, 'B', NULL, 2.5), (3, 'C', NULL, 3.5)) "
              "WHERE column1 < 3 AND (:foglio = '7' OR column1 = 99)"},
             {"service", "*", "whoami", "1", "--columns", "u:3:20", "--parameters", "user:3:20",
              "--sql", "SELECT :user"},
             {"service", "*", "cached", "1", "--flags", "1", "--handler", "echo", "--reply",
              "raw"},
             {"service", "*", "cached2", "1", "--flags", "1", "--handler", "echo", "--reply",
              "value"}})
      ASSERT_EQ(g.command(svc), 0);
    ASSERT_TRUE(platform::make_dir(g.folder() + "cache"));
    ASSERT_TRUE(g.start(options));
    s.address = "127.0.0.1";
    s.port = g.port;
    s.resource = "gis";
    s.set_buffer_path(g.folder());
    ASSERT_EQ(s.open(), 1);
    ASSERT_EQ(s.load_settings("app2", "USER=rossi;PASS=secret;BUFFER_PATH=" + g.folder() +
                                          "cache"),
              2);
    c = s.find_application("app2");
    ASSERT_NE(c, nullptr);
  }
  service_reply call(const std::string& service, const std::string& params, int32_t kind = 1) {
    service_reply r;
    r.connection = c;
    r.service = c->share_service(service);
    r.kind = kind;
    r.request_id = c->execute_request(params, kind, r.service.get());
    return r;
  }
  static std::string marked_text(const std::string& t) {
    bin_store p(1);
    p.put_string(t);
    return std::string(reinterpret_cast<const char*>(p.data()), p.size());
  }
  testing::gisserver_process g;
  server_session s;
  server_connection* c = nullptr;
};

TEST_F(RequestTest, ExecuteAndPollRows) {
  start();
  service_reply r = call("parcels", marked_text("7"));
  ASSERT_NE(r.request_id, 0u);
  c->poll_reply(r);
  ASSERT_EQ(r.state, reply_complete);
  bin_store out(0);
  ASSERT_EQ(read_payload(r, out), 0);
  EXPECT_EQ(out.get_int(), 2);  // two rows
  // Row 1: id 1, text "Aé" in the wire code page, the date, 1.5.
  EXPECT_EQ(out.get_byte(), 1);
  EXPECT_EQ(out.get_int(), 1);
  EXPECT_EQ(out.get_byte(), 1);
  EXPECT_EQ(std::string(out.get_string()), "A\xE9");
  EXPECT_EQ(out.get_byte(), 1);
  EXPECT_EQ(out.get_date(), "20110404120000");
  EXPECT_EQ(out.get_byte(), 1);
  EXPECT_EQ(out.get_double(), 1.5);
  // Row 2: its date is null.
  EXPECT_EQ(out.get_byte(), 1);
  EXPECT_EQ(out.get_int(), 2);
  out.get_byte();
  out.get_string();
  EXPECT_EQ(out.get_byte(), 0);
  EXPECT_EQ(out.get_byte(), 1);
  EXPECT_EQ(out.get_double(), 2.5);
  EXPECT_EQ(out.remaining(), 0u);
}

TEST_F(RequestTest, ParametersAreBoundNeverPasted) {
  start();
  service_reply r = call("parcels", marked_text("7' OR '1'='1"));
  c->poll_reply(r);
  ASSERT_EQ(r.state, reply_complete);
  bin_store out(0);
  EXPECT_EQ(read_bytes(r, out), 0);
  EXPECT_EQ(out.size(), 0u);  // no rows
  // The acting user is the logged-in one, whatever the parameters say.
  service_reply w = call("whoami", marked_text("bianchi"));
  c->poll_reply(w);
  bin_store who(0);
  ASSERT_EQ(read_payload(w, who), 0);
  who.get_int();
  who.get_byte();
  EXPECT_EQ(std::string(who.get_string()), "rossi");
  // Rights are checked on the server.
  service_reply denied = call("secret", "");
  c->poll_reply(denied);
  EXPECT_EQ(denied.state, reply_failed);
  server_error e;
  e.from_reply(denied);
  EXPECT_EQ(e.error_text, "Diritti insufficienti");
}

TEST_F(RequestTest, SlowRepliesAndFailures) {
  start();
  service_reply r = call("slow", "");
  for (int i = 0; i < 3; ++i) {
    c->poll_reply(r);
    EXPECT_EQ(r.state, reply_pending);
    EXPECT_EQ(r.payload_length, 0u);
  }
  c->poll_reply(r);
  EXPECT_EQ(r.state, reply_complete);
  EXPECT_EQ(g.stat("poll"), 4);

  service_reply f = call("broken", "");
  c->poll_reply(f);
  EXPECT_EQ(f.state, reply_failed);
  server_error e;
  e.from_reply(f);
  EXPECT_EQ(e.error_code, 17);
  EXPECT_EQ(e.error_text, "Guasto del servizio");
  EXPECT_EQ(e.service, "broken");
  EXPECT_EQ(e.connection, "app2");

  // An unknown service and an unknown request id get the standard texts.
  service_reply u = call("nothing", "");
  ASSERT_NE(u.request_id, 0u);
  c->poll_reply(u);
  EXPECT_EQ(u.state, reply_no_answer);
  e.from_reply(u);
  EXPECT_EQ(e.error_text, "Service doesn't exists on server");
  // A request that gets no request id.
  server_error none;
  none.set_internal(*c, "", standard_error_text(nullptr, "err_no_reply"));
  EXPECT_EQ(none.service, "");
  EXPECT_EQ(none.internal_error, 2);
  EXPECT_EQ(none.error_text, "No response from server");
  EXPECT_EQ(none.connection, "app2");
  service_reply gone;
  gone.connection = c;
  gone.request_id = 12345;
  c->poll_reply(gone);
  EXPECT_EQ(gone.state, reply_unknown);
  e.from_reply(gone);
  EXPECT_EQ(e.error_text, "Server doesn't recognize your request");
}

TEST_F(RequestTest, LargeRequestBoundary) {
  start();
  for (size_t n : {size_t(409600), size_t(409601), size_t(409600 * 2 + 5)}) {
    std::string params(n, '\0');
    for (size_t i = 0; i < n; ++i) params[i] = static_cast<char>(i * 31 + (i >> 9));
    int chunks_before = g.stat("large_chunk");
    service_reply r = call("echo", params, 10);
    ASSERT_NE(r.request_id, 0u) << n;
    c->poll_reply(r);
    ASSERT_EQ(r.state, reply_complete);
    bin_store out(0);
    ASSERT_EQ(read_into_store(r, out), 0);
    EXPECT_EQ(out.size(), n);
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(out.data()), out.size()) == params) << n;
    int chunks = g.stat("large_chunk") - chunks_before;
    EXPECT_EQ(chunks, n <= 409600 ? 0 : static_cast<int>((n + 409599) / 409600)) << n;
  }
  EXPECT_EQ(g.stat("large_begin"), 2);
  EXPECT_EQ(g.stat("large_end"), 2);
}

TEST_F(RequestTest, LargeRequestFallsBackToAPlainExecute) {
  start({"--no-large"});
  std::string params(409601, 'x');
  service_reply r = call("echo", params, 10);
  ASSERT_NE(r.request_id, 0u);
  c->poll_reply(r);
  ASSERT_EQ(r.state, reply_complete);
  EXPECT_EQ(r.payload_length, 5u + 409601);
  EXPECT_EQ(g.stat("nor"), 1);
  EXPECT_EQ(g.stat("execute"), 1);
}

TEST_F(RequestTest, CompressedKindsAreExpandedByTheServer) {
  start();
  std::string plain(5000, 'k');
  std::vector<uint8_t> z;
  zlib_deflate_buffer(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), z);
  uint32_t n = static_cast<uint32_t>(z.size() - 4);
  std::memcpy(z.data(), &n, 4);
  service_reply r = call("echo", std::string(reinterpret_cast<const char*>(z.data()), z.size()), 9);
  c->poll_reply(r);
  ASSERT_EQ(r.state, reply_complete);
  EXPECT_EQ(r.data().substr(5), plain);
}

TEST_F(RequestTest, PollRecoversFromNat) {
  start();
  platform::manual_clock clock;
  platform::scoped_clock use(clock);
  service_reply r = call("slow", "");
  ASSERT_NE(r.request_id, 0u);
  const int polls = g.stat("poll");
  const uint32_t old_id = s.session_id;
  platform::net::http_channel hook;
  platform::net::answer_buffer a;
  ASSERT_EQ(hook.set_target("127.0.0.1", g.port, "velmo-test/nat?count=2", false), 0);
  ASSERT_EQ(hook.send_request(nullptr, 0, a), 0);
  c->poll_reply(r);
  EXPECT_EQ(r.state, reply_pending);
  EXPECT_EQ(g.stat("poll") - polls, 3);  // nat, nat, then the answer
  EXPECT_TRUE(clock.sleeps().empty());
  EXPECT_NE(s.session_id, old_id);

  // Answers that stay "nat" use up the budget of 15 attempts.
  ASSERT_EQ(hook.set_target("127.0.0.1", g.port, "velmo-test/nat?count=40", false), 0);
  ASSERT_EQ(hook.send_request(nullptr, 0, a), 0);
  const int before = g.stat("poll");
  c->poll_reply(r);
  EXPECT_EQ(r.state, reply_no_answer);
  EXPECT_EQ(g.stat("poll") - before, 15);
  EXPECT_TRUE(clock.sleeps().empty());
}

TEST(PollRecovery, WaitsBeforeTheNextAttemptAfterAFailedSend) {
  testing::gisserver_process g;
  ASSERT_EQ(g.command({"service", "*", "one", "1", "--columns", "v:2", "--sql", "SELECT 1"}), 0);
  ASSERT_TRUE(g.start({}, true));
  server_session s;
  s.http_mode = false;
  s.address = "127.0.0.1";
  s.port = g.socket_port;
  // Its record resumes the session: a reply is polled only by its own session.
  s.set_buffer_path(g.folder());
  ASSERT_EQ(s.open(), 1);
  ASSERT_EQ(s.load_settings("app0", ""), 2);
  server_connection* c = s.find_application("app0");
  service_reply r;
  r.connection = c;
  r.service = c->share_service("one");
  r.request_id = c->execute_request("", 1, r.service.get());
  ASSERT_NE(r.request_id, 0u);
  // Lose the socket: a failed connect elsewhere leaves the session without one.
  int32_t dead;
  {
    platform::net::tcp_listener l;
    ASSERT_TRUE(l.listen("127.0.0.1", 0));
    dead = l.port();
  }
  s.port = dead;
  EXPECT_NE(s.connect_socket(), 0);
  s.port = g.socket_port;
  platform::manual_clock clock;
  platform::scoped_clock use(clock);
  c->poll_reply(r);
  EXPECT_EQ(r.state, reply_complete);
  EXPECT_EQ(clock.sleeps(), std::vector<int64_t>{1000});
  // Without a server the reopen fails and the poll stops at once.
  g.stop();
  service_reply lost;
  lost.connection = c;
  lost.request_id = 7;
  s.port = dead;
  s.connect_socket();
  c->poll_reply(lost);
  EXPECT_EQ(lost.state, reply_no_answer);
  EXPECT_EQ(clock.sleeps().size(), 1u);
}

TEST_F(RequestTest, ForgottenSessionExecuteIsResentWithTheNewSession) {
  start();
  EXPECT_EQ(g.forget(), 1);
  const uint32_t old_id = s.session_id;
  service_reply r = call("slow", "");
  ASSERT_NE(r.request_id, 0u);
  EXPECT_NE(s.session_id, old_id);
  EXPECT_EQ(g.stat("nat"), 1);
  EXPECT_EQ(g.stat("catalogue0"), 2);  // login and reload
  EXPECT_EQ(g.stat("execute"), 1);  // the first frame got "nat", the rebuilt one ran
  EXPECT_EQ(g.stat("challenge"), 1);
  EXPECT_EQ(g.stat("open_restored"), 1);
  // The new session keeps the login that the forgotten one had.
  for (int i = 0; i < 4; ++i) c->poll_reply(r);
  EXPECT_EQ(r.state, reply_complete);
}

// What the exchanges tell the program: whether the server answered, and
// whether it still keeps the session the logins were made on.
TEST_F(RequestTest, ExchangesTellAServerThatStoppedOrForgotTheSession) {
  start();
  EXPECT_FALSE(s.no_answer);
  EXPECT_FALSE(s.logins_lost);
  ASSERT_NE(call("slow", "").request_id, 0u);
  EXPECT_FALSE(s.logins_lost) << "nothing was reopened";
  // Reopened with its record, a live session is resumed: nothing is lost.
  ASSERT_EQ(s.open(), open_opened);
  EXPECT_FALSE(s.logins_lost);
  // Forgotten: the request is resent on a new session, which the program
  // learns is not the one it logged in on.
  ASSERT_EQ(g.forget(), 1);
  ASSERT_NE(call("slow", "").request_id, 0u);
  EXPECT_EQ(g.stat("open_restored"), 1);
  EXPECT_TRUE(s.logins_lost);
  EXPECT_FALSE(s.no_answer);
  s.drop_connections();
  EXPECT_FALSE(s.logins_lost);
  EXPECT_EQ(s.find_application("app2"), nullptr);
  ASSERT_EQ(s.load_settings("app2", "USER=rossi;PASS=secret"), login_ok);
  c = s.find_application("app2");
  ASSERT_NE(c, nullptr);
  // Stopped: no answer. Started again, it knows the session no more.
  const int32_t port = g.port;
  g.stop();
  EXPECT_EQ(call("slow", "").request_id, 0u);
  EXPECT_TRUE(s.no_answer);
  EXPECT_FALSE(s.logins_lost) << "nobody said so";
  ASSERT_TRUE(g.start({"--listen", "127.0.0.1:" + std::to_string(port)}));
  ASSERT_EQ(s.open(), open_opened);
  EXPECT_FALSE(s.no_answer);
  EXPECT_TRUE(s.logins_lost);
  EXPECT_EQ(g.stat("open_fresh"), 1);
}

// A deadline bounds every HTTP exchange: a server that takes the request
// and never answers fails it by then, whatever the idle time-out; past the
// deadline nothing is sent.
TEST_F(RequestTest, ADeadlineEndsEveryExchangeByItsTime) {
  start();
  ASSERT_EQ(s.http.idle_timeout_s, 60);
  platform::net::tcp_listener frozen;  // takes connections, never reads
  ASSERT_TRUE(frozen.listen("127.0.0.1", 0));
  const int32_t port = s.port;
  s.port = frozen.port();
  s.http.set_target(s.address, s.port, s.resource, true);
  {
    session_deadline limit(s, platform::now_ms() + 1500);
    const int64_t at = platform::now_ms();
    EXPECT_FALSE(s.send_frame(c->spec(req_login_challenge)));
    const int64_t took = platform::now_ms() - at;
    EXPECT_GE(took, 700) << "each try had half the time left";
    EXPECT_LT(took, 5000);
    EXPECT_TRUE(s.no_answer);
  }
  EXPECT_EQ(s.deadline_ms, 0) << "the scope restored the one before";
  s.port = port;
  s.http.set_target(s.address, s.port, s.resource, true);
  const int posts = g.stat("post");
  {
    session_deadline limit(s, platform::now_ms() - 1);
    EXPECT_FALSE(s.send_frame(c->spec(req_login_challenge)));
    EXPECT_TRUE(s.no_answer);
  }
  EXPECT_EQ(g.stat("post"), posts) << "past the deadline nothing went out";
  EXPECT_TRUE(s.send_frame(c->spec(req_login_challenge)));
  EXPECT_FALSE(s.no_answer);
}

TEST_F(RequestTest, CacheFilesAnswerOnlyTheirOwnParameters) {
  start();
  std::shared_ptr<service_descriptor> svc = c->share_service("cached");
  ASSERT_TRUE(svc);
  // Two parameter blocks with the same ELF hash (0x01 0x00 and 0x00 0x10).
  const std::string p1("\x01\x00", 2), p2("\x00\x10", 2);
  uint32_t id1, id2;
  std::string key1, key2;
  EXPECT_FALSE(find_cache_file(*svc, p1, id1, key1));
  service_reply r = call("cached", p1);
  r.cache_id = id1;
  r.cache_key = key1;
  c->poll_reply(r);
  ASSERT_EQ(r.state, reply_complete);
  EXPECT_TRUE(r.cached);
  EXPECT_TRUE(platform::path_exists(g.folder() + "cache/app2" + std::to_string(id1) + ".buf"));

  const int executes = g.stat("execute");
  EXPECT_TRUE(find_cache_file(*svc, p1, id1, key1));
  service_reply again;
  again.service = svc;
  again.cache_id = id1;
  again.cache_key = key1;
  ASSERT_TRUE(load_cache_file(again));
  EXPECT_EQ(again.data(), r.data());
  EXPECT_EQ(g.stat("execute"), executes);  // no request

  EXPECT_FALSE(find_cache_file(*svc, p2, id2, key2));
  EXPECT_EQ(id2, id1);
  // Parameters whose ELF hash is 0 use the file of id 1.
  EXPECT_FALSE(find_cache_file(*svc, "", id2, key2));
  EXPECT_EQ(id2, 1u);
  service_reply other;
  other.service = svc;
  other.cache_id = id2;
  other.cache_key = key2;
  EXPECT_FALSE(load_cache_file(other));

  // Another cached service called with the same parameters has the same
  // file name but is not answered with the first service's reply.
  std::shared_ptr<service_descriptor> svc2 = c->share_service("cached2");
  ASSERT_TRUE(svc2);
  EXPECT_FALSE(find_cache_file(*svc2, p1, id2, key2));
  EXPECT_EQ(id2, id1);
  service_reply second;
  second.service = svc2;
  second.cache_id = id2;
  second.cache_key = key2;
  EXPECT_FALSE(load_cache_file(second));

  // A service without the cache flag is never cached; nor is anything
  // without a buffer folder.
  uint32_t id;
  std::string key;
  EXPECT_FALSE(find_cache_file(*c->share_service("echo"), p1, id, key));
  EXPECT_EQ(id, 0u);
  c->set_buffer_path("");
  EXPECT_FALSE(find_cache_file(*svc, p1, id, key));
  EXPECT_EQ(id, 0u);
}

}  // namespace
}  // namespace velmo
