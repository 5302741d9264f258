// Hostile clients on loopback, each bounded in count and time: the server's
// memory and threads (read from its /proc/self/status through the test
// hook) stay bounded, and a well-behaved client is answered throughout.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "core/hashes.h"
#include "core/text_utils.h"
#include "core/zlib_buffer.h"
#include "gisserver/protocol.h"
#include "gisserver/services.h"
#include "gisserver/tests/demo_services.h"
#include "platform/net/tcp_socket.h"
#include "server/request_frame.h"
#include "testsupport/bytes.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using velmo::testing::gisserver_process;
using clock_type = std::chrono::steady_clock;

std::string frame_of(uint16_t code, std::string payload = "") {
  velmo::frame_spec spec;
  spec.code = code;
  spec.payload = std::move(payload);
  return velmo::build_frame(spec, 0, 0);
}

bool send_text(platform::net::tcp_socket& s, std::string_view bytes) {
  return s.send_all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 5000);
}

// One answer of a frame over HTTP; "" when none came.
std::string over_http(const gisserver_process& g, const std::string& frame) {
  platform::net::http_channel ch;
  platform::net::answer_buffer a;
  if (ch.set_target("127.0.0.1", g.port, "gis", true) != 0 ||
      ch.send_request(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), a) != 0)
    return {};
  return std::string(reinterpret_cast<const char*>(a.data.get()), a.length);
}

bool http_hello(const gisserver_process& g) { return over_http(g, frame_of(9)).rfind("ver", 0) == 0; }

bool socket_hello(const gisserver_process& g) {
  platform::net::tcp_socket s;
  uint8_t answer[7];
  return s.connect("127.0.0.1", g.socket_port) == 0 && send_text(s, frame_of(9)) &&
         s.recv_exact(answer, sizeof answer, 5000) == sizeof answer && answer[0] == 'v';
}

// True once the server has closed the connection (without waiting); what
// it sent before is read and dropped.
bool closed_by_server(platform::net::tcp_socket& s) {
  uint8_t b[4096];
  long n = 1;
  while (n > 0 && s.wait_readable(0) == platform::net::wait_ready) n = s.recv_some(b, sizeof b);
  return n <= 0;
}

