// The request log: its text form, its bounds, and the hook that serves it
// with the catalogue command that takes a service out.
#include "gisserver/request_log.h"

#include <gtest/gtest.h>

#include <string>

#include "server/server_connection.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

TEST(RequestLog, TextFormAndBounds) {
  request_log log;
  log.add("load_isole", 1, std::string("\x01\x00\x00", 3));
  log.add("?", 2, "");
  EXPECT_EQ(log.text(), "load_isole 1 010000\n? 2 \n");
  log.clear();
  EXPECT_EQ(log.text(), "");
  for (size_t i = 0; i < request_log::kMaxEntries + 5; ++i) log.add("s" + std::to_string(i), 1, "");
  EXPECT_EQ(log.size(), request_log::kMaxEntries);
  EXPECT_EQ(log.text().substr(0, 3), "s5 ");  // the oldest went first
  // The byte budget drops the oldest as well; one oversized request keeps
  // only its name.
  log.clear();
  const std::string half(request_log::kMaxBytes / 2 + 1, 'x');
  log.add("a", 1, half);
  log.add("b", 1, half);
  EXPECT_EQ(log.size(), 1u);
  log.add("c", 1, std::string(request_log::kMaxBytes + 1, 'y'));
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(log.text().substr(log.text().size() - 5), "c 1 \n");
}

TEST(RequestLog, ServedAndClearedByTheHook) {
  velmo::testing::gisserver_process g;
  ASSERT_EQ(g.command({"service", "app0", "kept", "1", "--sql", "SELECT 1", "--columns", "v:2"}),
            0);
  ASSERT_EQ(g.command({"service", "app0", "gone", "1", "--sql", "SELECT 1"}), 0);
  ASSERT_EQ(g.command({"unservice", "app0", "gone"}), 0);
  EXPECT_EQ(g.command({"unservice", "app0", "never_there"}), 1) << "nothing to take out";
  ASSERT_TRUE(g.start());
  velmo::server_session s;
  s.address = "127.0.0.1";
  s.port = g.port;
  s.resource = "gis";
  ASSERT_EQ(s.open(), 1);
  ASSERT_EQ(s.load_settings("app0", "USER=rossi;PASS=secret"), 2);
  velmo::server_connection* c = s.find_application("app0");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->share_service("gone"), nullptr);
  auto kept = c->share_service("kept");
  ASSERT_NE(kept, nullptr);
  const std::string params("\x01\x2A\x00\x00\x00", 5);
  ASSERT_NE(c->execute_request(params, 1, kept.get()), 0u);
  auto log = g.requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].service, "kept");
  EXPECT_EQ(log[0].kind, 1);
  EXPECT_EQ(log[0].params, params);
  EXPECT_TRUE(g.requests().empty());  // cleared by the first read
}

}  // namespace
}  // namespace gisserver
