// The login road end to end against `gisserver demo`: the login dialog and
// the choice dialogs are answered by the modal hook, one scripted step each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/entities/entita_frame.h"
#include "client/tests/login_road_fixture.h"
#include "client/tolmview_doc.h"
#include "client/tolmview_login.h"
#include "client/tolmview_resources.h"
#include "client/views/main_frame.h"
#include "client/views/view_commands.h"
#include "mapctl/client_entry.h"
#include "platform/base/fs.h"
#include "server/server_config.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::cancel;
using testing::day;
using testing::login_as;
using testing::pick;
using testing::step;
using LoginRoad = testing::login_road_test;
namespace ui = platform::ui;

TEST_F(LoginRoad, RecordTextsFromTheUserSettings) {
  EXPECT_EQ(main_server_record(app.user_settings), "127.0.0.1;tvv2_server;;8080");
  EXPECT_EQ(login_application(app.user_settings), "tolmviewv2");
  settings_store s;
  s.set("server", "gis.example", kUserSection);
  s.set("proxy", "gisproxy/srv", kUserSection);
  s.set("port", "81", kUserSection);
  const std::string main = main_server_record(s);
  EXPECT_EQ(main, "gis.example;tvv2_server;gisproxy/srv;81");
  EXPECT_EQ(raster_server_record(s, main), "gis.example;tvv2_server;x/rstsrv/;81")
      << "whatever the proxy holds";
  s.set("SERVER_RASTER", "r.example;r;ras;90", kUserSection);
  EXPECT_EQ(raster_server_record(s, main), "r.example;r;ras;90");
}

// Every refused login says why in one box of the login library, and the
// road goes no further: no other dialog, no login left behind.
TEST_F(LoginRoad, FailedLoginsSayWhyInOneBoxAndLeaveNoLoginBehind) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    int32_t state, second;  // login state the server tells; -1: not set
    std::vector<step> answers;
    bool port_closed;
    bool session_left;    // a session named "gis" stays for the next try
    std::u16string text;  // of the one box; empty: no box
  };
  const std::vector<std::string> ust{"--hello", "ust"};
  const step demo = login_as("demo", "demo");
  const std::u16string session_refused =
      u"Il server ha rifiutato la sessione.\nErrore in fase di connessione al server remoto";
  const Case cases[] = {
      {"cancel", {}, -1, 0, {cancel()}, false, false, u""},
      {"no server", {}, -1, 0, {demo}, true, false,
       u"Il server 127.0.0.1 non risponde sulla porta PORT."},
      {"wrong password", {}, -1, 0, {login_as("demo", "sbagliata")}, false, true,
       u"Il server ha rifiutato nome utente e password."},
      {"unknown connection", {}, -1, 0, {login_as("demo", "demo", "catasto")}, false, true,
       u"Il server non conosce la connessione \"catasto\"."},
      {"login state 1", ust, 1, 0, {demo}, false, true, session_refused},
      {"login state 2", ust, 2, 0, {demo}, false, true, session_refused},
      {"second value 1", ust, 0, 1, {demo}, false, true, session_refused},
  };
  for (const Case& c : cases) {
    start(c.options);
    if (c.state >= 0) g.set_login_state("demo", c.state, c.second);
    if (c.port_closed) {
      g.stop();
    }
    const int frames_before = c.port_closed ? 0 : g.stat("post");
    boxes.clear();
    script(c.answers);
    {
      CTolmviewV2Doc doc;
      doc.Login();
      EXPECT_EQ(doc.main_session, 0) << c.what;
      EXPECT_EQ(doc.main_connection, nullptr) << c.what;
      EXPECT_EQ(doc.raster_session, 0) << c.what;
      EXPECT_EQ(doc.client_number, 0) << c.what;
      EXPECT_EQ(doc.map.find_layer("ilo_azienda"), nullptr) << c.what;
      EXPECT_EQ(doc.map.find_server("gis") != nullptr, c.session_left) << c.what;
      EXPECT_EQ(doc.map.find_server("gis_r"), nullptr) << c.what;
      EXPECT_EQ(doc.link.message(3), u"Fai login per iniziare") << c.what;
      EXPECT_TRUE(steps.empty()) << c.what << ": no further dialog";
    }
    if (c.text.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.what;
    } else {
      std::u16string text = c.text;
      if (const size_t at = text.find(u"PORT"); at != std::u16string::npos)
        text.replace(at, 4, platform::cp1252_to_utf16(std::to_string(g.port)));
      ASSERT_EQ(boxes.size(), 1u) << c.what;
      EXPECT_EQ(boxes[0].text, text) << c.what;
      EXPECT_EQ(boxes[0].caption, u"Login - 127.0.0.1") << c.what;
      EXPECT_EQ(boxes[0].icon, ui::MB_ICONWARNING) << c.what;
      EXPECT_EQ(boxes[0].buttons, ui::MB_OK) << c.what;
    }
    if (!c.port_closed) {
      if (std::string(c.what) == "cancel") {
        EXPECT_EQ(g.stat("post"), frames_before) << "nothing sent";
      }
      EXPECT_EQ(g.stat("catalogue raster"), 0) << c.what << ": no raster connection";
      g.stop();
    }
    captions.clear();
  }
}

