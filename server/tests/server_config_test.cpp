#include <gtest/gtest.h>

#include "core/text_utils.h"
#include "server/server_config.h"

namespace velmo {
namespace {

TEST(ServerConfig, DefaultsAndTheRecordText) {
  server_config c;
  EXPECT_EQ(c.name, "server");
  EXPECT_EQ(c.port, 80);
  EXPECT_EQ(c.address, "");
  EXPECT_EQ(c.resource, "");
  EXPECT_TRUE(c.default_user_name.empty() && c.connection_auth.empty() && c.applications.empty() &&
              c.source.empty());
  // A text of fewer than four parts leaves the defaults.
  EXPECT_FALSE(parse_server_record("10.0.0.5;principale;gis", c));
  EXPECT_EQ(c.name, "server");
  EXPECT_EQ(c.port, 80);
  ASSERT_TRUE(parse_server_record("10.0.0.5;principale;;8080", c));
  EXPECT_EQ(c.address, "10.0.0.5");
  EXPECT_EQ(c.resource, "");
  EXPECT_EQ(c.port, 8080);
  EXPECT_EQ(server_record_text(c), "10.0.0.5;principale;;8080");
}

}  // namespace
}  // namespace velmo
