// The start-up: the command line, the caption switch, the connection text,
// the logins (direct and through the login dialog) and the service helpers
// against the demo server.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

#include <optional>
#include <regex>

#include "mapctl/map_control.h"
#include "platform/login/tarno_login.h"
#include "registry/tests/peoplebook_fixture.h"
#include "server/server_connection.h"
#include "platform/net/tcp_socket.h"
#include "server/server_session.h"
#include "testsupport/frozen_peer.h"
#include "testsupport/scoped_env.h"

namespace velmo::testing {
namespace {

TEST(CommandLine, ArgumentsFillTheFirstEmptySlot) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> values;
    int password_argument;  // -1: none
  };
  const Case cases[] = {
      {{}, {}, -1},
      {{"demo"}, {"demo"}, -1},
      {{"/demo", "-secret"}, {"demo", "secret"}, 1},
      {{"demo", "secret", "srv;x;res;8080"}, {"demo", "secret", "srv;x;res;8080"}, 1},
      {{"", "demo", "", "secret"}, {"demo", "secret"}, 3},
      {{"-", "demo"}, {"demo"}, -1},
      {{"a", "b", "c", "d"}, {"a", "b", "c"}, 1},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.arguments) name += "[" + a + "]";
    const CCustomCommandLineInfo info = parse_command_line(c.arguments);
    EXPECT_EQ(info.values(), c.values) << name;
    EXPECT_EQ(info.argument_of[1], c.password_argument) << name;
  }
}

using startup = peoplebook_fixture;

// Which login the start-up took, what it connected to, and the boxes.
TEST_F(startup, TheNumberOfValuesChoosesTheLoginAndTheConnectionText) {
  start();
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string registry_server;  // CONF\SERVER; "" none
    bool dialog;                  // the login dialog is shown
    std::string preset_user;      // in the dialog
    bool logged_in;
    std::vector<int> wiped;
  };
  const std::string good = connection_text();
  const Case cases[] = {
      {"none: dialog, registry text", {}, good, true, "", true, {}},
      {"one: preset user", {"demo"}, good, true, "demo", true, {}},
      {"two: direct, registry text", {"demo", "demo"}, good, false, "", true, {1}},
      {"three: direct, third value",
       {"demo", "demo", good},
       "127.0.0.1;gis;gis;1",
       false,
       "",
       true,
       {1}},
      {"two parts keep the defaults",
       {"demo", "demo", "127.0.0.1;gis"},
       good,
       false,
       "",
       false,
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::registry_store().write([&](platform::registry_key& root) {
      root = platform::registry_key();
      if (!c.registry_server.empty())
        root.make("Software\\VELMO\\CONF").set_value("SERVER", c.registry_server);
    }));
    boxes.clear();
    bool dialog_seen = false, main_seen = false;
    std::string title;
    on_dialog = [&](ui::Dialog& d) -> int {
      if (d.template_id() == IDD_PEOPLEBOOK_DIALOG) {
        main_seen = true;
        title = d.GetWindowText();
        return ui::IDCANCEL;
      }
      dialog_seen = true;
      EXPECT_EQ(d.GetDlgItemText(platform::login::IDC_LOGIN_USER), c.preset_user);
      platform::ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_USER),
                                    std::string("demo"));
      platform::ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_PASSWORD),
                                    std::string("demo"));
      platform::ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_CONNECTION),
                                    std::string(kApplicationId));
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return ui::kNoAnswer;
    };
    std::vector<int> wiped;
    rehook();
    run_peoplebook(c.arguments, [&](int i) { wiped.push_back(i); });
    EXPECT_EQ(dialog_seen, c.dialog);
    EXPECT_EQ(main_seen, c.logged_in);
    if (c.logged_in) {
      EXPECT_EQ(title, "Peoplebook DEMO");
    }
    EXPECT_EQ(wiped, c.wiped);
    if (c.logged_in) {
      EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].icon, ui::MB_ICONERROR);
      EXPECT_EQ(boxes[0].caption, u"Peoplebook");
    }
  }
}

