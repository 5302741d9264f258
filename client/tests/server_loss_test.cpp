// File/Login when the server goes away: a server that stops, comes back,
// forgets the session or freezes. The road tells it in one box and never
// waits longer than the configured limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/login_road_fixture.h"
#include "client/dialogs/service_table.h"
#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "mapctl/map_layer.h"
#include "platform/base/clock.h"
#include "server/server_session.h"
#include "testsupport/frozen_peer.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

using testing::cancel;
using testing::login_as;
using testing::pick;
using ServerLoss = testing::login_road_test;
namespace ui = platform::ui;

std::u16string unreachable_text(int32_t port) {
  return u"Il server 127.0.0.1 non risponde sulla porta " +
         platform::cp1252_to_utf16(std::to_string(port)) + u".";
}

// A server that lost the session gets a fresh login at the next File/Login:
// the login dialog again, then the whole road, on the same map sessions.
TEST_F(ServerLoss, AServerThatLostTheSessionGetsAFreshLogin) {
  struct Case {
    const char* what;
    bool restarted;  // else the server only forgot its sessions
  } cases[] = {{"stopped and started again", true}, {"sessions forgotten", false}};
  for (const Case& c : cases) {
    start();
    CTolmviewV2Doc doc;
    script({login_as("demo", "demo"), pick(0), pick(0), cancel()});
    doc.Login();
    ASSERT_NE(doc.main_session, 0) << c.what;
    ASSERT_EQ(doc.work_list_id, 11) << c.what;
    const int32_t main = doc.main_session, raster = doc.raster_session;
    const int32_t client = doc.client_number;
    if (c.restarted) {
      g.stop();
      // Down: one box naming the server, no dialog, the login kept.
      script({});
      doc.Login();
      ASSERT_EQ(boxes.size(), 1u) << c.what;
      EXPECT_EQ(boxes[0].text, unreachable_text(g.port)) << c.what;
      EXPECT_EQ(doc.main_session, main) << c.what;
      restart();
    } else {
      ASSERT_GT(g.forget(), 0) << c.what;
    }
    boxes.clear();
    captions.clear();
    script({login_as("demo", "demo"), pick(1), pick(0), cancel()});
    doc.Login();
    EXPECT_TRUE(steps.empty()) << c.what;
    EXPECT_TRUE(boxes.empty()) << c.what;
    EXPECT_EQ(login_dialogs(), 1) << c.what << ": the login dialog again";
    EXPECT_EQ(doc.main_session, main) << c.what << ": the same map session";
    EXPECT_EQ(doc.raster_session, raster) << c.what;
    EXPECT_EQ(doc.client_number, client) << c.what << ": registered once";
    EXPECT_EQ(doc.campaign_year, 2026) << c.what;
    EXPECT_EQ(doc.work_list_id, 13) << c.what;
    EXPECT_EQ(g.stat("login tolmviewv2 ok"), c.restarted ? 1 : 2) << c.what;
    EXPECT_EQ(g.stat("login raster ok"), c.restarted ? 1 : 2) << c.what;
    // The plain File/Login after it asks no login again.
    captions.clear();
    script({pick(0), pick(0), cancel()});
    doc.Login();
    EXPECT_EQ(login_dialogs(), 0) << c.what;
    EXPECT_EQ(doc.work_list_id, 11) << c.what;
    g.stop();
  }
}