TEST_F(LoginRoad, ConnectAfterAWrongPasswordReusesTheSessionAndRegistersOnce) {
  start();
  script({login_as("demo", "sbagliata")});
  CTolmviewV2Doc doc;
  EXPECT_FALSE(doc.Connect());
  EXPECT_EQ(boxes.size(), 1u) << "the refusal, told once";
  boxes.clear();
  server_session* kept = doc.map.find_server("gis");
  ASSERT_NE(kept, nullptr);
  const int32_t kept_id = kept->server_id;
  EXPECT_EQ(g.stat("login tolmviewv2 refused"), 1);
  EXPECT_EQ(g.stat("catalogue raster"), 0) << "no raster connection";

  script({login_as("demo", "demo")});
  ASSERT_TRUE(doc.Connect());
  EXPECT_EQ(doc.main_session, kept_id) << "the next File/Login found the gis session";
  ASSERT_NE(doc.main_connection, nullptr);
  EXPECT_EQ(doc.main_connection->tag, "gis");
  EXPECT_EQ(doc.main_connection->version, kMainClientVersion);
  EXPECT_EQ(doc.main_connection->session->resource, "") << "the root path of gisserver";
  EXPECT_EQ(doc.user_name, "demo");
  EXPECT_EQ(doc.link.message(3), u"") << "the login prompt goes";
  EXPECT_NE(doc.map.find_layer("ilo_azienda"), nullptr) << "the standing layers";
  // The raster connection, with the same user, on the raster path.
  ASSERT_NE(doc.raster_connection, nullptr);
  EXPECT_NE(doc.raster_session, 0);
  EXPECT_EQ(doc.map.find_server("gis_r")->server_id, doc.raster_session);
  EXPECT_EQ(doc.raster_connection->session->resource, "x/rstsrv/");
  EXPECT_EQ(doc.raster_connection->tag, "gis_r");
  EXPECT_EQ(doc.raster_connection->version, kRasterClientVersion);
  EXPECT_EQ(g.stat("login raster ok"), 1);
  // The client registration, once.
  ASSERT_NE(doc.client_number, 0);
  const client_entry* client = doc.map.find_client(doc.client_number);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->application, "tolmviewv2");
  EXPECT_EQ(client->options, "caption:Errore server remoto");
  EXPECT_EQ(client->server_number, doc.main_session);
  // The point picker panel, made hidden.
  const tarno_ui::basic_tool* picker = doc.map.tools.find_tool(3);
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->visible);
  EXPECT_EQ(doc.map.tools.count, 1);

  const int32_t number = doc.client_number;
  script({});
  EXPECT_TRUE(doc.Connect()) << "no second login dialog";
  EXPECT_EQ(doc.client_number, number);
  EXPECT_EQ(doc.map.find_client(number + 1), nullptr);
  EXPECT_EQ(doc.map.tools.count, 1) << "the panel is made once";
  EXPECT_TRUE(boxes.empty());
  // The login library kept the user name, never the password.
  std::string db;
  ASSERT_TRUE(platform::read_file(app.work_folder + "tolm.db", db));
  EXPECT_NE(db.find("demo"), std::string::npos);
  EXPECT_EQ(db.find("sbagliata"), std::string::npos);
}

