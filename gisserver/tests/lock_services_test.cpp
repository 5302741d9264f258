// The area lock and work-list services against the real gisserver with the
// demo database: who may lock, what a lock meets, who may release it, the
// refused parameter blocks, many sessions racing for one area, and the
// work-list check. Parameter blocks and blobs are written byte by byte
// from the layouts; reply rows are read by the reply format of services.h.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/zlib_buffer.h"
#include "gisserver/database.h"
#include "gisserver/tests/demo_services.h"
#include "gisserver/tests/param_bytes.h"
#include "server/server_connection.h"
#include "server/server_error.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using testing::block;
using testing::params;
using testing::read_rows;
using testing::ring_blob;
using testing::rows_read;

// The closed rectangle as the client writes it.
std::string rect_blob(double x1, double y1, double x2, double y2) {
  return ring_blob({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}});
}
std::string lock_params(const std::string& user, double x1, double y1, double x2, double y2) {
  return params().t("TV2PART").t(user).raw(block(rect_blob(x1, y1, x2, y2))).b;
}

class LockServices : public testing::demo_services {
 protected:
  void SetUp() override {
    demo_services::SetUp();
    // A supervisor who may release other users' locks without editing.
    ASSERT_EQ(velmo::testing::gisserver_command({"user", g.db(), "capo", "5"}, "pw\n"), 0);
  }

  // The reply text of a lock request; "" when it failed.
  static std::string lock(velmo::server_connection* conn, const std::string& user, double x1,
                          double y1, double x2, double y2) {
    const rows_read rows =
        read_rows(call(conn, "rectangle_lock", lock_params(user, x1, y1, x2, y2), 3), "t");
    return rows.ok && rows.texts.size() == 1 ? rows.texts[0] : "";
  }
  // "" when released, else the error's text.
  static std::string release(velmo::server_connection* conn, int32_t id) {
    return outcome(call(conn, "cancella_editing_parcels", params().i(id).b, 2));
  }
  static int32_t granted_id(const std::string& reply) {
    const std::string head = "LOCKED_OK ID: ";
    return reply.rfind(head, 0) == 0 ? std::stoi(reply.substr(head.size())) : 0;
  }
};

// National-grid boxes: A, one overlapping it, one sharing A's east border,
// one apart.
constexpr double A[4] = {2479100, 4639700, 2479300, 4639900};

// The server started, demo and neri logged in, demo holding lock a_ over A.
class LockOverA : public LockServices {
 protected:
  void demo_holds_a() {
    start();
    demo_ = login("demo");
    neri_ = login("neri");
    ASSERT_TRUE(demo_ && neri_);
    a_ = granted_id(lock(demo_, "demo", A[0], A[1], A[2], A[3]));
    ASSERT_GT(a_, 0);
  }
  velmo::server_connection* demo_ = nullptr;
  velmo::server_connection* neri_ = nullptr;
  int32_t a_ = 0;
};

TEST_F(LockOverA, OnlyUnreleasedLocksOfOtherUsersMeetingTheBoxRefuse) {
  ASSERT_NO_FATAL_FAILURE(demo_holds_a());
  velmo::server_connection *const demo = demo_, *const neri = neri_;
  const int32_t a = a_;
  const std::regex refusal(R"(ALREADY_LOCKED demo \(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\) ID: )" +
                           std::to_string(a));
  struct Case {
    const char* what;
    velmo::server_connection* who;
    const char* user;
    double box[4];
    bool granted;
  } cases[] = {
      {"overlapping", neri, "neri", {2479250, 4639850, 2479400, 4640000}, false},
      {"sharing the border", neri, "neri", {A[2], A[1], A[2] + 50, A[3]}, false},
      {"inside", neri, "neri", {2479150, 4639750, 2479160, 4639760}, false},
      {"the holder again: his lock back", demo, "demo", {A[0], A[1], A[2], A[3]}, true},
      {"apart", neri, "neri", {2480100, 4639700, 2480300, 4639900}, true},
  };
  std::vector<int32_t> demo_locks{a};
  for (const Case& c : cases) {
    const std::string reply = lock(c.who, c.user, c.box[0], c.box[1], c.box[2], c.box[3]);
    if (c.granted && c.who == demo) {
      EXPECT_EQ(granted_id(reply), a) << c.what << ": " << reply;
    } else if (c.granted) {
      EXPECT_GT(granted_id(reply), a) << c.what << ": " << reply;
    } else {
      EXPECT_TRUE(std::regex_match(reply, refusal)) << c.what << ": " << reply;
    }
  }
  // The neri lock "apart" now refuses demo there; released, it lets demo in.
  const std::string held = lock(demo, "demo", 2480200, 4639800, 2480250, 4639850);
  ASSERT_EQ(held.rfind("ALREADY_LOCKED neri (", 0), 0u) << held;
  const int32_t apart = std::stoi(held.substr(held.rfind("ID: ") + 4));
  EXPECT_EQ(release(neri, apart), "");
  EXPECT_GT(granted_id(lock(demo, "demo", 2480200, 4639800, 2480250, 4639850)), 0);
  // Both of demo's locks over A released, A is free for neri.
  for (int32_t id : demo_locks) EXPECT_EQ(release(demo, id), "") << id;
  EXPECT_GT(granted_id(lock(neri, "neri", A[0], A[1], A[2], A[3])), 0);
}