// Waits up to `limit` for `done`, checking every 50 ms.
template <class F>
bool eventually(F done, std::chrono::milliseconds limit) {
  const auto end = clock_type::now() + limit;
  while (!done()) {
    if (clock_type::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(HostileClients, AnnouncedFramesTakeOnlyWhatArrived) {
  gisserver_process g;
  ASSERT_TRUE(g.start({}, true));
  const auto before = g.process_usage();
  ASSERT_GT(before.at("rss_kb"), 0);
  // Twenty bytes each: the head of a frame whose length field announces
  // just under 64 MiB, and nothing of it.
  std::string head = frame_of(3, std::string(70000, 'x')).substr(0, 20);
  ASSERT_EQ(head[15], 3);  // a u32 length field
  const uint32_t announced = (64u << 20) - 64;
  std::memcpy(head.data() + 16, &announced, 4);
  constexpr int kPeers = 8;
  std::vector<platform::net::tcp_socket> peers(kPeers);
  for (auto& p : peers) {
    ASSERT_EQ(p.connect("127.0.0.1", g.socket_port), 0);
    ASSERT_TRUE(send_text(p, head));
  }
  // Each peer's thread has read its head once it waits for the rest.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(socket_hello(g));
  ASSERT_TRUE(http_hello(g));
  const auto during = g.process_usage();
  EXPECT_LT(during.at("rss_kb") - before.at("rss_kb"), 32 << 10);  // 8 x 64 MiB announced
  EXPECT_LE(during.at("threads") - before.at("threads"), kPeers + 1);
  for (auto& p : peers) EXPECT_FALSE(closed_by_server(p));  // a slow sender is no stall yet
  peers.clear();
  EXPECT_TRUE(socket_hello(g));
}

TEST(HostileClients, IdleAndSurplusConnectionsAreClosed) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--idle-timeout", "5", "--max-connections", "8"}, true));
  const int threads_before = g.process_usage().at("threads");
  constexpr int kPeers = 20, kCap = 8;
  std::vector<platform::net::tcp_socket> peers(kPeers);
  for (auto& p : peers) ASSERT_EQ(p.connect("127.0.0.1", g.socket_port), 0);
  std::vector<bool> closed(kPeers, false);
  auto closed_count = [&] {
    int n = 0;
    for (int i = 0; i < kPeers; ++i) {
      if (!closed[i]) closed[i] = closed_by_server(peers[i]);
      n += closed[i];
    }
    return n;
  };
  // Those beyond the cap are refused at once; the rest wait for the idle limit.
  EXPECT_TRUE(eventually([&] { return closed_count() >= kPeers - kCap; },
                         std::chrono::milliseconds(4000)));
  EXPECT_EQ(closed_count(), kPeers - kCap);
  EXPECT_LE(g.process_usage().at("threads") - threads_before, kCap);
  EXPECT_TRUE(http_hello(g));
  // Idle past the limit, the others go too, and their threads with them.
  EXPECT_TRUE(eventually([&] { return closed_count() == kPeers; }, std::chrono::seconds(20)));
  EXPECT_TRUE(eventually([&] { return g.process_usage().at("threads") <= threads_before; },
                         std::chrono::seconds(5)));
  EXPECT_TRUE(socket_hello(g));
}

TEST(HostileClients, DribbledHttpRequestsDoNotStarveOthers) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--read-timeout", "2"}));
  const int threads_before = g.process_usage().at("threads");
  // A client that stops in the middle of its headers is dropped after the
  // read limit.
  platform::net::tcp_socket stalled;
  ASSERT_EQ(stalled.connect("127.0.0.1", g.port), 0);
  ASSERT_TRUE(send_text(stalled, "POST /gis HTTP/1.1\r\nHost: x\r\n"));
  // Sixteen that send their headers a byte at a time, never ending them.
  constexpr int kSlow = 16;
  std::atomic<bool> enough{false};
  std::atomic<bool> dribbled_to_the_end{false};
  std::thread dribbler([&] {
    std::vector<platform::net::tcp_socket> slow(kSlow);
    for (auto& s : slow)
      if (s.connect("127.0.0.1", g.port) != 0 || !send_text(s, "POST /gis HTTP/1.1\r\n")) return;
    const std::string line = "X-Slow: abcdefgh\r\n";
    const auto end = clock_type::now() + std::chrono::seconds(20);
    for (size_t i = 0; !enough && clock_type::now() < end; ++i) {
      for (auto& s : slow)
        if (!send_text(s, line.substr(i % line.size(), 1))) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    dribbled_to_the_end = !enough;
  });
  // Answered while the slow ones hold their connections.
  int answered = 0;
  for (int i = 0; i < 5; ++i) answered += http_hello(g);
  const int threads_during = g.process_usage().at("threads");
  const bool still_dribbling = !dribbled_to_the_end;
  enough = true;
  dribbler.join();
  EXPECT_EQ(answered, 5);
  EXPECT_TRUE(still_dribbling);
  EXPECT_FALSE(dribbled_to_the_end);
  EXPECT_LE(threads_during, threads_before);  // a fixed pool
  // (It may get an error answer first.)
  EXPECT_TRUE(eventually([&] { return closed_by_server(stalled); }, std::chrono::seconds(15)));
  EXPECT_TRUE(http_hello(g));
}

TEST(HostileClients, ManyOpensExpire) {
  gisserver_process g;
  ASSERT_TRUE(g.start({"--session-expiry", "2"}));
  const auto before = g.process_usage();
  const std::string open = frame_of(1, std::string("\x03\x00" "abc" "\x00\x00\x00\x00", 9));
  constexpr int kOpens = 300;
  int opened = 0;
  for (int i = 0; i < kOpens; ++i) opened += over_http(g, open).rfind("tol", 0) == 0;
  EXPECT_EQ(opened, kOpens);
  EXPECT_EQ(g.stat("open_fresh"), kOpens);
  // Frames keep coming, none for those sessions: they go.
  EXPECT_TRUE(eventually(
      [&] { return http_hello(g) && g.stat("sessions") == 0; }, std::chrono::seconds(15)));
  EXPECT_EQ(g.stat("sessions_expired"), kOpens);
  const auto after = g.process_usage();
  EXPECT_LT(after.at("rss_kb") - before.at("rss_kb"), 32 << 10);
  EXPECT_LE(after.at("threads"), before.at("threads"));
}

// The attacks of a hostile client on the demo, each a case of one table
// against one server on loopback: each is refused, the server answers
// afterwards, the database stays whole and, where the attack was refused,
// unchanged; the demo's own users still work (positive controls).

using testing::params;

// "ok" when SQLite finds the file whole, and a digest of every table's rows.
struct db_state {
  std::string integrity;
  std::map<std::string, std::string> tables;
};

db_state read_state(const std::string& path) {
  db_state out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_busy_timeout(db, 5000);
  auto each = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
    out.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  });
  std::vector<std::string> names;
  each("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", [&](sqlite3_stmt* st) {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  });
  for (const std::string& name : names) {
    std::string rows;
    each("SELECT * FROM \"" + name + "\"", [&](sqlite3_stmt* st) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const void* p = sqlite3_column_blob(st, c);
        rows += std::to_string(sqlite3_column_type(st, c)) + ":";
        rows.append(static_cast<const char*>(p ? p : ""), size_t(sqlite3_column_bytes(st, c)));
        rows += "|";
      }
      rows += "\n";
    });
    // Rows in any order: the digest of the sorted lines.
    std::vector<std::string> lines = velmo::split(rows, "\n");
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& l : lines) sorted += l + "\n";
    out.tables[name] = velmo::md5_hex(sorted);
  }
  sqlite3_close(db);
  return out;
}

