// scripts/demo run twice in a row, as a new user would, with the main
// program driven through the modal hook offscreen (tolmview_demo_driver):
// the first run makes the demo database, the second reuses it, and both log
// in to the server they started on a free port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/app_fixture.h"
#include "client/user_settings.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/net/child_process.h"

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

}  // namespace
}  // namespace velmo
