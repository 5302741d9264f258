// scripts/demo run twice in a row, as a new user would, with the main
// program driven through the modal hook offscreen (tolmview_demo_driver):
// the first run makes the demo database, the second reuses it, and both log
// in to the server they started on a free port.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/app_fixture.h"
#include "client/user_settings.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/net/child_process.h"
#include "server/server_connection.h"
#include "server/server_error.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/program_run.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

struct demo_run {
  int code = -1;
  std::vector<std::string> lines;
  bool said(const std::string& start) const {
    for (const std::string& l : lines)
      if (starts_with(l, start)) return true;
    return false;
  }
  // The port of "demo: serving DB on 127.0.0.1:PORT; ...".
  std::string port() const {
    for (const std::string& l : lines) {
      const size_t at = l.find("on 127.0.0.1:");
      if (starts_with(l, "demo: serving") && at != std::string::npos)
        return l.substr(at + 13, l.find(';', at) - at - 13);
    }
    return {};
  }
};

TEST(DemoScript, RunsTwiceInARowReusingTheDatabaseAndLogsIn) {
  testing::app_folders folders;
  const std::string dir = folders.dir.file("demo");
  const std::vector<std::pair<std::string, std::string>> env = {
      {"VELMO_DEMO_PROGRAM", std::string(VELMO_BINARY_DIR) + "/bin/tolmview_demo_driver"},
      {"VELMO_REGISTRY", folders.registry_file()},
      {"XDG_DATA_HOME", folders.dir.file("data")},
      {"TMPDIR", folders.dir.path()},
      {"QT_QPA_PLATFORM", "offscreen"},
  };
  auto run = [&] {
    demo_run r;
    platform::net::child_process p;
    EXPECT_TRUE(p.start("/bin/bash",
                        {std::string(VELMO_SOURCE_DIR) + "/scripts/demo", "--dir", dir, "--build",
                         VELMO_BINARY_DIR},
                        env));
    p.close_stdin();
    std::string line;
    while (p.read_line(line, 120000)) r.lines.push_back(line);
    r.code = p.wait();
    return r;
  };
  const demo_run first = run();
  ASSERT_TRUE(platform::path_exists(dir + "/demo.db"));
  const demo_run second = run();
  EXPECT_FALSE(second.said("demo: making")) << "the database is made once";
  struct Case {
    const char* what;
    const demo_run& r;
    const char* database;
  } cases[] = {{"first", first, "demo: making the demo database"},
               {"second", second, "demo: using the demo database"}};
  for (const Case& c : cases) {
    std::string all;
    for (const std::string& l : c.r.lines) all += l + "\n";
    EXPECT_EQ(c.r.code, 0) << c.what << ":\n" << all;
    EXPECT_TRUE(c.r.said(c.database)) << c.what << ":\n" << all;
    EXPECT_TRUE(c.r.said("logged in: year ")) << c.what << ":\n" << all;
    EXPECT_FALSE(c.r.said("box: ")) << c.what << ":\n" << all;
    EXPECT_NE(c.r.port(), "") << c.what << ":\n" << all;
  }
  // The program's settings name the last run's server.
  settings_store s;
  ASSERT_TRUE(load_user_settings(s));
  EXPECT_EQ(s.get("port", kUserSection, ""), second.port());
  EXPECT_EQ(s.get("server", kUserSection, ""), "127.0.0.1");
  // Nothing is left beside the database but what the demo made.
  for (const auto& e : platform::list_folder(dir))
    EXPECT_FALSE(starts_with(e.name, ".making.")) << e.name;
}