// The tables whose digest differs.
std::string changed(const db_state& a, const db_state& b) {
  std::string out;
  for (const auto& [name, digest] : b.tables) {
    auto it = a.tables.find(name);
    if (it == a.tables.end() || it->second != digest) out += name + " ";
  }
  return out;
}

class HostileAttacks : public testing::demo_services {
 protected:
  struct client {
    velmo::server_session* session = nullptr;
    velmo::server_connection* conn = nullptr;
  };
  client login_to(const std::string& app, const std::string& user) {
    auto s = std::make_unique<velmo::server_session>();
    s->address = "127.0.0.1";
    s->port = g.port;
    s->resource = "gis";
    if (s->open() != 1) return {};
    if (s->load_settings(app, "USER=" + user + ";PASS=demo") != 2) return {};
    client c{s.get(), s->find_application(app)};
    sessions.push_back(std::move(s));
    return c;
  }
  // The answer of frame bytes posted as they are.
  std::string post(const std::string& frame) { return over_http(g, frame); }
  // An execute frame of a service of the client's connection, timed now.
  static std::string execute_frame(const client& c, const std::string& service, int32_t kind,
                                   std::string payload) {
    const auto d = c.conn->share_service(service);
    return velmo::build_frame(c.conn->request_spec(3, kind, d.get(), std::move(payload)),
                              c.session->session_id, c.session->request_time());
  }
  static std::string poll_frame(const client& c, uint32_t id) {
    velmo::frame_spec poll;
    poll.code = 5;
    poll.payload = velmo::testing::le32(id);
    return velmo::build_frame(poll, c.session->session_id, c.session->request_time());
  }
  // Polls a request until it is done: status and the status block's code
  // (or the reply's size when complete).
  std::pair<int, uint32_t> outcome_of(const client& c, uint32_t id) {
    for (int i = 0; i < 100; ++i) {
      const std::string a = post(poll_frame(c, id));
      if (a.size() < 8 || a.substr(0, 3) != "tol") return {-1, 0};
      const int status = uint8_t(a[3]);
      if (status == 3) continue;
      if (status == 2 && a.size() >= 13) return {2, velmo::testing::le32_at(a, 9)};
      return {status, velmo::testing::le32_at(a, 4)};
    }
    return {3, 0};
  }
  static uint32_t id_of(const std::string& answer) {
    return answer.size() >= 7 && answer.substr(0, 3) == "tol" ? velmo::testing::le32_at(answer, 3)
                                                              : 0;
  }
  bool alive() { return post(frame_of(9)).rfind("ve", 0) == 0; }  // "ver" or "vex"
};

