// The orthophoto and map-sheet catalogues of the demo against the real
// gisserver, called through the server client with parameter blocks
// written byte by byte; the replies are read in the forms the clients read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/bin_store.h"
#include "core/recordset.h"
#include "gisserver/tests/param_bytes.h"
#include "gisserver/tests/service_call.h"
#include "server/server_connection.h"
#include "server/server_error.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using testing::params;

class OrthoServices : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(g.db().c_str());
    ASSERT_EQ(velmo::testing::gisserver_command({"demo", g.db()}), 0);
  }
  void start() {
    ASSERT_TRUE(g.start());
    session.address = "127.0.0.1";
    session.port = g.port;
    session.resource = "gis";
    ASSERT_EQ(session.open(), 1);
    ASSERT_EQ(session.load_settings("tolmviewv2", "USER=demo;PASS=demo"), 2);
    c = session.find_application("tolmviewv2");
    ASSERT_NE(c, nullptr);
  }
  velmo::service_reply call(const std::string& service, const std::string& bytes, int32_t kind) {
    return testing::call_service(c, service, bytes, kind);
  }
  // The reply's rows as "a|b|c" texts, loaded into a table of the
  // destination's definition.
  std::vector<std::string> rows(const velmo::service_reply& r, const char* definition) {
    std::vector<std::string> out;
    uint32_t count = 0;
    std::vector<uint8_t> inflated;
    EXPECT_TRUE(velmo::inflate_data_block(r.data(), count, inflated));
    if (count == 0) return out;
    velmo::bin_store plain(0);
    if (velmo::read_payload(r, plain) != 0) {
      ADD_FAILURE() << "no rows";
      return out;
    }
    const uint32_t n = uint32_t(plain.get_int());
    velmo::recordset rs(velmo::geometry_kind::none, "t", definition);
    EXPECT_TRUE(rs.read_bin_store(plain, "", r.service->columns, n));
    EXPECT_EQ(plain.remaining(), 0u);
    for (rs.first(); !rs.eof(); rs.next()) {
      std::string line;
      for (int32_t i = 0; i < rs.current_record()->schema()->column_count(); ++i)
        line += (i ? "|" : "") + rs.current_record()->get_text_at(i);
      out.push_back(line);
    }
    return out;
  }

  velmo::testing::gisserver_process g;
  velmo::server_session session;
  velmo::server_connection* c = nullptr;
};

TEST_F(OrthoServices, SheetsAndFlightsMeetingABox) {
  start();
  struct Case {
    const char* service;
    const char* definition;
    double x1, y1, x2, y2;
    std::vector<std::string> want;
  } cases[] = {
      {"elenco_mappe",
       "codice string,descrizione string,provincia string",
       2479100,
       4639700,
       2479200,
       4639800,
       {"VL1|valdoliva_foglio_1.tif|VL"}},
      {"elenco_mappe",
       "codice string,descrizione string,provincia string",
       2478000,
       4639000,
       2482000,
       4641000,
       {"VL1|valdoliva_foglio_1.tif|VL", "VL2|valdoliva_foglio_2.tif|VL"}},
      {"elenco_mappe",
       "codice string,descrizione string,provincia string",
       1600000,
       5000000,
       1600100,
       5000100,
       {}},
      {"elenco_voli",
       "codice string,descrizione string,ovrid int",
       2479100,
       4639700,
       2479200,
       4639800,
       {"1|Volo 2021 - 0,5 m|0", "2|Volo 2018 - 1 m (foglio 1)|0"}},
      {"elenco_voli",
       "codice string,descrizione string,ovrid int",
       2480500,
       4639700,
       2480600,
       4639800,
       {"1|Volo 2021 - 0,5 m|0"}},
      {"elenco_voli",
       "codice string,descrizione string,ovrid int",
       2401000,
       4601000,
       2401100,
       4601100,
       {"3|Volo 2020 - altro comune|0"}},
  };
  for (const Case& k : cases) {
    const velmo::service_reply r = call(k.service, params().box(k.x1, k.y1, k.x2, k.y2).b, 1);
    ASSERT_EQ(r.state, velmo::reply_complete) << k.service << " " << k.x1;
    EXPECT_EQ(rows(r, k.definition), k.want) << k.service << " " << k.x1;
  }
  // A box whose corners are not ordered, or cut short, is refused.
  for (const std::string& bad :
       {params().box(2479200, 4639700, 2479100, 4639800).b, params().f64(2479100).b}) {
    const velmo::service_reply r = call("elenco_voli", bad, 1);
    EXPECT_EQ(r.state, velmo::reply_failed);
  }
}

TEST_F(OrthoServices, CoveragesAreOneValueStore) {
  // Edited before the start: a third coverage with an accented text.
  ASSERT_EQ(
      g.command({"service", "tolmviewv2", "getCoverages", "11", "--handler", "coverages", "--sql",
                 "SELECT codice, descrizione, minx, miny, maxx, maxy FROM coperture "
                 "UNION ALL SELECT 'cov_z', 'Città', 1.5, 2.5, 3.5, 4.5 ORDER BY 1"}),
      0);
  start();
  const velmo::service_reply r = call("getCoverages", "", 11);
  ASSERT_EQ(r.state, velmo::reply_complete);
  velmo::bin_store got(0);
  ASSERT_EQ(velmo::read_bytes(r, got), 0);
  // s32 n; per entry u16 n + codice, u16 n + descrizione (Windows-1252),
  // four f64.
  auto text = [](params& p, const std::string& t) { p.le(t.size(), 2).raw(t); };
  params want;
  want.le(3, 4);
  text(want, "cov_infrarosso_2022");
  text(want, "Infrarosso 2022");
  want.f64(2479000).f64(4639600).f64(2481000).f64(4640400);
  text(want, "cov_ortofoto_2023");
  text(want, "Copertura 2023 - 0,2 m");
  want.f64(2479000).f64(4639600).f64(2481000).f64(4640400);
  text(want, "cov_z");
  text(want, "Citt\xE0");
  want.f64(1.5).f64(2.5).f64(3.5).f64(4.5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data()), got.size()), want.b);

  // With no coverages: n = 0 and nothing else.
  ASSERT_EQ(
      g.command({"service", "tolmviewv2", "getCoverages", "11", "--handler", "coverages", "--sql",
                 "SELECT codice, descrizione, minx, miny, maxx, maxy FROM coperture "
                 "WHERE 0"}),
      0);
  c->load_catalogue();
  const velmo::service_reply none = call("getCoverages", "", 11);
  velmo::bin_store empty(0);
  ASSERT_EQ(velmo::read_bytes(none, empty), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(empty.data()), empty.size()),
            std::string(4, '\0'));
}

}  // namespace
}  // namespace gisserver