TEST_F(LockOverA, TheHolderGetsHisLockBackGrownToWhatHeAsks) {
  ASSERT_NO_FATAL_FAILURE(demo_holds_a());
  velmo::server_connection *const demo = demo_, *const neri = neri_;
  const int32_t a = a_;
  // neri holds ground 100 m north of A.
  ASSERT_GT(granted_id(lock(neri, "neri", A[0], A[3] + 100, A[2], A[3] + 200)), 0);
  struct Case {
    const char* what;
    double box[4];
    std::string reply;  // "" for demo's own lock a
  } cases[] = {
      {"inside A", {A[0] + 50, A[1] + 50, A[0] + 60, A[1] + 60}, ""},
      {"reaching 50 m east of A", {A[0] + 100, A[1] + 100, A[2] + 50, A[3] - 10}, ""},
      {"reaching into neri's", {A[0], A[1], A[2], A[3] + 150}, "ALREADY_LOCKED neri ("},
      {"apart from A", {A[2] + 500, A[1], A[2] + 600, A[3]}, "LOCKED_OK ID: "},
  };
  for (const Case& c : cases) {
    const std::string reply = lock(demo, "demo", c.box[0], c.box[1], c.box[2], c.box[3]);
    if (c.reply.empty()) EXPECT_EQ(granted_id(reply), a) << c.what << ": " << reply;
    else EXPECT_EQ(reply.rfind(c.reply, 0), 0u) << c.what << ": " << reply;
  }
  // Lock a covers A and the 50 m east of it, not neri's.
  EXPECT_EQ(lock(neri, "neri", A[2] + 40, A[1] + 10, A[2] + 45, A[1] + 20)
                .rfind("ALREADY_LOCKED demo (", 0),
            0u);
  EXPECT_GT(granted_id(lock(neri, "neri", A[2] + 60, A[1] + 10, A[2] + 70, A[1] + 20)), 0);
  EXPECT_EQ(release(demo, a), "");
}

