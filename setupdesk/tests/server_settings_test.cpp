// The registry values Setupdesk writes and reads for each application and
// profile kind, read back from the registry store itself, with the values
// it must leave alone seeded beforehand.
#include "setupdesk/server_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/base/fs.h"
#include "setupdesk/tests/setupdesk_fixture.h"

namespace velmo {
namespace {

using testing::registry_values;
using testing::set_registry_values;
using values = std::map<std::string, std::string>;

application_key key_for(const std::string& app) {
  for (const application_row& a : applications())
    if (app == a.chosen_app) return key_of(a);
  return {};
}

server_profile sample() {
  server_profile p;
  p.address = "10.1.2.3";
  p.port = "8081";
  p.server_name = "Regione";
  p.resource = "gis";
  p.connection = "lpis_b";
  p.user = "rossi";
  p.password = "segreta";
  return p;
}

class ServerSettings : public testing::setupdesk_fixture {};

TEST_F(ServerSettings, ValuesPerApplicationAndKind) {
  const values written_prefixed = {{"INDIRIZZO", "10.1.2.3"},
                                   {"PORTA", "8081"},
                                   {"CONN", "lpis_b"},
                                   {"UTENTE", "rossi"},
                                   {"PROXY", "gis"}};
  auto prefixed = [&](const std::string& prefix) {
    values v;
    for (const auto& [name, value] : written_prefixed) v[prefix + name] = value;
    return v;
  };
  const values client = {
      {"SERVER", "10.1.2.3"}, {"PORT", "8081"}, {"USERNAME", "rossi"}, {"PROXY", "gis"}};
  // Seeded before the write; each must stay as it is.
  const values others = {{"PROD_INDIRIZZO", "vecchio"},
                         {"LPIS_UTENTE", "vecchio"},
                         {"PASSWORD", "vecchia"},
                         {"TEMP_FOLDER", "/lavoro/"}};
  struct Case {
    const char* app;
    int kind;
    std::string key;
    values written;
  } cases[] = {
      {"lpis_rilascio", 0, "Software\\VELMO\\lpis_rilascio", prefixed("PROD_")},
      {"lpis_rilascio", 1, "Software\\VELMO\\lpis_rilascio", prefixed("LPIS_")},
      {"copia_gis", 1, "Software\\VELMO\\copia_gis", prefixed("LPIS_")},
      {"quillo_lt", 0, "Software\\VELMO\\quillo_lt", prefixed("PROD_")},
      {"vonk_manager", 0, "Software\\VELMO\\vonk_manager", prefixed("")},
      {"vonk_manager", 1, "Software\\VELMO\\vonk_manager", prefixed("")},
      {"tolmviewut", 1, "Software\\VELMO\\TolmviewUT\\USER", client},
      {"tolmviewv2", 1, "software\\velmo\\tolmviewv2\\user", client},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::registry_store().write(
        [](platform::registry_key& root) { root = platform::registry_key(); }));
    set_registry_values(c.key, others);
    ASSERT_TRUE(write_server_profile(key_for(c.app), c.kind, sample())) << c.app;
    values expected = others;
    for (const auto& [name, value] : c.written) expected[name] = value;
    EXPECT_EQ(registry_values(c.key), expected) << c.app << " kind " << c.kind;

    // Read back into a profile that holds other values.
    server_profile back;
    back.connection = "di prima";
    back.server_name = "non letto";
    back.password = "non letta";
    ASSERT_TRUE(read_server_profile(key_for(c.app), c.kind, back)) << c.app;
    EXPECT_EQ(back.address, "10.1.2.3") << c.app;
    EXPECT_EQ(back.port, "8081") << c.app;
    EXPECT_EQ(back.resource, "gis") << c.app;
    EXPECT_EQ(back.user, "rossi") << c.app;
    EXPECT_EQ(back.connection, is_client_application(c.app) ? "di prima" : "lpis_b") << c.app;
    EXPECT_EQ(back.server_name, "non letto") << c.app;
    EXPECT_EQ(back.password, "non letta") << c.app;
  }
}

TEST_F(ServerSettings, MissingValuesReadEmptyAndAMissingKeyReadsNothing) {
  set_registry_values("Software\\VELMO\\quillo_lt", {{"LPIS_INDIRIZZO", "10.0.0.9"}});
  server_profile p = sample();
  ASSERT_TRUE(read_server_profile(key_for("quillo_lt"), 1, p));
  EXPECT_EQ(p.address, "10.0.0.9");
  EXPECT_EQ(p.port, "");
  EXPECT_EQ(p.connection, "");
  EXPECT_EQ(p.user, "");

  server_profile untouched = sample();
  EXPECT_FALSE(read_server_profile(key_for("lpis_rilascio"), 0, untouched));
  EXPECT_EQ(untouched.address, "10.1.2.3");
  EXPECT_EQ(untouched.connection, "lpis_b");
  EXPECT_EQ(read_work_folder(key_for("lpis_rilascio")), "");
}

TEST_F(ServerSettings, WorkFolderRoundTrip) {
  ASSERT_TRUE(write_work_folder("/dati/appoggio/", key_for("lpis_rilascio")));
  EXPECT_EQ(read_work_folder(key_for("lpis_rilascio")), "/dati/appoggio/");
  EXPECT_EQ(registry_values("Software\\VELMO\\lpis_rilascio"),
            (values{{"TEMP_FOLDER", "/dati/appoggio/"}}));
}

TEST_F(ServerSettings, ChecksInTheirOrder) {
  struct Case {
    const char* what;
    void (*empty)(server_profile&);
    const char* message;
  } cases[] = {
      {"nothing empty", [](server_profile&) {}, ""},
      {"user", [](server_profile& p) { p.user.clear(); }, "Nome utente nullo"},
      {"connection and user",
       [](server_profile& p) {
         p.connection.clear();
         p.user.clear();
       },
       "Stringa di connessione nulla"},
      {"port and connection",
       [](server_profile& p) {
         p.port.clear();
         p.connection.clear();
       },
       "Numero porta nullo"},
      {"everything", [](server_profile& p) { p = {}; }, "Indirizzo IP nullo"},
      {"resource and password only",
       [](server_profile& p) {
         p.resource.clear();
         p.password.clear();
       },
       ""},
  };
  for (const Case& c : cases) {
    server_profile p = sample();
    c.empty(p);
    EXPECT_EQ(check_server_profile(p), c.message) << c.what;
  }
}

}  // namespace
}  // namespace velmo