TEST_F(LoginRoad, LoginChoosesYearWorkListAndJob) {
  // Two address records: the last one wins.
  ASSERT_EQ(g.command({"service", "tolmviewv2", "get_id_indirizzo", "1", "--columns",
                       "id_indirizzo:2", "--sql", "SELECT 5 UNION ALL SELECT 9", "--rights", "1"}),
            0);
  start();
  script({login_as("demo", "demo"), pick(1), pick(0), cancel()});
  CTolmviewV2Doc doc;
  doc.Login();
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(boxes.empty()) << "a cancelled job shows nothing";
  EXPECT_EQ(doc.id_indirizzo, 9);
  EXPECT_EQ(doc.campaign_year, 2026);
  EXPECT_EQ(doc.work_list_id, 13);
  EXPECT_EQ(doc.reference_province, "VL");
  EXPECT_EQ(doc.job_id, -1) << "a cancelled job keeps -1";
  const std::vector<std::string> asked = services();
  EXPECT_EQ(road_steps(asked),
            (std::vector<std::string>{"get_id_indirizzo", "anno_lavori", "elenco_overlays",
                                      "elenco_lavorazione", "elenco_lavori"}));
  // The year's content: overlays, decode tables, the standing views.
  EXPECT_EQ(doc.map.find_layer("ovr_header")->count(), 3);
  EXPECT_EQ(doc.map.find_layer("cod_sospensione")->count(), 3);
  EXPECT_EQ(doc.views_created, 1);
  EXPECT_EQ(doc.entities.size(), 12u);
  // PROV_RIF is in the registry file already, for another program's store.
  settings_store other;
  ASSERT_TRUE(load_user_settings(other));
  EXPECT_EQ(other.get("PROV_RIF", kUserSection, ""), "VL");

  // A second login asks no login dialog, then the year again and the rest.
  captions.clear();
  script({pick(0), pick(0), pick(0)});
  doc.Login();
  EXPECT_EQ(login_dialogs(), 0);
  EXPECT_EQ(captions.size(), 3u);
  EXPECT_EQ(doc.campaign_year, 2025);
  EXPECT_EQ(doc.work_list_id, 11);
  EXPECT_EQ(doc.job_id, 21);
}

TEST_F(LoginRoad, CancelledYearOrWorkListEndsTheRoadWithOneBox) {
  start();
  struct Case {
    const char* what;
    std::vector<step> answers;
    std::u16string text;
    std::vector<std::string> sent;
    int32_t year;
    int32_t overlays;  // records of ovr_header
    int32_t views_created;
  } cases[] = {
      {"year",
       {login_as("demo", "demo"), cancel()},
       u"Per entrare in editing \u00E8 necessario selezionare un anno di lavoro",
       {"get_id_indirizzo", "anno_lavori"},
       0, 0, 0},
      {"work list",
       {pick(1), cancel()},
       u"Per entrare in editing \u00E8 necessario selezionare un elenco di lavorazione",
       {"get_id_indirizzo", "anno_lavori", "elenco_overlays", "elenco_lavorazione"},
       2026, 3, 1},
  };
  CTolmviewV2Doc doc;
  for (const Case& c : cases) {
    boxes.clear();
    script(c.answers);
    doc.Login();
    EXPECT_TRUE(steps.empty()) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].owner, nullptr) << c.what;
    EXPECT_EQ(boxes[0].caption, u"Login error") << c.what;
    EXPECT_EQ(boxes[0].text, c.text) << c.what;
    EXPECT_EQ(boxes[0].icon, ui::MB_ICONWARNING) << c.what;
    const std::vector<std::string> asked = services();
    EXPECT_EQ(road_steps(asked), c.sent) << c.what;
    ASSERT_FALSE(asked.empty()) << c.what;
    EXPECT_EQ(asked.back(), c.sent.back()) << c.what << ": nothing more requested";
    EXPECT_EQ(doc.campaign_year, c.year) << c.what << ": earlier steps stay";
    EXPECT_EQ(doc.id_indirizzo, 7001) << c.what;
    EXPECT_EQ(doc.work_list_id, 0) << c.what;
    EXPECT_EQ(doc.map.find_layer("ovr_header")->count(), c.overlays) << c.what;
    EXPECT_EQ(doc.views_created, c.views_created) << c.what;
  }
}