TEST_F(startup, FailedLoginsSayWhyAndAMissingConnectionTextWarns) {
  start();
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool with_server;
    std::string dialog_password;  // "" no dialog
    uint32_t icon;
  };
  const Case cases[] = {
      {"no connection text", {"demo", "demo"}, false, "", ui::MB_ICONWARNING},
      {"direct login refused", {"demo", "wrong"}, true, "", ui::MB_ICONERROR},
      {"dialog login refused", {}, true, "wrong", ui::MB_ICONERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::registry_store().write([&](platform::registry_key& root) {
      root = platform::registry_key();
      if (c.with_server) root.make("Software\\VELMO\\CONF").set_value("SERVER", connection_text());
    }));
    boxes.clear();
    on_dialog = [&](ui::Dialog& d) -> int {
      EXPECT_NE(d.template_id(), IDD_PEOPLEBOOK_DIALOG);
      platform::ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_USER),
                                    std::string("demo"));
      platform::ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_PASSWORD),
                                    c.dialog_password);
      platform::ui::user::type_into(*d.GetDlgItem(platform::login::IDC_LOGIN_CONNECTION),
                                    std::string(kApplicationId));
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return ui::kNoAnswer;
    };
    rehook();
    run_peoplebook(c.arguments, {});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, c.icon);
    if (!c.with_server) {
      EXPECT_EQ(boxes[0].text,
                "Attenzione: nel registro di sistema non \xE8 presente la stringa di connessione");
    } else {
      EXPECT_FALSE(boxes[0].text.empty());
    }
  }
}

TEST_F(startup, CaptionSwitchIsRewrittenUnlessItIsOne) {
  struct Case {
    const char* value;  // nullptr: missing
    const char* after;
  };
  const Case cases[] = {{nullptr, kCaptionOff}, {"0", kCaptionOff}, {"1", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "missing");
    ASSERT_TRUE(platform::registry_store().write([&](platform::registry_key& root) {
      root = platform::registry_key();
      if (c.value) root.make("Software\\VELMO\\VONK").set_value("CAPTION_ORACLE_ERROR", c.value);
    }));
    boxes.clear();
    run_peoplebook({}, {});  // no connection text: ends after its warning
    EXPECT_EQ(registry_get_global("CAPTION_ORACLE_ERROR", ""), c.after);
    // PATH and VERSION are written at every start, logged in or not.
    EXPECT_EQ(registry_get_global("VERSION", ""), "3");
    EXPECT_FALSE(registry_get_global("PATH", "").empty());
  }
}

TEST_F(startup, LoginStateDecidesWhetherTheLoginIsTried) {
  start({"--hello", "ust"});
  struct Case {
    int state, second;
    bool logged_in;
  };
  const Case cases[] = {{1, 5, true}, {2, 5, true}, {7, 0, true}, {7, 1, false}, {0, 3, false}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.state) + "," + std::to_string(c.second);
    g.set_login_state("demo", c.state, c.second);
    profile_context context;
    const std::string error = login(context, "demo");
    EXPECT_EQ(error.empty(), c.logged_in) << name << ": " << error;
    if (c.logged_in) {
      ASSERT_NE(context.connection, nullptr) << name;
      EXPECT_EQ(context.connection->tag, "gis") << name;
      EXPECT_EQ(context.connection->version, 3) << name;
      EXPECT_EQ(context.user(), "demo") << name;
    } else {
      EXPECT_EQ(error, context.map().connection_error_message(connection_failure::login, 0))
          << name;
      // The session made for the login went with its failure.
      EXPECT_EQ(context.map().find_server("gis"), nullptr) << name;
    }
  }
}

TEST_F(startup, ConnectionTextPartsPlaceTheSession) {
  start();
  profile_context context;
  ASSERT_EQ(login(context, "demo"), "");
  ASSERT_NE(context.session, nullptr);
  EXPECT_EQ(context.session->address, "127.0.0.1");
  EXPECT_EQ(context.session->port, g.port);
  EXPECT_EQ(context.session->resource, "gis");
  EXPECT_EQ(context.session->name, "gis");

  profile_context short_text;
  const std::string error = login_direct(short_text, kLoginServerName, kServiceTag, "127.0.0.1;gis",
                                         "demo", "demo", kApplicationId, nullptr);
  EXPECT_EQ(error, short_text.map().connection_error_message(connection_failure::open, 0));
}

