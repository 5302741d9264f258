#include <gtest/gtest.h>

#include <filesystem>

#include "core/hashes.h"
#include "server/record_cipher.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

using testing::gisserver_process;

class LoginTest : public ::testing::Test {
 protected:
  void start(std::vector<std::string> options = {}) {
    ASSERT_EQ(g.command({"service", "*", "get_sequence", "1"}), 0);
    ASSERT_EQ(g.command({"service", "*", "parcels", "3", "--title", "Particelle", "--flags", "1",
                         "--columns", "id:2,name:3:30,shape:6,area:5,made:8,note:3,id:2",
                         "--parameters", "foglio:3:10,anno:2|id:2"}),
              0);
    ASSERT_EQ(g.command({"group", "*", "main", "7", "Principale", "parcels", "missing",
                         "get_sequence"}),
              0);
    ASSERT_TRUE(g.start(options));
    s.address = "127.0.0.1";
    s.port = g.port;
    s.resource = "gis";
    ASSERT_EQ(s.open(), 1);
  }
  gisserver_process g;
  server_session s;
};

TEST_F(LoginTest, DigestMethodsAndPlainForm) {
  start();
  struct row {
    const char* app;
    const char* settings;
    int result;
  };
  for (const row& r : {row{"app1", "USER=rossi;PASS=secret", 2},
                       row{"app2", "USER=bianchi;PASS=pw2", 2},
                       row{"app2", "USER=rossi;PASS=secret", 2},
                       row{"app2", "USER=bianchi;PASS=wrong", 1},
                       row{"app1", "USER=bianchi;PASS=pw2", 1},  // no method-1 secret kept
                       row{"app1", "USER=nobody;PASS=x", 1},
                       row{"app3", "USER=rossi;PASS=secret", 2},
                       row{"app3", "USER=rossi;PASS=secre", 1}}) {
    server_session one;
    one.address = s.address;
    one.port = s.port;
    one.resource = s.resource;
    ASSERT_EQ(one.open(), 1);
    EXPECT_EQ(one.load_settings(r.app, r.settings), r.result) << r.app << " " << r.settings;
    EXPECT_EQ(one.find_application(r.app) != nullptr, r.result == 2) << r.app;
  }
  EXPECT_EQ(g.stat("login_ok"), 4);
  EXPECT_EQ(g.stat("login_refused"), 4);
  EXPECT_EQ(g.stat("challenge"), 8);
}

TEST_F(LoginTest, MethodZeroNeedsNoExchangeAndTagsFindConnections) {
  start();
  EXPECT_EQ(s.load_settings("app0", "TAG=gis;VERSION=23"), 2);
  EXPECT_EQ(s.load_settings("app2", "USER=bianchi;PASS=pw2"), 2);
  EXPECT_EQ(g.stat("challenge"), 1);
  server_connection* c = s.find_connection("gis");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "app0");
  EXPECT_EQ(c->user, "anonymous");
  EXPECT_EQ(c->version, 23);
  EXPECT_EQ(g.stat("client_version_23"), 1);
  EXPECT_EQ(s.find_connection(""), nullptr);
  ASSERT_NE(s.find_application("app2"), nullptr);
  EXPECT_EQ(s.find_application("app2")->tag, "");
}

TEST_F(LoginTest, CatalogueRefusals) {
  start();
  EXPECT_EQ(s.load_settings("unknown", ""), 100);
  EXPECT_EQ(s.load_settings("late", ""), 101);
  EXPECT_EQ(s.find_application("late"), nullptr);
  // A refusal on reload leaves the catalogue as it was.
  ASSERT_EQ(s.load_settings("app0", ""), 2);
  server_connection* c = s.find_application("app0");
  ASSERT_EQ(g.command({"app", "app0", "4", "0"}), 0);
  EXPECT_EQ(c->load_catalogue(), 3);
  EXPECT_NE(c->find_service("parcels"), nullptr);
}

TEST_F(LoginTest, CatalogueAtLevelZero) {
  start();
  ASSERT_EQ(s.load_settings("app0", ""), 2);
  const server_connection& c = *s.find_application("app0");
  const service_descriptor* seq = c.find_service("get_sequence");
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->title, "");
  EXPECT_EQ(seq->number, -1);
  EXPECT_EQ(seq->kind, 1);
  EXPECT_EQ(seq->name_hash, elf_hash_string("get_sequence"));
  EXPECT_TRUE(seq->columns.empty());
  EXPECT_EQ(c.login_method(), 0);
  const service_descriptor* p = c.find_service("parcels");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->flags, 1u);
  ASSERT_EQ(p->columns.size(), 7u);
  // Names met again keep their first index.
  std::vector<uint32_t> idx;
  for (const auto& col : p->columns) idx.push_back(col.name_index);
  EXPECT_EQ(idx, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(c.field_name(1), "name");
  EXPECT_EQ(p->columns[1].size, 30);
  EXPECT_EQ(p->columns[4].flags, typed_value::flag_date);
  ASSERT_EQ(p->parameter_lists.size(), 2u);
  ASSERT_EQ(p->parameter_lists[0].size(), 2u);
  EXPECT_EQ(c.field_name(p->parameter_lists[0][0].name_index), "foglio");
  EXPECT_EQ(c.field_name(p->parameter_lists[1][0].name_index), "id");
  EXPECT_EQ(c.source_schema("parcels"),
            "id int,name string(30),area double,made string(14),note string(255),id int");
  EXPECT_EQ(c.source_schema("nothing"), "");
  EXPECT_TRUE(c.catalogue().groups.empty());  // groups come from level 1 up
}

