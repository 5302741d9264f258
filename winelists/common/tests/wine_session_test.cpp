// The wine programs' session against the demo server: the login results
// and their texts, closing, and the catalogue-based calls that must send
// nothing or give nothing.
#include "winelists/common/wine_session.h"

#include <gtest/gtest.h>

#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "mapctl/map_layer.h"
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

}  // namespace
}  // namespace velmo