// Parameters of carica_dati (upload_services.h) for one parcel of `user`:
// the parcel worked (lists 1-3) and one soil polygon (4).
std::string upload_of(const std::string& user, int32_t address, int32_t parcel) {
  params p;
  for (int list = 0; list < 3; ++list)
    p.item()
        .date(2025, 6, 14, 23, 59, 59)
        .t(user)
        .i(parcel)
        .date(2025, 6, 15)
        .date(2025, 6, 15)
        .end();
  const std::string square = testing::ring_blob({{2479010, 4639610},
                                                 {2479030, 4639610},
                                                 {2479030, 4639630},
                                                 {2479010, 4639630},
                                                 {2479010, 4639610}});
  p.item().i(1).date(9999, 12, 31).i(2025).t(user).date(2025, 6, 15).d(400.0);
  p.u8(1).le(square.size(), 4).raw(square).i(301).i(address).i(parcel).s(0).end();
  for (int list = 5; list <= 15; ++list) p.end();
  return testing::compressed(p.b);
}

// A registry person's 26 texts (peoplebook_services.h), the tax code last
// for an update and third for an insert.
std::string person(const std::string& tax_code, bool update) {
  params p;
  for (int i = 1; i <= 26; ++i)
    p.t((update ? i == 26 : i == 3) ? tax_code : i == 1 ? std::string("INTRUSO") : std::string());
  return p.b;
}