TEST_F(LoginTest, CatalogueAtLevelFour) {
  start({"--hello", "capv5;ust"});
  ASSERT_EQ(s.capability_level, 4);
  ASSERT_EQ(s.load_settings("app2", "USER=rossi;PASS=secret"), 2);
  EXPECT_EQ(g.stat("catalogue4"), 1);
  const server_connection& c = *s.find_application("app2");
  EXPECT_EQ(c.login_method(), 2);
  EXPECT_EQ(c.catalogue().catalogue_texts, (std::vector<std::string>{"gisserver", "app2"}));
  EXPECT_EQ(c.catalogue().field_names,
            (std::vector<std::string>{"id", "name", "shape", "area", "made", "note", "foglio",
                                      "anno"}));
  const service_descriptor* p = c.find_service("parcels");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->title, "Particelle");
  EXPECT_EQ(p->number, 1);
  EXPECT_EQ(c.find_service("get_sequence")->number, 0);
  EXPECT_EQ(p->columns[4].flags, typed_value::flag_date);
  EXPECT_EQ(c.schema_text(*p),
            "id int,name string(30),area double,made string(14),note string(255),id int");
  ASSERT_EQ(c.catalogue().groups.count("main"), 1u);
  const service_group& grp = *c.catalogue().groups.at("main");
  EXPECT_EQ(grp.title, "Principale");
  EXPECT_EQ(grp.number, 7);
  ASSERT_EQ(grp.services.size(), 2u);  // "missing" is left out
  EXPECT_EQ(grp.services[0]->name, "parcels");
  EXPECT_EQ(grp.services[1]->name, "get_sequence");
}

TEST_F(LoginTest, LoginStateQuery) {
  start({"--hello", "ust"});
  ASSERT_EQ(s.load_settings("app1", "USER=rossi;PASS=secret"), 2);
  server_connection* c = s.find_application("app1");
  int32_t a = -1, b = -1;
  EXPECT_TRUE(c->query_login_state("rossi", a, b));
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(c->query_login_state("nobody", a, b));
}

TEST_F(LoginTest, DigestsNeedAFreshChallenge) {
  start({"--hello", "ust"});
  auto c = s.create_connection("app2");
  ASSERT_EQ(c->load_catalogue(), 0);
  // Not logged in yet: the login state is not told.
  int32_t a, b;
  EXPECT_FALSE(c->query_login_state("rossi", a, b));
  auto send_login = [&](const std::string& challenge) {
    std::string record = rc4_crypt(login_key(), build_login_record(2, "bianchi", "pw2", challenge));
    std::string payload = testing::counted(record);
    std::string tag;
    uint8_t status = 9;
    EXPECT_TRUE(s.send_frame(c->spec(7, payload)));
    EXPECT_TRUE(s.read_tag(tag) && tag == "tol" && s.read_u8(status));
    return status;
  };
  // A digest made without asking for a challenge is refused.
  EXPECT_EQ(send_login(""), 0);
  // With a challenge it passes, and the challenge serves once only.
  c->user = "bianchi";
  c->password = "pw2";
  EXPECT_EQ(c->login_exchange(), 1);
  EXPECT_EQ(g.stat("login_ok"), 1);
  EXPECT_EQ(send_login(""), 0);
}

TEST_F(LoginTest, LoginStateWithoutServerSupport) {
  start();
  ASSERT_EQ(s.load_settings("app0", ""), 2);
  int32_t a = -1, b = -1;
  EXPECT_TRUE(s.find_application("app0")->query_login_state("rossi", a, b));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(g.stat("login_state"), 0);
}

