// The announced connections of the hello and the demo's part for the data
// console: its applications, announcements and repository server list.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gisserver/database.h"
#include "gisserver/demo_console.h"
#include "gisserver/demo_data.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using announced = std::map<std::string, std::string>;

// Opens `s` on a server started on `g` with `options`.
void open_on(velmo::testing::gisserver_process& g, std::vector<std::string> options,
             velmo::server_session& s) {
  ASSERT_TRUE(g.start(std::move(options)));
  s.address = "127.0.0.1";
  s.port = g.port;
  ASSERT_EQ(s.open(), 1);
}

TEST(Announcements, TheHelloNamesEveryAnnouncedApplication) {
  velmo::testing::gisserver_process g;
  ASSERT_EQ(g.command({"app", "app1", "0", "1", "--announce", "tvlt"}), 0);
  ASSERT_EQ(g.command({"app", "late", "4", "0", "--announce", "other"}), 0);
  velmo::server_session s;
  open_on(g, {"--hello", "capv5;ust"}, s);
  // The given words first, then one item per application by name.
  EXPECT_EQ(s.hello_text, "capv5;ust;conn:tvlt.app1;conn:other.late");
  EXPECT_EQ(s.announced_connections, (announced{{"app1", "tvlt"}, {"late", "other"}}));
  EXPECT_EQ(s.capability_level, 4);
}

TEST(Announcements, WithoutWordsOnlyAnnouncementsOrThePlainHello) {
  velmo::testing::gisserver_process plain;
  velmo::server_session p;
  open_on(plain, {}, p);
  EXPECT_TRUE(p.hello_text.empty());  // "ver": no text at all
  velmo::testing::gisserver_process g;
  ASSERT_EQ(g.command({"app", "app2", "0", "2", "--announce", "grp"}), 0);
  velmo::server_session s;
  open_on(g, {}, s);
  EXPECT_EQ(s.hello_text, "conn:grp.app2");
}

TEST(DemoConsole, ApplicationsAnnouncementsAndRepositoryFile) {
  platform::temp_dir dir;
  platform::env_set("VELMO_DEMO_PASSWORD", "demo");
  gis_database d;
  ASSERT_TRUE(d.open(dir.file("demo.db"), true));
  std::string why;
  ASSERT_TRUE(build_demo(d, why)) << why;
  std::map<std::string, int32_t> methods;
  for (const application_row& a : d.applications()) methods[a.name] = a.login_method;
  EXPECT_EQ(methods["tvlt"], 2);
  EXPECT_EQ(methods["vonk_manager"], 2);
  using pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(
      d.announcements(),
      (pairs{{"tolmviewv2", "tolmviewv2"}, {"tvlt", "tvlt"}, {"vonk_manager", "vonk_manager"}}));

  ASSERT_TRUE(write_demo_repository(dir.path(), why)) << why;
  std::string text;
  ASSERT_TRUE(platform::read_file(dir.file("repository/demo.config"), text));
  EXPECT_EQ(text,
            "<server>\n"
            "  <name>Demo</name>\n"
            "  <ip>127.0.0.1</ip>\n"
            "  <port>8080</port>\n"
            "  <resource></resource>\n"
            "  <application>tolmviewv2</application>\n"
            "  <application>tvlt</application>\n"
            "  <application>vonk_manager</application>\n"
            "  <default_username>demo</default_username>\n"
            "</server>\n");
  EXPECT_FALSE(write_demo_repository(dir.file("demo.db"), why));  // a file in the way
}

}  // namespace
}  // namespace gisserver