TEST_F(LockServices, ReleasedOnlyByTheHolderOrTheUnlockRight) {
  start();
  velmo::server_connection* demo = login("demo");
  velmo::server_connection* neri = login("neri");
  velmo::server_connection* capo = login("capo", "pw");
  velmo::server_connection* verdi = login("verdi");
  ASSERT_TRUE(demo && neri && capo && verdi);
  const int32_t mine = granted_id(lock(demo, "demo", A[0], A[1], A[2], A[3]));
  const int32_t theirs = granted_id(lock(neri, "neri", 2480100, 4639700, 2480300, 4639900));
  const int32_t third = granted_id(lock(neri, "neri", 2480500, 4639700, 2480600, 4639900));
  ASSERT_TRUE(mine > 0 && theirs > 0 && third > 0);
  struct Case {
    const char* what;
    velmo::server_connection* who;
    int32_t id;
    std::string result;
  } cases[] = {
      {"neri on demo's", neri, mine,
       "error 13: Lock " + std::to_string(mine) + " di un altro utente: demo"},
      {"verdi, who may not edit", verdi, theirs,
       "error 13: Lock " + std::to_string(theirs) + " di un altro utente: neri"},
      {"an unknown id", neri, 999999, "error 22: Lock sconosciuto: 999999"},
      {"demo, with the unlock right, on neri's", demo, theirs, ""},
      {"neri on its own, already released", neri, theirs, ""},
      {"capo, with the unlock right only, on neri's", capo, third, ""},
      {"the holder", demo, mine, ""},
      {"the holder once more", demo, mine, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(release(c.who, c.id), c.result) << c.what;
  // Every lock is released: each area is free for the other user.
  EXPECT_GT(granted_id(lock(neri, "neri", A[0], A[1], A[2], A[3])), 0);
  EXPECT_GT(granted_id(lock(demo, "demo", 2480100, 4639700, 2480600, 4639900)), 0);
}

TEST_F(LockServices, RefusesRequestsThatDoNotNameTheUserOrARectangle) {
  start();
  velmo::server_connection* demo = login("demo");
  velmo::server_connection* verdi = login("verdi");
  ASSERT_TRUE(demo && verdi);
  const double nan = std::nan("");
  const auto with = [](const std::string& type, const std::string& user, const std::string& tail) {
    return params().t(type).t(user).raw(tail).b;
  };
  const std::string square = block(rect_blob(A[0], A[1], A[2], A[3]));
  struct Case {
    const char* what;
    velmo::server_connection* who;
    std::string bytes;
    std::string error;  // start of the error text
  } cases[] = {
      {"another user's name", demo, with("TV2PART", "neri", square),
       "Utente della richiesta diverso da quello collegato: neri"},
      {"a user who may not edit", verdi, with("TV2PART", "verdi", square), "Diritti insufficienti"},
      {"no lock type", demo, with("", "demo", square), "Parametri non validi: tipo di lock vuoto"},
      {"a point", demo, with("TV2PART", "demo", block(params().u8(1).f64(A[0]).f64(A[1]).b)),
       "Parametri non validi: il rettangolo"},
      {"two contours", demo,
       with("TV2PART", "demo",
            block(ring_blob({{A[0], A[1]}, {A[0], A[3]}, {A[2], A[3]}, {A[2], A[1]}, {A[0], A[1]}},
                            2))),
       "Parametri non validi: il rettangolo"},
      {"four points", demo,
       with("TV2PART", "demo",
            block(ring_blob({{A[0], A[1]}, {A[0], A[3]}, {A[2], A[3]}, {A[2], A[1]}}))),
       "Parametri non validi: il rettangolo"},
      {"not closed", demo,
       with("TV2PART", "demo",
            block(
                ring_blob({{A[0], A[1]}, {A[0], A[3]}, {A[2], A[3]}, {A[2], A[1]}, {A[0], A[3]}}))),
       "Parametri non validi: il rettangolo"},
      {"not a number", demo,
       with(
           "TV2PART", "demo",
           block(ring_blob({{A[0], A[1]}, {A[0], nan}, {A[2], A[3]}, {A[2], A[1]}, {A[0], A[1]}}))),
       "Parametri non validi: il rettangolo"},
      {"a cut blob", demo, with("TV2PART", "demo", params().u8(1).le(200, 4).raw("\x04").b),
       "Parametri non validi: blocco troncato"},
      {"a null blob", demo, with("TV2PART", "demo", params().null().b),
       "Parametri non validi: blocco nullo"},
  };
  for (const Case& c : cases) {
    velmo::service_reply r = call(c.who, "rectangle_lock", c.bytes, 3);
    velmo::server_error e;
    e.from_reply(r);
    EXPECT_EQ(r.state, velmo::reply_failed) << c.what;
    EXPECT_EQ(e.error_text.rfind(c.error, 0), 0u) << c.what << ": " << e.error_text;
  }
  // None of them took a lock: the area is free for another user.
  velmo::server_connection* neri = login("neri");
  EXPECT_GT(granted_id(lock(neri, "neri", A[0], A[1], A[2], A[3])), 0);
}

// Sessions of both users ask for one area at the same moment, round after
// round: the locks granted all belong to one of them, and every refusal
// names that user and one of those locks.
TEST_F(LockServices, SessionsRacingForOneAreaLeaveOneHolder) {
  start();
  constexpr int kPerUser = 4, kRounds = 6;
  std::vector<std::pair<std::string, velmo::server_connection*>> clients;
  for (int i = 0; i < kPerUser; ++i)
    for (const char* user : {"demo", "neri"}) clients.push_back({user, login(user)});
  for (auto& c : clients) ASSERT_NE(c.second, nullptr);
  for (int round = 0; round < kRounds; ++round) {
    const double x = 2479000 + round * 300;
    std::vector<std::string> replies(clients.size());
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < clients.size(); ++i)
      threads.emplace_back([&, i] {
        ++ready;
        while (ready < int(clients.size())) std::this_thread::yield();
        replies[i] = lock(clients[i].second, clients[i].first, x, 4639700, x + 200, 4639900);
      });
    for (auto& t : threads) t.join();
    std::set<std::string> winners;
    std::set<int32_t> ids;
    for (size_t i = 0; i < clients.size(); ++i)
      if (const int32_t id = granted_id(replies[i])) {
        winners.insert(clients[i].first);
        ids.insert(id);
      }
    ASSERT_EQ(winners.size(), 1u) << "round " << round;
    const std::string winner = *winners.begin();
    for (size_t i = 0; i < clients.size(); ++i) {
      if (granted_id(replies[i])) continue;
      EXPECT_NE(clients[i].first, winner) << "round " << round << ": " << replies[i];
      EXPECT_EQ(replies[i].rfind("ALREADY_LOCKED " + winner + " (", 0), 0u) << replies[i];
      const int32_t named = std::stoi(replies[i].substr(replies[i].rfind("ID: ") + 4));
      EXPECT_EQ(ids.count(named), 1u) << "round " << round << ": " << replies[i];
    }
  }
}

TEST_F(LockServices, WorkListCheckAnswersTheListedParcelsInItemOrder) {
  {
    // moti_rich of the demo's list 13 set here, so the test reads its own.
    gis_database db;
    ASSERT_TRUE(db.open(g.db(), false));
    ASSERT_TRUE(
        db.exec("UPDATE lavorazione_particelle SET moti_rich = 0; "
                "UPDATE lavorazione_particelle SET moti_rich = 2 WHERE id_lav = 13 AND "
                "id_particella = 1005; UPDATE lavorazione_particelle SET moti_rich = 1 "
                "WHERE id_lav = 13 AND id_particella = 1009"))
        << db.error();
  }
  start();
  velmo::server_connection* demo = login("demo");
  ASSERT_NE(demo, nullptr);
  // Every fourth parcel (1001, 1005, 1009...) is in the lists: 1002 is in
  // none, 1001 not in list 99.
  const std::string items = params()
                                .item()
                                .i(1009)
                                .i(13)
                                .item()
                                .i(1002)
                                .i(13)
                                .item()
                                .i(1005)
                                .i(13)
                                .item()
                                .i(1001)
                                .i(99)
                                .end()
                                .b;
  std::vector<uint8_t> packed;
  velmo::zlib_deflate_buffer(reinterpret_cast<const uint8_t*>(items.data()), items.size(), packed);
  const std::string compressed =
      params()
          .le(packed.size() - 4, 4)
          .raw(
              std::string_view(reinterpret_cast<const char*>(packed.data()) + 4, packed.size() - 4))
          .b;
  struct Case {
    const char* what;
    int32_t kind;
    std::string bytes;
    std::vector<std::pair<int32_t, int32_t>> rows;
  } cases[] = {
      {"plain", 13, items, {{1009, 1}, {1005, 2}}},
      {"compressed", 14, compressed, {{1009, 1}, {1005, 2}}},
      {"no parcels", 13, params().end().b, {}},
  };
  for (const Case& c : cases) {
    const rows_read got = read_rows(call(demo, "particella_in_elenco_moti", c.bytes, c.kind), "ii");
    EXPECT_TRUE(got.ok) << c.what;
    EXPECT_EQ(got.pairs, c.rows) << c.what;
  }
}

}  // namespace
}  // namespace gisserver
