// The session opener against the real GIS server on loopback: open texts of
// both variants, ids, typed fields and what a login takes from the open.
#include "console/repository/session_opener.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/folders.h"
#include "platform/base/temp_dir.h"
#include "server/server_connection.h"
#include "testsupport/gisserver.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

class SessionOpener : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g = new testing::gisserver_process;
    ASSERT_EQ(g->command({"app", "app1", "0", "1", "--announce", "grp"}), 0);
    ASSERT_EQ(g->command({"app", "app2", "0", "2", "--announce", "grp"}), 0);
    ASSERT_EQ(testing::gisserver_command({"user", g->db(), "neri"}, "p;tag=x=y\n"), 0);
    ASSERT_TRUE(g->start());
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  int32_t open_one(std::string_view text, const connection_settings& fields = {}) {
    const int32_t id = create_session(table, "127.0.0.1", g->port);
    EXPECT_TRUE(open_session(table, id, text, fields)) << text;
    return id;
  }

  static testing::gisserver_process* g;
  map_control map;
  session_table table{map};
};
testing::gisserver_process* SessionOpener::g = nullptr;

// The private temporary folder as the opener names it.
std::string private_folder() { return platform::private_temp_folder() + "/"; }

TEST_F(SessionOpener, OpenTextsOfBothVariants) {
  platform::temp_dir temp;
  testing::scoped_env temp_var("TEMP", temp.path());
  const std::string tmpdir = private_folder();
  ASSERT_EQ(tmpdir.rfind(temp.path() + "/", 0), 0u) << tmpdir;
  struct Case {
    opener_variant variant;
    const char* text;
    const char* user;
    std::string folder;  // "" = none set
    const char* tag;
  } cases[] = {
      {opener_variant::items_split, "session_path=TMPDIR", "anonymous", tmpdir, ""},
      {opener_variant::items_split, "SESSION_PATH=tmpdir;USER=rossi;Tag=dich", "rossi", tmpdir,
       "dich"},
      {opener_variant::items_split, "session_path=TMPDIR;user=", "anonymous", tmpdir, ""},
      {opener_variant::items_split, "user=a;tag=t1;user=b;tag=t2", "b", "", "t2"},
      {opener_variant::items_split, "user=a=b;session_path=/x/y", "a", "/x/y/", ""},
      {opener_variant::items_split, " ;;\tuser=x\n;other=1;tag", "x", "", ""},
      {opener_variant::settings_text, "session_path=TMPDIR", "anonymous", tmpdir, ""},
      {opener_variant::settings_text, "Session_Path=TmpDir;user=rossi;TAG=gis", "rossi", tmpdir,
       "gis"},
      {opener_variant::settings_text, "user=", "", "", ""},
      {opener_variant::settings_text, "user=a=b;USER=c=d;session_path=/x/y", "c=d", "/x/y/", ""},
      {opener_variant::settings_text, "", "anonymous", "", ""},
  };
  for (const Case& c : cases) {
    map_control own;
    session_table t(own, c.variant);
    const int32_t id = create_session(t, "127.0.0.1", g->port);
    EXPECT_TRUE(open_session(t, id, c.text)) << c.text;
    const server_connection* s = find_session(t, id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->user, c.user) << c.text;
    EXPECT_EQ(s->buffer_folder(), c.folder) << c.text;
    EXPECT_EQ(s->session->buffer_folder(), c.folder) << c.text;
    EXPECT_EQ(s->tag, c.tag) << c.text;
    close_session(t, id);
  }
}

TEST_F(SessionOpener, TmpdirFromTempElseTmp) {
  platform::temp_dir tmp;
  for (std::optional<std::string> temp :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    testing::scoped_env temp_var("TEMP", temp);
    testing::scoped_env tmp_var("TMP", tmp.path());
    const int32_t id = open_one("session_path=tmpdir");
    const std::string folder = find_session(table, id)->buffer_folder();
    EXPECT_EQ(folder, private_folder());
    EXPECT_EQ(folder.rfind(tmp.path() + "/", 0), 0u) << folder;
    EXPECT_TRUE(ends_with(folder, "/"));
    close_session(table, id);
  }
}