TEST(ConnectionFiles, DestroyingAConnectionRemovesTheCacheFiles) {
  platform::temp_dir dir;
  for (const char* f : {"app1.buf", "other42.buf", "keep.txt", ".hidden.buf"})
    ASSERT_TRUE(platform::write_file_atomic(dir.file(f), "x"));
  ASSERT_TRUE(platform::make_dir(dir.file("folder.buf")));
  {
    server_session s;
    auto c = s.create_connection("app1");
    c->set_buffer_path(dir.path());
    EXPECT_EQ(c->buffer_folder(), dir.path() + "/");
  }
  EXPECT_FALSE(platform::path_exists(dir.file("app1.buf")));
  EXPECT_FALSE(platform::path_exists(dir.file("other42.buf")));
  EXPECT_TRUE(platform::path_exists(dir.file("keep.txt")));
  EXPECT_TRUE(platform::path_exists(dir.file(".hidden.buf")));
  EXPECT_TRUE(platform::is_directory(dir.file("folder.buf")));
  // An empty buffer folder removes nothing anywhere, the current folder
  // included.
  platform::temp_dir here;
  ASSERT_TRUE(platform::write_file_atomic(here.file("app1.buf"), "x"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(here.path());
  {
    server_session s;
    auto c = s.create_connection("app1");
    c->set_buffer_path("");
    EXPECT_EQ(c->buffer_folder(), "");
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(platform::path_exists(here.file("app1.buf")));
}

TEST(LoginRecord, Layouts) {
  std::string r = build_login_record(1, "rossi", "secret", "");
  ASSERT_EQ(r.size(), 2u + 5 + 2 + 2 + 512);
  EXPECT_EQ(r.substr(0, 7), std::string("\x05\x00rossi", 7));
  EXPECT_EQ(r.substr(7, 4), std::string("\x20\x00\x00\x02", 4));
  // Method 1 without a challenge digests the password alone.
  EXPECT_EQ(r.substr(11, 32), md5_hex("secret"));
  EXPECT_EQ(r.substr(43, 14).find_first_not_of("0123456789"), std::string::npos);
  r = build_login_record(2, "rossi", "secret", "ch");
  EXPECT_EQ(r.substr(11, 32), md5_hex(md5_hex("secret") + "ch"));
  EXPECT_EQ(build_login_record(3, "ab", "pq", "x"), std::string("\x02\x00" "ab\x02\x00\x02\x00pq", 10));
  EXPECT_EQ(build_login_record(0, "ab", "pq", ""), "");
  // A digest input that cannot fit in the block is not sent.
  EXPECT_EQ(build_login_record(1, "a", std::string(500, 'p'), std::string(12, 'c')), "");
}

TEST_F(LoginTest, ForgottenSessionIsReopenedAndTheFrameRebuilt) {
  s.set_buffer_path(g.folder());
  start();
  ASSERT_EQ(s.load_settings("app0", ""), 2);
  server_connection* c = s.find_application("app0");
  const uint32_t old_id = s.session_id;
  EXPECT_EQ(g.forget(), 1);
  frame_spec spec = c->spec(6, std::string(4, '\0'));
  ASSERT_TRUE(s.send_with_recovery(spec, c));
  EXPECT_EQ(s.receive_answer_tag(spec, c), "tol");
  EXPECT_NE(s.session_id, old_id);
  EXPECT_EQ(g.stat("nat"), 1);
  EXPECT_EQ(g.stat("open_restored"), 1);
  EXPECT_EQ(g.stat("catalogue0"), 3);  // login, reload, the resent frame
  // Without a connection to reload the session is closed.
  EXPECT_EQ(g.forget(), 1);
  frame_spec close_spec;
  close_spec.code = 2;
  ASSERT_TRUE(s.send_frame(close_spec));
  EXPECT_EQ(s.receive_answer_tag(close_spec, nullptr), "nat");
  EXPECT_EQ(s.session_id, 0u);
}

TEST(SocketMode, OpenLoginAndRecoveryOverTcp) {
  gisserver_process g;
  ASSERT_TRUE(g.start({}, true));
  server_session s;
  s.http_mode = false;
  s.address = "127.0.0.1";
  s.port = g.socket_port;
  EXPECT_EQ(s.connect_socket(), 0);
  ASSERT_EQ(s.open(), 1);
  ASSERT_EQ(s.load_settings("app2", "USER=bianchi;PASS=pw2"), 2);
  server_connection* c = s.find_application("app2");
  EXPECT_EQ(g.forget(), 1);
  frame_spec spec = c->spec(6, std::string(4, '\0'));
  ASSERT_TRUE(s.send_with_recovery(spec, c));
  EXPECT_EQ(s.receive_answer_tag(spec, c), "tol");
  uint32_t length;
  ASSERT_TRUE(s.read_u32(length));
  std::string rest;
  EXPECT_TRUE(s.read_bytes(length, rest));
  EXPECT_TRUE(s.close());
  EXPECT_EQ(g.stat("close"), 1);
  EXPECT_EQ(g.stat("post"), 0);
  EXPECT_GT(g.stat("socket"), 5);

  server_session nowhere;
  nowhere.http_mode = false;
  nowhere.address = "no-such-host.invalid";
  nowhere.port = 1;
  EXPECT_EQ(nowhere.connect_socket(), 4);
  EXPECT_EQ(nowhere.open(), 0);
}

}  // namespace
}  // namespace velmo
