// The wine programs' session against the demo server: the login results
// and their texts, closing, and the catalogue-based calls that must send
// nothing or give nothing.
#include "winelists/common/wine_session.h"

#include <gtest/gtest.h>

#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "mapctl/map_layer.h"
#include <optional>

#include "testsupport/frozen_peer.h"
#include "testsupport/scoped_env.h"
#include "winelists/common/tests/wine_fixture.h"

namespace velmo {
namespace {

class WineSession : public testing::wine_fixture {
 protected:
  static void SetUpTestSuite() {
    wine_fixture::SetUpTestSuite();
    // One record of one column, and one of two records, for read_value.
    ASSERT_EQ(g->command({"service", "tolmviewv2", "un_valore", "1", "--columns", "valore:3:20",
                          "--sql", "SELECT ' VL '"}),
              0);
    ASSERT_EQ(g->command({"service", "tolmviewv2", "due_valori", "1", "--columns", "valore:3:20",
                          "--sql", "SELECT 'a' UNION ALL SELECT 'b'"}),
              0);
  }
  text_rows rows_;
  static bin_store year(int32_t y) {
    bin_store p = bin_store::init_with_markers();
    p.put_int(y);
    p.finish();
    return p;
  }
};

TEST(WineLoginText, EveryCodeItsText) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "Errore in fase di connessione al server remoto"},
      {1, "Nome utente/password errato"},
      {2, ""},
      {100, "Il server non riconosce il servizio richiesto"},
      {101, "Server troppo recente per il client corrente, e' necessario aggiornare il software"},
      {3, ""},
      {255, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(wine_login_text(uint8_t(c.code)), c.text) << c.code;
}

TEST_F(WineSession, ALoginItsRefusalsAndClosingTwice) {
  wine_session& s = the_wine_session();
  EXPECT_FALSE(login("demo", "sbagliata"));
  EXPECT_EQ(s.error_text, "Nome utente/password errato");
  EXPECT_EQ(s.server_id, -1) << "a refused login closes the session";
  ASSERT_TRUE(login("demo"));
  EXPECT_EQ(s.error_text, "");
  EXPECT_EQ(s.session_user(), "demo");
  const int closes = g->stat("close");
  s.close();
  s.close();
  EXPECT_EQ(g->stat("close"), closes + 1) << "the second close does nothing";
}

TEST_F(WineSession, ALoginWithoutAnOpenSessionSendsNothing) {
  wine_session& s = the_wine_session();
  s.create_map_control();
  login_params p;
  p[1] = "127.0.0.1";
  p[2] = std::to_string(g->port);
  p[5] = "tolmviewv2";
  p[6] = "demo";
  p[8] = "demo";
  s.configure(p);
  const int logins = g->stat("login tolmviewv2 ok");
  EXPECT_FALSE(s.login());
  EXPECT_EQ(s.error_text, "Impossibile aprire una connessione con il server");
  EXPECT_EQ(g->stat("login tolmviewv2 ok"), logins);
  EXPECT_TRUE(g->requests().empty());
}

TEST_F(WineSession, CatalogueCallsSendNothingForAnUnlistedServiceAndGiveNothingOfTheWrongShape) {
  ASSERT_TRUE(login("demo"));
  wine_session& s = the_wine_session();
  g->requests();
  EXPECT_EQ(s.run_service_layer("non_esiste", year(2025), program_caption()), nullptr);
  EXPECT_TRUE(g->requests().empty()) << "nothing sent for a service the catalogue lacks";

  text_rows rows{{"old"}};
  EXPECT_FALSE(s.read_rows(rows, "elenco_provincie", year(99), program_caption()));
  EXPECT_TRUE(rows.empty());
  const map_layer* none = s.engine()->find_layer("svc:gis:elenco_provincie");
  EXPECT_TRUE(!none || none->count() == 0);

  EXPECT_TRUE(s.read_rows(rows, "elenco_provincie", year(11), program_caption()));
  EXPECT_EQ(rows, (text_rows{{"51", "VALDOLIVA"}}));
  EXPECT_EQ(s.service_columns(" Elenco_Provincie "),
            (std::vector<std::string>{"COD_PROV", "DENO_PROV"}));

  struct Case {
    const char* service;
    std::string value;
  } cases[] = {
      {"un_valore", "VL"},
      {"due_valori", ""},        // two records
      {"elenco_provincie", ""},  // two columns
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.read_value(c.service, year(11), program_caption()), c.value) << c.service;
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
}

// The road of a server that goes away: stopped, restarted (it forgot the
// session) or frozen (it takes connections and never answers). The call
// that meets it fails with one box naming the server, the map control adds
// none, the rows asked for do not come; the next call logs in again
// through the program's login dialog, then runs. A frozen server is told
// within the reply-wait limit: after the freeze it gets at most one new
// connection (a try), each try bounded by the limit.
TEST_F(WineSession, AServerThatGoesAwayIsToldOnceAndTheNextCallLogsInAgain) {
  testing::scoped_env limit("VELMO_REPLY_WAIT_LIMIT", "2");
  testing::scoped_env idle("VELMO_HTTP_IDLE_TIMEOUT", "60");
  enum class loss { stopped, restarted, frozen };
  struct Case {
    const char* what;
    loss how;
    const char* box;  // PORT stands for the port the program was given
  } cases[] = {
      {"stopped", loss::stopped, "Il server 127.0.0.1 non risponde sulla porta PORT."},
      {"restarted", loss::restarted,
       "La sessione con il server 127.0.0.1 \xE8 terminata: alla prossima operazione si "
       "rif\xE0 il login."},
      {"frozen", loss::frozen, "Il server 127.0.0.1 non risponde sulla porta PORT."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::gisserver_process own;
    ASSERT_TRUE(testing::serve_demo(own));
    ASSERT_EQ(own.command({"service", "tolmviewv2", "un_valore", "1", "--columns", "valore:3:20",
                           "--sql", "SELECT ' VL '"}),
              0);
    std::optional<testing::frozen_peer> peer;
    if (c.how == loss::frozen) peer.emplace(own.port);
    const int32_t given = peer ? peer->port() : own.port;
    wine_session& s = the_wine_session();
    auto log_in_at = [&](int32_t port) {
      login_params p;
      p[1] = "127.0.0.1";
      p[2] = std::to_string(port);
      p[5] = "tolmviewv2";
      p[6] = "demo";
      p[8] = "demo";
      s.create_map_control();
      s.configure(p);
      return s.connect() && s.login();
    };
    ASSERT_TRUE(log_in_at(given));
    ASSERT_EQ(s.read_value("un_valore", year(11), program_caption()), "VL");
    int tries_before = 0;
    switch (c.how) {
      case loss::stopped:
        own.stop();
        break;
      case loss::restarted:
        own.stop();
        ASSERT_TRUE(own.start({"--listen", "127.0.0.1:" + std::to_string(given)}));
        break;
      case loss::frozen:
        tries_before = peer->taken();
        peer->freeze();
        break;
    }
    boxes.clear();
    EXPECT_EQ(s.read_value("un_valore", year(11), program_caption()), "");
    std::string want = c.box;
    if (const size_t at = want.find("PORT"); at != std::string::npos)
      want.replace(at, 4, std::to_string(given));
    EXPECT_EQ(box_texts(), std::vector<std::string>{want});
    EXPECT_TRUE(s.server_lost);
    if (peer) {
      EXPECT_LE(peer->taken() - tries_before, 1) << "tries after the freeze";
    }

    // Back: the next call shows the login dialog (here, its work), once.
    if (c.how == loss::stopped) {
      ASSERT_TRUE(own.start({"--listen", "127.0.0.1:" + std::to_string(given)}));
    }
    int relogins = 0;
    s.relogin = [&] {
      ++relogins;
      return log_in_at(own.port);
    };
    boxes.clear();
    EXPECT_EQ(s.read_value("un_valore", year(11), program_caption()), "VL");
    EXPECT_EQ(relogins, 1);
    EXPECT_FALSE(s.server_lost);
    EXPECT_EQ(s.read_value("un_valore", year(11), program_caption()), "VL");
    EXPECT_EQ(relogins, 1) << "logged in once";
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    s.relogin = nullptr;
    s.close();
    s.release_map_control();
  }
}

// A login dialog that is left without logging in sends nothing and keeps the
// session lost; the dialog comes again at the next call.
TEST_F(WineSession, ALostSessionWithoutANewLoginSendsNothing) {
  testing::gisserver_process own;
  ASSERT_TRUE(testing::serve_demo(own));
  wine_session& s = the_wine_session();
  login_params p;
  p[1] = "127.0.0.1";
  p[2] = std::to_string(own.port);
  p[5] = "tolmviewv2";
  p[6] = "demo";
  p[8] = "demo";
  s.create_map_control();
  s.configure(p);
  ASSERT_TRUE(s.connect() && s.login());
  own.stop();
  EXPECT_FALSE(s.read_rows(rows_, "elenco_provincie", year(11), program_caption()));
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_TRUE(own.start());
  int relogins = 0;
  s.relogin = [&] {
    ++relogins;
    return false;
  };
  own.requests();
  for (int call = 1; call <= 2; ++call) {
    EXPECT_FALSE(s.read_rows(rows_, "elenco_provincie", year(11), program_caption())) << call;
    EXPECT_EQ(relogins, call);
    EXPECT_TRUE(s.server_lost) << call;
  }
  EXPECT_TRUE(own.requests().empty());
  EXPECT_EQ(boxes.size(), 1u) << "the loss was told once";
  s.relogin = nullptr;
}

}  // namespace
}  // namespace velmo