// The demo's orthophoto as the main program asks for it: "" when the
// server drew it, else the server's error.
std::string orthophoto_outcome(int32_t port) {
  server_session s;
  s.address = "127.0.0.1";
  s.port = port;
  s.resource = "";
  if (s.open() != 1) return "no server";
  if (s.load_settings("tolmviewv2", "USER=demo;PASS=demo") != 2) return "no login";
  server_connection* c = s.find_application("tolmviewv2");
  if (c == nullptr) return "no connection";
  // id_raster of flight 1 over 100 m of the first sheet, 64 x 64 pixels.
  std::string bytes;
  auto value = [&](const void* v, size_t n) {
    bytes.push_back('\x01');
    bytes.append(static_cast<const char*>(v), n);
  };
  const double rect[4] = {2479208, 4640108, 2479308, 4640008};
  for (double d : rect) value(&d, 8);
  const int32_t flight = 1, side = 64, quality = 80;
  value(&flight, 4);
  for (double d : rect) value(&d, 8);
  value(&side, 4);
  value(&side, 4);
  value(&quality, 4);
  service_reply r;
  r.connection = c;
  r.service = c->share_service("id_raster");
  if (!r.service) return "no id_raster";
  r.kind = 5;
  r.request_id = c->execute_request(bytes, 5, r.service.get());
  for (int i = 0; i < 300 && r.request_id != 0; ++i) {
    c->poll_reply(r);
    if (r.state != reply_pending && r.state != reply_none) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (r.state == reply_complete) return "";
  server_error e;
  e.from_reply(r);
  return "error " + std::to_string(e.error_code) + ": " + e.error_text;
}

// `scripts/demo --server-only` on a new folder, as the README's steps for
// every program use it: a port of its own, the repository list and the
// programs' settings naming it, a line to start each program, the
// orthophoto drawn (the folder was made aside and moved in), and the
// user's registry untouched.
TEST(DemoScript, ServerOnlyServesANewFolderOnAnyPortForEveryProgram) {
  testing::app_folders folders;
  const std::string dir = folders.dir.file("nuova/demo");
  platform::net::child_process p;
  ASSERT_TRUE(p.start("/bin/bash",
                      {std::string(VELMO_SOURCE_DIR) + "/scripts/demo", "--server-only", "--dir",
                       dir, "--build", VELMO_BINARY_DIR},
                      {{"VELMO_REGISTRY", ""}, {"TMPDIR", folders.dir.path()}}));
  p.close_stdin();
  demo_run r;
  std::string line, all;
  while (p.read_line(line, 120000)) {
    r.lines.push_back(line);
    all += line + "\n";
    if (line == "demo: Ctrl-C stops the server") break;
  }
  ASSERT_TRUE(r.said("demo: Ctrl-C stops the server")) << all;
  const std::string port = r.port();
  ASSERT_NE(port, "") << all;
  EXPECT_NE(port, "8080");

  std::string list;
  ASSERT_TRUE(platform::read_file(dir + "/repository/demo.config", list));
  EXPECT_NE(list.find("<port>" + port + "</port>"), std::string::npos) << list;
  EXPECT_TRUE(r.said("demo: the programs' settings are in the registry " + dir + "/registry"))
      << all;
  struct Case {
    const char* program;
    std::string wants;
  } cases[] = {
      {"  data console:", "TARNO_REPOSITORY=" + dir + "/repository"},
      {"  Setupdesk:", "TARNO_REPOSITORY=" + dir + "/repository"},
      {"  Vinework:", "VELMO_REGISTRY=" + dir + "/registry"},
      {"  Vineloader:", "VELMO_REGISTRY=" + dir + "/registry"},
      {"  Peoplebook:", "Peoplebook demo demo \"127.0.0.1;gis;;" + port + "\""},
      {"  main program:", "VELMO_REGISTRY=" + dir + "/registry"},
  };
  for (const Case& c : cases) {
    bool found = false;
    for (const std::string& l : r.lines)
      found = found || (starts_with(l, c.program) && l.find(c.wants) != std::string::npos);
    EXPECT_TRUE(found) << c.program << " " << c.wants << "\n" << all;
  }
  EXPECT_EQ(orthophoto_outcome(string_to_int(port)), "");
  {
    // The demo's own registry names the server for the main program and the
    // wine list programs (USER of TolmviewV2).
    testing::scoped_env demo_registry{"VELMO_REGISTRY", dir + "/registry"};
    settings_store s;
    ASSERT_TRUE(load_user_settings(s));
    EXPECT_EQ(s.get("PORT", kUserSection, ""), port);
    EXPECT_EQ(s.get("SERVER", kUserSection, ""), "127.0.0.1");
  }
  settings_store mine;
  EXPECT_FALSE(load_user_settings(mine)) << "the user's registry is not written";
  EXPECT_EQ(p.terminate(10000), 0);
}

// tolmview-settings takes the names the program reads, with values of
// their kind, and refuses anything else with its usage, writing nothing.
TEST(DemoScript, TolmviewSettingsRefusesWhatTheProgramWouldNotRead) {
  testing::app_folders folders;
  const std::string tool = std::string(VELMO_BINARY_DIR) + "/bin/tolmview-settings";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;  // in the output
  } cases[] = {
      {{"--help"}, 0, "usage: tolmview-settings NAME=VALUE"},
      {{}, 2, "usage: tolmview-settings NAME=VALUE"},
      {{"FOO=bar"}, 2, "unknown name FOO"},
      {{"port=abc"}, 2, "port=abc: the value is no port"},
      {{"port=0"}, 2, "is no port"},
      {{"port=65536"}, 2, "is no port"},
      {{"server=127.0.0.1", "port=80x"}, 2, "is no port"},
      {{"server="}, 2, "is no address"},
      {{"proxy=a;b"}, 2, "holds a \";\""},
      {{"SERVER_RASTER=10.0.0.1;r;x/rstsrv/"}, 2, "is not ADDRESS;LABEL;PATH;PORT"},
      {{"port"}, 2, "port is not NAME=VALUE"},
      {{"Port=8123", "server=127.0.0.1", "proxy="}, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    const testing::program_run r = testing::run_program(tool, c.args);
    const std::string& out = r.text;
    EXPECT_EQ(r.code, c.code) << what << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << what << "\n" << out;
    settings_store s;
    const bool written = load_user_settings(s);
    if (c.code != 0) {
      EXPECT_FALSE(written && s.has("FOO", kUserSection)) << what;
      EXPECT_FALSE(written) << what << ": nothing is written";
    } else if (!c.args.empty() && c.args[0] != "--help") {
      ASSERT_TRUE(written);
      EXPECT_EQ(s.get("port", kUserSection, ""), "8123");
      EXPECT_EQ(s.get("server", kUserSection, ""), "127.0.0.1");
    }
  }
}

}  // namespace
}  // namespace velmo