TEST_F(HostileAttacks, EachAttackIsRefusedAndTheServerAndDatabaseStayWhole) {
  std::remove((g.db()).c_str());
  ASSERT_EQ(velmo::testing::gisserver_command({"demo", g.db()}), 0);
  ASSERT_EQ(
      velmo::testing::gisserver_command({"service", g.db(), "tolmviewv2", "eco", "1", "--handler",
                                         "echo", "--reply", "raw", "--parameters", "b:15"}),
      0);
  ASSERT_TRUE(g.start({"--http-threads", "8", "--read-timeout", "2", "--request-time", "3",
                       "--session-replies", "1", "--reply-memory", "64", "--unknown-session-limit",
                       "40", "--unknown-session-block", "60", "--user-sessions", "4"},
                      true));
  const client verdi = login_to("tolmviewv2", "verdi");
  const client verdi_pb = login_to("vonk_manager", "verdi");
  const client demo = login_to("tolmviewv2", "demo");
  const client demo_upload = login_to("tvlt", "demo");
  const client neri = login_to("tvlt", "neri");
  const client neri_map = login_to("tolmviewv2", "neri");
  for (const client& c : {verdi, verdi_pb, demo, demo_upload, neri, neri_map})
    ASSERT_NE(c.conn, nullptr);
  // An echo of n bytes: its reply holds them until fetched.
  auto eco = [&](const client& c, size_t n) {
    return id_of(
        post(execute_frame(c, "eco", 1, params().u8(1).le(n, 4).raw(std::string(n, 'e')).b)));
  };

  struct Case {
    const char* what;
    std::function<std::string()> attack;  // "" when refused as it should be
    bool changes_nothing = true;
  };
  const Case cases[] = {
      {"an inflation bomb: 1 GiB of zeros as a kind-4 get_particelle of a consult-only user",
       [&]() -> std::string {
         velmo::zlib_deflater z(9);
         std::string stream;
         const std::vector<uint8_t> zeros(1u << 20, 0);
         for (int i = 0; i < 1024; ++i) z.add(zeros.data(), zeros.size(), stream);
         z.finish(stream);
         const uint32_t n = uint32_t(stream.size());
         const uint32_t id =
             id_of(post(execute_frame(verdi, "get_particelle", 4,
                                      std::string(reinterpret_cast<const char*>(&n), 4) + stream)));
         if (id == 0) return "not taken";
         const auto [status, code] = outcome_of(verdi, id);
         return status == 2 && code == 27
                    ? ""
                    : "answered " + std::to_string(status) + "/" + std::to_string(code);
       }},
      {"more dribblers than threads, from another address",
       [&]() -> std::string {
         constexpr int kSlow = 12;  // the server has 8 threads
         std::vector<platform::net::tcp_socket> slow(kSlow);
         for (auto& s : slow)
           if (s.connect("127.0.0.1", g.port, "127.0.0.2") != 0 ||
               !send_text(s, "POST /gis HTTP/1.1\r\n"))
             return "no dribbler";
         std::atomic<bool> done{false};
         std::thread dribble([&] {
           for (int i = 0; !done && i < 100; ++i) {
             for (auto& s : slow) send_text(s, "X");
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
           }
         });
         int answered = 0;
         for (int i = 0; i < 5; ++i) answered += alive();
         // Within the request time (3 s) each is dropped, dribbling or not.
         const bool all_closed = eventually(
             [&] {
               for (auto& s : slow)
                 if (!closed_by_server(s)) return false;
               return true;
             },
             std::chrono::seconds(8));
         done = true;
         dribble.join();
         if (answered != 5) return "others answered " + std::to_string(answered) + " of 5";
         return all_closed ? "" : "a dribbler kept its thread";
       }},
      {"replies nobody fetches beyond the session's share",
       [&]() -> std::string {
         std::vector<uint32_t> held;
         // Three of 400,000 bytes pass the share of 1 MiB.
         for (int i = 0; i < 3; ++i) held.push_back(eco(verdi, 400000));
         if (!eventually([&] { return g.stat("replies_held") >= 1200000; },
                         std::chrono::seconds(10)))
           return "the replies were not packed";
         const uint32_t over = eco(verdi, 10);
         const auto [status, code] = outcome_of(verdi, over);
         if (status != 2 || code != kRepliesHeld) return "a request beyond the share was taken";
         // Fetched, they make room again.
         for (uint32_t id : held)
           if (outcome_of(verdi, id).first != 1) return "a held reply was lost";
         return outcome_of(verdi, eco(verdi, 10)).first == 1 ? "" : "no room after fetching";
       }},
      {"another session polls a reply",
       [&]() -> std::string {
         const uint32_t id = eco(demo, 100);
         std::this_thread::sleep_for(std::chrono::milliseconds(300));
         if (outcome_of(neri_map, id).first != 4) return "the foreign poll was answered";
         return outcome_of(demo, id).first == 1 ? "" : "the owner lost its reply";
       }},
      {"a replayed frame, and one a year old",
       [&]() -> std::string {
         const std::string frame = execute_frame(demo, "get_sequence", 1, params().t("CALI_SEQ").b);
         const std::string again = post(frame);  // taken: this one changes the sequence
         if (id_of(again) == 0) return "the first send was refused";
         outcome_of(demo, id_of(again));
         const db_state before = read_state(g.db());
         if (post(frame).substr(0, 3) != "nat") return "the replay was taken";
         velmo::frame_spec spec = demo.conn->request_spec(
             3, 1, demo.conn->share_service("get_sequence").get(), params().t("CALI_SEQ").b);
         if (post(velmo::build_frame(spec, demo.session->session_id,
                                     demo.session->request_time() - 365 * 86400))
                 .substr(0, 3) != "nat")
           return "the old frame was taken";
         std::this_thread::sleep_for(std::chrono::milliseconds(300));
         const std::string diff = changed(before, read_state(g.db()));
         return diff.empty() ? "" : "changed " + diff;
       },
       false},
      {"guessed session ids from one address",
       [&]() -> std::string {
         std::mt19937 rng(7);
         platform::net::tcp_socket s;
         if (s.connect("127.0.0.1", g.socket_port, "127.0.0.3") != 0) return "no socket";
         auto over_socket = [&](uint32_t session) {
           velmo::frame_spec spec = demo.conn->spec(21, params().t("demo").b.substr(1));
           const std::string f = velmo::build_frame(spec, session, demo.session->request_time());
           uint8_t tag[3] = {};
           if (!send_text(s, f) || s.recv_exact(tag, 3, 5000) != 3) return std::string();
           std::string t(reinterpret_cast<char*>(tag), 3);
           if (t == "tol") {
             uint8_t rest[64];
             s.wait_readable(200);
             s.recv_some(rest, sizeof rest);
           }
           return t;
         };
         for (int i = 0; i < 60; ++i)
           if (over_socket(rng() % 999999999 + 1) != "nat") return "a guess was taken";
         // Blocked now: even a live id from that address is refused...
         if (over_socket(demo.session->session_id) != "nat") return "the address was not throttled";
         // ... while other addresses go on.
         return outcome_of(demo, eco(demo, 10)).first == 1 ? "" : "the owner was refused";
       }},
      {"uploads of a parcel in none of the user's lists, and of one under another's lock",
       [&]() -> std::string {
         const uint32_t a =
             id_of(post(execute_frame(neri, "carica_dati", 4, upload_of("neri", 7003, 1002))));
         const auto foreign = outcome_of(neri, a);
         if (foreign.first != 2 || foreign.second != kNoRights) return "parcel 1002 taken";
         // A lock of demo's over a corner of parcel 1001 alone.
         const std::string rect = testing::ring_blob({{2479005, 4639605},
                                                      {2479005, 4639615},
                                                      {2479015, 4639615},
                                                      {2479015, 4639605},
                                                      {2479005, 4639605}});
         const testing::rows_read lock_rows = testing::read_rows(
             call(demo.conn, "rectangle_lock",
                  params().t("TV2PART").t("demo").raw(testing::block(rect)).b, 3),
             "t");
         const std::string locked = lock_rows.texts.empty() ? "" : lock_rows.texts[0];
         if (locked.rfind("LOCKED_OK", 0) != 0) return "no lock: " + locked;
         const db_state before = read_state(g.db());
         const uint32_t b =
             id_of(post(execute_frame(neri, "carica_dati", 4, upload_of("neri", 7003, 1001))));
         const auto under_lock = outcome_of(neri, b);
         if (under_lock.first != 2 || under_lock.second != kNoRights)
           return "the locked parcel was taken";
         const std::string diff = changed(before, read_state(g.db()));
         return diff.empty() ? "" : "changed " + diff;
       },
       false},
      {"registry writes of a consult-only user",
       [&]() -> std::string {
         const std::pair<const char*, std::string> writes[] = {
             {"update_soggetto", person("RSSMRA70A01H501U", true)},  // demo's person
             {"insert_soggetto", person("XXXXXX00X00X000X", false)},
             {"insert_via", params().t("H501").t("VIA").t("DEI FURBI").b},
             {"AssociaUtenteAnagrafica", params().t("verdi").t("S0001").b},
         };
         for (const auto& [service, bytes] : writes) {
           const auto [status, code] =
               outcome_of(verdi_pb, id_of(post(execute_frame(verdi_pb, service, 2, bytes))));
           if (status != 2 || code != kNoRights)
             return std::string(service) + " answered " + std::to_string(status) + "/" +
                    std::to_string(code);
         }
         return "";
       }},
      {"the login state of another user",
       [&]() -> std::string {
         const std::string a =
             post(velmo::build_frame(verdi.conn->spec(21, params().t("demo").b.substr(1)),
                                     verdi.session->session_id, verdi.session->request_time()));
         return a == std::string("tol\0", 4) ? "" : "told " + std::to_string(a.size()) + " bytes";
       }},
      {"more sessions of one user than his share",
       [&]() -> std::string {
         // verdi has two; four at most: the fifth makes his oldest idle one go.
         for (int i = 0; i < 3; ++i)
           if (login_to("tolmviewv2", "verdi").conn == nullptr) return "a login failed";
         if (g.stat("user_sessions_capped") != 1) return "not capped";
         return outcome(call(demo.conn, "get_particelle", "", 1));
       }},
  };
  db_state before = read_state(g.db());
  ASSERT_EQ(before.integrity, "ok");
  for (const Case& c : cases) {
    EXPECT_EQ(c.attack(), "") << c.what;
    EXPECT_TRUE(alive()) << c.what;
    const db_state after = read_state(g.db());
    EXPECT_EQ(after.integrity, "ok") << c.what;
    if (c.changes_nothing) {
      EXPECT_EQ(changed(before, after), "") << c.what;
    }
    before = after;
  }
  // Positive controls: the demo's own work goes on, the registry's holder of
  // the right changes a person, and an upload is applied once.
  EXPECT_EQ(outcome(call(demo.conn, "get_particelle", "", 1)), "");
  const client demo_pb = login_to("vonk_manager", "demo");
  ASSERT_NE(demo_pb.conn, nullptr);
  EXPECT_EQ(outcome_of(demo_pb, id_of(post(execute_frame(demo_pb, "update_soggetto", 2,
                                                         person("RSSMRA70A01H501U", true)))))
                .first,
            1);
  const std::string own = upload_of("neri", 7003, 1005);
  EXPECT_EQ(outcome_of(neri, id_of(post(execute_frame(neri, "carica_dati", 4, own)))).first, 1);
  const db_state once = read_state(g.db());
  EXPECT_NE(changed(before, once), "");
  EXPECT_EQ(outcome_of(neri, id_of(post(execute_frame(neri, "carica_dati", 4, own)))).first, 1)
      << "a repeat succeeds";
  EXPECT_EQ(changed(once, read_state(g.db())), "") << "and changes nothing";
}

}  // namespace
}  // namespace gisserver