// Without a connection text on the command line or in CONF\SERVER, the
// server the configuration tool wrote for "VONK Manager" is the one: the
// login goes there and the main window opens; CONF\SERVER comes first.
TEST_F(startup, TheServerSetupdeskWroteIsReadWhenNoOtherIsGiven) {
  start();
  struct Case {
    const char* what;
    bool conf;  // CONF\SERVER names the server, the tool's values a dead port
  } cases[] = {{"the tool's values alone", false}, {"CONF\\SERVER first", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::registry_store().write([&](platform::registry_key& root) {
      root = platform::registry_key();
      platform::registry_key& written = root.make("Software\\VELMO\\vonk_manager");
      written.set_value("INDIRIZZO", "127.0.0.1");
      written.set_value("PORTA", c.conf ? "1" : std::to_string(g.port));
      written.set_value("PROXY", "gis");
      if (c.conf) root.make("Software\\VELMO\\CONF").set_value("SERVER", connection_text());
    }));
    boxes.clear();
    std::vector<int32_t> shown;
    on_dialog = [&](ui::Dialog& d) -> int {
      shown.push_back(d.template_id());
      return int(ui::IDCANCEL);
    };
    rehook();
    run_peoplebook({"demo", "demo"}, {});
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    EXPECT_EQ(shown, std::vector<int32_t>{IDD_PEOPLEBOOK_DIALOG});
  }
}

// A server that is not there or takes the connection and never answers:
// the start-up says which one in one box within the open-wait limit, with
// no second try of a request the server may have got, and no window.
TEST_F(startup, AMissingOrFrozenServerIsNamedWithinTheOpenWaitLimit) {
  scoped_env wait("VELMO_OPEN_WAIT_LIMIT", "1");
  scoped_env idle("VELMO_HTTP_IDLE_TIMEOUT", "60");
  int32_t closed_port = 0;
  {
    platform::net::tcp_listener gone;
    ASSERT_TRUE(gone.listen("127.0.0.1", 0));
    closed_port = gone.port();
  }
  frozen_peer frozen;
  ASSERT_NE(frozen.port(), 0);
  struct Case {
    const char* what;
    int32_t port;
  } cases[] = {{"nothing listens", closed_port}, {"frozen", frozen.port()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    on_dialog = [&](ui::Dialog& d) -> int {
      ADD_FAILURE() << "dialog " << d.template_id();
      return int(ui::IDCANCEL);
    };
    rehook();
    const int taken = frozen.taken();
    run_peoplebook({"demo", "demo", "127.0.0.1;gis;gis;" + std::to_string(c.port)}, {});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Il server 127.0.0.1 non risponde sulla porta " + std::to_string(c.port) + ".");
    if (c.port == frozen.port()) {
      EXPECT_EQ(frozen.taken() - taken, 1) << "one try";
    }
  }
}

using service_calls = peoplebook_fixture;

// The error entries of a log, in order.
std::vector<std::string> error_entries(const std::string& log) {
  std::vector<std::string> out;
  const std::regex entry(R"(\nERROR \d\d/\d\d/\d{4} \d\d:\d\d:\d\d - ([^\n]*))");
  for (std::sregex_iterator it(log.begin(), log.end(), entry), end; it != end; ++it)
    out.push_back((*it)[1].str());
  return out;
}

TEST_F(service_calls, CaptionDecidesWhereTheServersErrorsGo) {
  ASSERT_EQ(g.command({"fail", kApplicationId, "DissociaUtenteAnagrafica", "7", "guasto simulato"}),
            0);
  start();
  for (bool caption_on : {true, false}) {
    SCOPED_TRACE(caption_on ? "caption on" : "caption off");
    boxes.clear();
    std::filesystem::remove(data.file("Peoplebook/log.txt"));
    profile_context context;
    context.caption = caption_on ? kCaptionOn : "";
    ASSERT_EQ(login(context, "demo"), "");
    bin_store params = text_params("demo");
    std::vector<server_error> errors;
    EXPECT_FALSE(context.run_service("DissociaUtenteAnagrafica", &params, false, &errors));
    const std::string generic =
        "DissociaUtenteAnagrafica: Errore in fase di esecuzione del servizio";
    if (caption_on) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].caption, u"Peoplebook");
      EXPECT_NE(boxes[0].text.find("guasto simulato"), std::string::npos) << boxes[0].text;
      EXPECT_EQ(error_entries(log_text(context)), std::vector<std::string>{generic});
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(error_entries(log_text(context)),
                (std::vector<std::string>{generic, "guasto simulato"}));
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].error_text, "guasto simulato");
    }
  }
}