TEST_F(SessionOpener, IdsCountOnAndAreNeverReused) {
  const int32_t first = create_session(table, "127.0.0.1", g->port);
  const int32_t second = create_session(table, "127.0.0.1", g->port, "named");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(map.find_server_id(2)->name, "named");
  EXPECT_EQ(map.find_server_id(2)->resource, "");
  ASSERT_TRUE(open_session(table, first, "session_path=TMPDIR"));
  EXPECT_NE(map.find_server_id(first)->session_id, 0u);
  close_session(table, first);
  EXPECT_EQ(map.find_server_id(first)->session_id, 0u);  // closed, still filed
  EXPECT_NE(find_session(table, first), nullptr);
  EXPECT_EQ(create_session(table, "127.0.0.1", g->port), 3);
  // Ids the table never gave.
  EXPECT_EQ(find_session(table, 9), nullptr);
  EXPECT_FALSE(open_session(table, 9, "user=x"));
  EXPECT_EQ(login_session(table, 9, "user=rossi;pass=secret", "app1"), 0);
  close_session(table, 9);
}

TEST_F(SessionOpener, AnnouncedConnectionsOfAnOpenSession) {
  const int32_t id = open_one("session_path=TMPDIR");
  const server_connection* s = find_session(table, id);
  EXPECT_EQ(s->connections_of("grp"), (std::vector<std::string>{"app1", "app2"}));
  close_session(table, id);
  EXPECT_TRUE(s->connections_of("grp").empty());
}

TEST_F(SessionOpener, TypedFieldsAddNoKeys) {
  connection_settings typed;
  typed.user = "x;session_path=/";
  const int32_t id = open_one("session_path=TMPDIR", typed);
  EXPECT_EQ(find_session(table, id)->user, "x;session_path=/");
  EXPECT_EQ(find_session(table, id)->buffer_folder(), private_folder());
  // A password holding ";" and "=" logs in whole; the tag stays the text's.
  const int versions = g->stat("client_version_999");
  connection_settings login;
  login.user = "neri";
  login.password = "p;tag=x=y";
  EXPECT_EQ(login_session(table, id, "tag=gis;version=999", "app2", login), 2);
  server_connection* c = map.find_connection("gis");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->user, "neri");
  EXPECT_EQ(c->password, "p;tag=x=y");
  EXPECT_EQ(c->version, 999);
  EXPECT_EQ(map.find_connection("x"), nullptr);
  EXPECT_EQ(g->stat("client_version_999"), versions + 1);
}

TEST_F(SessionOpener, ALoginTakesWhatItLeavesUnsaidFromTheOpen) {
  const int32_t id = open_one("session_path=TMPDIR;user=rossi;tag=dich");
  EXPECT_EQ(login_session(table, id, "pass=secret;version=1", "app1"), 2);
  server_connection* c = map.find_connection("dich");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->user, "rossi");
  EXPECT_EQ(c->name, "app1");
  EXPECT_EQ(c->buffer_folder(), private_folder());  // reply caches never in the current folder
  EXPECT_EQ(map.find_server_id(id)->find_application("app1"), c);
  // The login text's own keys win over the open's.
  const int32_t other = open_one("session_path=TMPDIR;user=nobody;tag=t1");
  EXPECT_EQ(login_session(table, other, "user=rossi;pass=wrong;tag=t2", "app1"), 1);
  EXPECT_EQ(login_session(table, other, "user=rossi;pass=secret;tag=t2", "app1"), 2);
  EXPECT_NE(map.find_connection("t2"), nullptr);
  EXPECT_EQ(map.find_connection("t1"), nullptr);
}

}  // namespace
}  // namespace velmo