// A server that takes connections and never answers, at the login or
// partway through the road: the road returns within the reply-wait limit
// (much shorter here than the HTTP idle time-out) with one box. Without the
// limit, every exchange would wait the idle time-out twice.
TEST_F(ServerLoss, AFrozenServerEndsTheRoadWithinTheLimitsWithOneBox) {
  testing::scoped_env idle("VELMO_HTTP_IDLE_TIMEOUT", "60");
  testing::scoped_env limit("VELMO_REPLY_WAIT_LIMIT", "2");
  constexpr int64_t kBoundMs = 6000;  // the 2 s limit, the road's own work, a busy machine
  struct Case {
    const char* what;
    bool at_login;  // else it freezes once the year is chosen
  } cases[] = {{"at the login", true}, {"after the year", false}};
  for (const Case& c : cases) {
    start();
    testing::frozen_peer peer(c.at_login ? 0 : g.port);
    ASSERT_NE(peer.port(), 0);
    app.user_settings.set("port", std::to_string(peer.port()), kUserSection);
    CTolmviewV2Doc doc;
    ASSERT_EQ(doc.map.reply_wait_limit_ms, 2000);
    int64_t frozen_at = 0;
    std::vector<testing::step> answers{login_as("demo", "demo")};
    if (!c.at_login)
      answers.push_back([&](ui::Dialog& d) {
        peer.freeze();
        frozen_at = platform::now_ms();
        return pick(1)(d);
      });
    boxes.clear();
    script(answers);
    if (c.at_login) frozen_at = platform::now_ms();
    doc.Login();
    const int64_t waited = platform::now_ms() - frozen_at;
    EXPECT_LT(waited, kBoundMs) << c.what;
    EXPECT_TRUE(steps.empty()) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].text, unreachable_text(peer.port())) << c.what;
    EXPECT_GT(peer.taken(), 0) << c.what;
    if (!c.at_login) {
      EXPECT_EQ(doc.campaign_year, 2026) << c.what << ": the steps done stay";
      EXPECT_EQ(doc.work_list_id, 0) << c.what << ": no work-list dialog";
    }
    g.stop();
  }
}

// A command's call when the server went away (stopped, or frozen: it takes
// the connection and never answers): one Italian box naming the server and
// no rows of an earlier call in the layer the answer was to fill. A frozen
// server is given the request and one reopen per call, both within the
// reply-wait limit.
TEST_F(ServerLoss, ACallToAServerGoneSaysSoAndKeepsNoEarlierRows) {
  testing::scoped_env idle("VELMO_HTTP_IDLE_TIMEOUT", "60");
  testing::scoped_env limit("VELMO_REPLY_WAIT_LIMIT", "2");
  struct Case {
    const char* what;
    bool frozen;  // else stopped
  } cases[] = {{"stopped", false}, {"frozen", true}};
  for (const Case& c : cases) {
    start();
    testing::frozen_peer peer(g.port);
    ASSERT_NE(peer.port(), 0);
    if (c.frozen) app.user_settings.set("port", std::to_string(peer.port()), kUserSection);
    const int32_t given = c.frozen ? peer.port() : g.port;
    CTolmviewV2Doc doc;
    script({login_as("demo", "demo"), pick(0), pick(0), cancel()});
    doc.Login();
    ASSERT_NE(doc.main_session, 0) << c.what;
    // The server's clock: an answer no cache keeps.
    doc.map.add_layer("prova", geometry_kind::none);
    doc.map.create_recordset("prova", "adesso string");
    doc.map.bind_layer_recordset("prova", "prova");
    const bin_store none(0);
    ASSERT_EQ(entita_request(doc.map, doc.main_session, 1, "che_ore_sono", none, "prova", true),
              entita_reply::ok)
        << c.what;
    ASSERT_GT(doc.map.find_layer("prova")->count(), 0) << c.what;
    int tries_before = peer.taken();
    if (c.frozen) peer.freeze();
    else g.stop();
    boxes.clear();
    for (int call = 1; call <= 2; ++call) {
      EXPECT_NE(entita_request(doc.map, doc.main_session, 1, "che_ore_sono", none, "prova", true),
                entita_reply::ok)
          << c.what << " " << call;
      EXPECT_EQ(doc.map.find_layer("prova")->count(), 0) << c.what << ": no earlier rows";
      ASSERT_EQ(boxes.size(), size_t(call)) << c.what << ": one box a call";
      EXPECT_EQ(boxes.back().text, unreachable_text(given)) << c.what;
      // The request, then the session's one reopen, both within the limit.
      if (c.frozen) {
        EXPECT_LE(peer.taken() - tries_before, 2) << c.what << ": tries";
      }
      tries_before = peer.taken();
    }
    if (c.frozen) g.stop();
  }
}

}  // namespace
}  // namespace velmo
