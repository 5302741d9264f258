// The command line as a newcomer meets it: an unknown command is named with
// the usage, `serve` keeps the demo's repository list on the port it serves,
// so every program reaches the demo on any port, and a port in use is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gisserver/demo_console.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/net/child_process.h"
#include "testsupport/gisserver.h"
#include "testsupport/program_run.h"

namespace gisserver {
namespace {

velmo::testing::program_run run_merged(const std::vector<std::string>& args) {
  return velmo::testing::run_program(velmo::testing::gisserver_program(), args);
}

TEST(GisserverCli, AnUnknownCommandIsNamedWithTheUsage) {
  platform::temp_dir t;
  struct Case {
    std::vector<std::string> args;
    const char* first_line;
  } cases[] = {
      {{"foo"}, "gisserver: unknown command foo"},
      {{"foo", t.file("g.db")}, "gisserver: unknown command foo"},
      {{"servee", t.file("g.db"), "--listen", "127.0.0.1:0"}, "gisserver: unknown command servee"},
  };
  for (const Case& c : cases) {
    const velmo::testing::program_run r = run_merged(c.args);
    EXPECT_EQ(r.code, 2) << c.args[0];
    EXPECT_EQ(r.text.rfind(std::string(c.first_line) + "\n", 0), 0u) << r.text;
    EXPECT_NE(r.text.find("usage: gisserver COMMAND DB"), std::string::npos) << r.text;
  }
  // A known command without its database still says so.
  const velmo::testing::program_run init = run_merged({"init"});
  EXPECT_EQ(init.code, 1);
  EXPECT_EQ(init.text, "gisserver: init: the database is missing\n");
  EXPECT_FALSE(platform::path_exists(t.file("g.db")));
}

std::string repository(const velmo::testing::gisserver_process& g) {
  std::string text;
  EXPECT_TRUE(platform::read_file(g.folder() + "repository/demo.config", text));
  return text;
}

TEST(GisserverCli, ServeKeepsTheDemoRepositoryOnThePortItServes) {
  velmo::testing::gisserver_process g;
  std::remove(g.db().c_str());
  ASSERT_EQ(velmo::testing::gisserver_command({"demo", g.db()}), 0);
  ASSERT_NE(repository(g).find("<port>8080</port>"), std::string::npos);
  std::string as_written = repository(g);
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(g.start()) << run;
    ASSERT_NE(g.port, 8080);
    const std::string old_port = "<port>8080</port>";
    std::string want = as_written;
    want.replace(want.find(old_port), old_port.size(),
                 "<port>" + std::to_string(g.port) + "</port>");
    EXPECT_EQ(repository(g), want) << "run " << run << ": only the port changes";
    EXPECT_EQ(g.stop(), 0);
  }
  // A list that cannot be written keeps its port; the demo is served all the same.
  g.stop();
  ASSERT_TRUE(platform::write_file_atomic(g.folder() + "repository/demo.config", as_written));
  std::filesystem::create_directory(g.folder() + "repository/demo.config.new");
  ASSERT_TRUE(g.start());
  EXPECT_EQ(repository(g), as_written);
  EXPECT_GT(g.port, 0);
  g.stop();
  std::filesystem::remove(g.folder() + "repository/demo.config.new");

  // A list a person edited is theirs: it stays as it is.
  const std::string edited = "<server>\n  <name>Mio</name>\n  <port>9000</port>\n</server>\n";
  ASSERT_TRUE(platform::write_file_atomic(g.folder() + "repository/demo.config", edited));
  ASSERT_TRUE(g.start());
  EXPECT_EQ(repository(g), edited);
}

// A second server on a port in use must not start beside the first (the two
// would share its connections): it says so and ends with a non-zero code, and
// the first one goes on serving.
TEST(GisserverCli, ASecondServerOnAPortInUseEndsSayingSo) {
  velmo::testing::gisserver_process first;
  ASSERT_TRUE(first.start({}, true));
  const std::string http = "127.0.0.1:" + std::to_string(first.port);
  const std::string socket = std::to_string(first.socket_port);
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string taken;
  } cases[] = {
      {"the HTTP port", {"--listen", http}, http},
      {"the socket port",
       {"--listen", "127.0.0.1:0", "--socket-port", socket},
       "127.0.0.1:" + socket},
  };
  for (const Case& c : cases) {
    // Run by hand, not to its end: a second server that did start would serve on.
    std::vector<std::string> sh{"-c", "\"$0\" \"$@\" 2>&1", velmo::testing::gisserver_program(),
                                "serve", first.db()};
    sh.insert(sh.end(), c.options.begin(), c.options.end());
    platform::net::child_process second;
    ASSERT_TRUE(second.start("/bin/sh", sh));
    second.close_stdin();
    std::string text, line;
    while (second.read_line(line, 10000)) text += line + "\n";
    // Its output ended: it is ending, unless the reading gave up on a server serving on.
    int code = -1;
    bool ended = second.try_wait(&code);
    for (int waits = 0; !ended && waits < 100; ++waits) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ended = second.try_wait(&code);
    }
    if (!ended) {
      ADD_FAILURE() << c.what << ": the second server serves: " << text;
      second.terminate();
      continue;
    }
    EXPECT_EQ(code, 1) << c.what << ": " << text;
    EXPECT_EQ(text, "gisserver: cannot listen on " + c.taken + ": address in use\n") << c.what;
    EXPECT_FALSE(first.stats().empty()) << c.what << ": the first server no longer answers";
  }
}

}  // namespace
}  // namespace gisserver
