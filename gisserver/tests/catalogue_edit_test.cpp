// Taking a service out of a catalogue and injecting its failure from the
// command line, each keeping the rest of the service's row.
#include <gtest/gtest.h>

#include <algorithm>

#include "gisserver/database.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using velmo::testing::gisserver_command;

const service_row* find(const std::vector<service_row>& rows, const std::string& name) {
  auto it = std::find_if(rows.begin(), rows.end(), [&](const service_row& s) { return s.name == name; });
  return it == rows.end() ? nullptr : &*it;
}

TEST(CatalogueEdit, UnserviceAndFailChangeOnlyTheNamedServiceOfTheApplication) {
  velmo::testing::gisserver_process g;
  const std::string db = g.db();
  ASSERT_EQ(gisserver_command({"service", db, "app0", "a", "1", "--columns", "v:2", "--sql",
                               "SELECT 1", "--delay-polls", "2"}),
            0);
  ASSERT_EQ(gisserver_command({"service", db, "app0", "b", "1", "--sql", "SELECT 2"}), 0);
  ASSERT_EQ(gisserver_command({"service", db, "*", "c", "1", "--sql", "SELECT 3"}), 0);

  EXPECT_EQ(gisserver_command({"fail", db, "app0", "a", "77", "Foglio inesistente"}), 0);
  EXPECT_EQ(gisserver_command({"fail", db, "app1", "a", "77"}), 1) << "not a service of app1";
  EXPECT_EQ(gisserver_command({"fail", db, "app0", "zz", "77"}), 1);
  EXPECT_EQ(gisserver_command({"fail", db, "app0", "a"}), 1);
  EXPECT_EQ(gisserver_command({"unservice", db, "app0", "b"}), 0);
  EXPECT_EQ(gisserver_command({"unservice", db, "app0", "b"}), 1) << "already gone";
  EXPECT_EQ(gisserver_command({"unservice", db, "app0", "c"}), 1) << "c is every application's";

  gis_database d;
  ASSERT_TRUE(d.open(db, false));
  std::vector<service_row> rows = d.services_of("app0");
  const service_row* a = find(rows, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->fail_code, 77);
  EXPECT_EQ(a->fail_text, "Foglio inesistente");
  EXPECT_EQ(a->sql, "SELECT 1");
  EXPECT_EQ(a->columns, "v:2");
  EXPECT_EQ(a->delay_polls, 2);
  EXPECT_EQ(find(rows, "b"), nullptr);
  EXPECT_NE(find(rows, "c"), nullptr);

  EXPECT_EQ(gisserver_command({"fail", db, "app0", "a", "0"}), 0);
  EXPECT_EQ(gisserver_command({"unservice", db, "*", "c"}), 0);
  rows = d.services_of("app0");
  EXPECT_EQ(find(rows, "a")->fail_code, 0);
  EXPECT_EQ(find(rows, "a")->fail_text, "");
  EXPECT_EQ(find(rows, "c"), nullptr);
}

}  // namespace
}  // namespace gisserver