TEST_F(LoginRoad, FileLoginAppliesTheIslandThemeUnlessTheJobIsZero) {
  start();
  script({});
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = app.main_frame();
  CTolmviewV2Doc* doc = frame->document();
  ui::pump_until_idle();
  if (!frame->IsWindowVisible()) frame->ShowWindow(true);
  auto file_login = [&] { return ui::user::choose_menu(*frame, {u"File", u"Login"}); };

  doc->job_id = 0;
  script({login_as("demo", "demo"), pick(0), pick(0), cancel()});
  EXPECT_TRUE(file_login());
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(doc->job_id, 0);
  EXPECT_EQ(doc->map.find_layer("ilo_azienda")->theme, nullptr) << "job 0: no island display";

  script({pick(0), pick(0), pick(0)});
  EXPECT_TRUE(file_login());
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(doc->job_id, 21);
  const layer_theme* theme = doc->map.find_layer("ilo_azienda")->theme;
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->name, "isola_lavorata");
  EXPECT_EQ(doc->map.find_style("ilo_azienda_nol")->label_field, "TIPO_ISOLA");
  EXPECT_EQ(doc->map.find_style("ilo_azienda_nol")->label_on_off, 1);

  // A job still -1 (its choice cancelled) is not 0: the islands are themed.
  ASSERT_TRUE(frame->SendCommand(ID_NESSUN_TEMA_ISOLE));
  ASSERT_EQ(doc->map.find_layer("ilo_azienda")->theme, nullptr);
  doc->job_id = -1;
  script({pick(0), pick(0), cancel()});
  EXPECT_TRUE(file_login());
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(doc->job_id, -1);
  ASSERT_NE(doc->map.find_layer("ilo_azienda")->theme, nullptr);
  EXPECT_EQ(doc->map.find_layer("ilo_azienda")->theme->name, "isola_lavorata");
  app.ExitInstance();
}

TEST_F(LoginRoad, StartRilievoCampoKeepsOrClearsTheCheck) {
  start();
  script({login_as("demo", "demo"), pick(1), pick(0), pick(0)});
  CTolmviewV2Doc doc;
  doc.Login();
  ASSERT_EQ(doc.work_list_id, 13);

  // Both OK: the technician and the date are sent and kept.
  script({pick(1), day(2026, 4, 4)});
  doc.StartRilievoCampo();
  EXPECT_EQ(doc.technician_code, "T002");
  EXPECT_EQ(doc.field_check_date, "20260404");
  // Kind 3, the two texts alone.
  const auto sent = g.requests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().service, "set_rilievo_campo");
  EXPECT_EQ(sent.back().kind, 3);
  EXPECT_EQ(sent.back().params,
            "\x01" + testing::counted("T002") + "\x01" + testing::counted("20260404"));
  EXPECT_EQ(doc.map.find_layer("returnVal"), nullptr);
  EXPECT_NE(doc.map.find_recordset("singleInt"), nullptr);

  // A cancel in either dialog changes nothing.
  for (std::vector<step> answers :
       {std::vector<step>{cancel()}, std::vector<step>{pick(0), cancel()}}) {
    script(answers);
    doc.StartRilievoCampo();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(doc.technician_code, "T002");
    EXPECT_EQ(doc.field_check_date, "20260404");
  }

  // Refused by the server: its box, then both texts cleared.
  ASSERT_EQ(g.command({"fail", "tolmviewv2", "set_rilievo_campo", "1", "rifiutato"}), 0);
  script({pick(0), day(2026, 5, 6)});
  doc.StartRilievoCampo();
  EXPECT_TRUE(steps.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(u"rifiutato"), std::u16string::npos);
  EXPECT_EQ(doc.technician_code, "");
  EXPECT_EQ(doc.field_check_date, "");
}

// A user who may only consult, asking for a change: the box says so as the
// user reads it, not as the server's technical report.
TEST_F(LoginRoad, AChangeWithoutTheRightIsToldAsUtenteNonAutorizzato) {
  start();
  CTolmviewV2Doc doc;
  script({login_as("verdi", "demo"), pick(0), pick(0), cancel()});
  doc.Login();
  ASSERT_NE(doc.main_session, 0);
  boxes.clear();
  entitaFoglio sheet;
  sheet.id = 1;
  sheet.SegnalaBackoffice(doc.map, doc.main_session, u"nota", "verdi");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Utente non autorizzato");
  EXPECT_EQ(boxes[0].caption, u"Tolmview V2");
}

}  // namespace
}  // namespace velmo