// A server that goes away under the program: stopped, restarted (it forgot
// the session) or frozen (it takes connections and never answers). The call
// that meets it gives nothing, with one box that says so and names the
// server, and no box of the map control's; the next call logs in again
// first, then runs, on the same map session. A frozen server is told
// within the reply-wait limit: after the freeze it gets at most one try.
TEST_F(service_calls, ALostServerOrSessionIsToldOnceAndTheNextCallLogsInAgain) {
  scoped_env limit("VELMO_REPLY_WAIT_LIMIT", "2");
  scoped_env idle("VELMO_HTTP_IDLE_TIMEOUT", "60");
  enum class loss { stopped, restarted, frozen };
  struct Case {
    const char* what;
    loss how;
    const char* box;  // PORT: the port the program was given
  } cases[] = {
      {"stopped", loss::stopped, "Il server 127.0.0.1 non risponde sulla porta PORT."},
      {"restarted", loss::restarted,
       "La sessione con il server 127.0.0.1 \xE8 terminata: alla prossima operazione si "
       "rif\xE0 il login."},
      {"frozen", loss::frozen, "Il server 127.0.0.1 non risponde sulla porta PORT."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    std::optional<frozen_peer> peer;
    if (c.how == loss::frozen) peer.emplace(g.port);
    const int32_t given = peer ? peer->port() : g.port;
    const std::string text = "127.0.0.1;gis;gis;" + std::to_string(given);
    profile_context context;
    ASSERT_EQ(login_direct(context, kLoginServerName, kServiceTag, text, "demo", "demo",
                           kApplicationId, nullptr),
              "");
    bin_store params = text_params("demo");
    ASSERT_NE(context.query_service("GetSchedaUtente", &params), nullptr);
    int tries_before = 0;
    switch (c.how) {
      case loss::stopped: g.stop(); break;
      case loss::restarted:
        g.stop();
        start({"--listen", "127.0.0.1:" + std::to_string(given)});
        break;
      case loss::frozen:
        tries_before = peer->taken();
        peer->freeze();
        break;
    }
    boxes.clear();
    EXPECT_FALSE(context.run_service("AggiornaSchedaUtente", &params, false));
    std::string want = c.box;
    if (const size_t at = want.find("PORT"); at != std::string::npos)
      want.replace(at, 4, std::to_string(given));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, want);
    EXPECT_TRUE(context.session_lost);
    if (peer) {
      EXPECT_LE(peer->taken() - tries_before, 1) << "tries after the freeze";
      g.stop();
      continue;
    }
    if (c.how == loss::stopped) start({"--listen", "127.0.0.1:" + std::to_string(given)});
    const int32_t map_session = context.session->server_id;
    int relogins = 0;
    context.relogin = [&] {
      ++relogins;
      context.session->drop_connections();
      context.connection = nullptr;
      return login_direct(context, kLoginServerName, kServiceTag, text, "demo", "demo",
                          kApplicationId, nullptr) == "";
    };
    boxes.clear();
    EXPECT_NE(context.query_service("GetSchedaUtente", &params), nullptr);
    EXPECT_NE(context.query_service("GetSchedaUtente", &params), nullptr);
    EXPECT_EQ(relogins, 1);
    EXPECT_FALSE(context.session_lost);
    EXPECT_EQ(context.session->server_id, map_session);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    g.stop();
  }
}

TEST_F(service_calls, NamesDifferingInCaseAreFoundOnlyForTheOutputNames) {
  start();
  profile_context context;
  ASSERT_EQ(login(context, "demo"), "");
  bin_store params = text_params("demo");
  EXPECT_EQ(context.query_service("getschedautente", &params), nullptr);
  EXPECT_FALSE(context.run_service("GETSCHEDAUTENTE", &params, false));
  EXPECT_EQ(error_entries(log_text(context)),
            (std::vector<std::string>{
                "getschedautente: Il servizio non esiste o non \xE8 stato trovato",
                "GETSCHEDAUTENTE: Il servizio non esiste o non \xE8 stato trovato",
                "GETSCHEDAUTENTE: Il servizio non esiste o non \xE8 stato trovato"}));
  EXPECT_EQ(context.service_output_names(" getschedautente "),
            (std::vector<std::string>{"EMAIL", "CELLULARE", "TEL_CASA", "TEL_UFFICIO", "FAX",
                                      "SITOWEB", "MSN", "SKYPE", "URL"}));
  EXPECT_NE(context.query_service("GetSchedaUtente", &params), nullptr);
}

TEST_F(service_calls, AnotherUsersValueIsRefused) {
  start();
  profile_context context;
  ASSERT_EQ(login(context, "verdi"), "");
  bin_store params = text_params("demo");
  EXPECT_EQ(context.query_service("GetSchedaUtente", &params), nullptr);
  EXPECT_EQ(context.query_service("TrovaAssociazioneUtenteAnagrafica", &params), nullptr);
  EXPECT_FALSE(context.run_service("DissociaUtenteAnagrafica", &params, false));
}

}  // namespace
}  // namespace velmo::testing
