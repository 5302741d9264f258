// The download plug-in's two C++ services, run in process on a small
// database: the island centroids (a holed island whose centroid is worked
// out by hand) and the municipality decodes of a list of codes. The SQL
// services are pinned by the plug-in's tests against the demo.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "core/coding.h"
#include "core/geometry_blob.h"
#include "gisserver/database.h"
#include "gisserver/download_services.h"
#include "gisserver/entity_tables.h"
#include "gisserver/services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/tests/param_bytes.h"
#include "platform/base/temp_dir.h"
#include "server/service_reply.h"

namespace gisserver {
namespace {

using testing::params;

constexpr double kEast = 2480000.0, kNorth = 4640000.0;

// Reads the packed rows of a reply back, value by value.
class rows_reader {
 public:
  explicit rows_reader(const service_result& r) {
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(velmo::inflate_data_block(r.bytes(), count, data));
  }
  uint8_t u8() { return at < data.size() ? data[at++] : 0xFF; }
  uint32_t u32() {
    const uint32_t v = at + 4 <= data.size() ? velmo::decode_fixed32(data.data() + at) : 0;
    at += 4;
    return v;
  }
  std::string bytes(size_t n) {
    std::string s;
    if (at + n <= data.size()) s.assign(reinterpret_cast<const char*>(data.data() + at), n);
    at += n;
    return s;
  }
  std::string text() {  // present, u16 n, n bytes
    EXPECT_EQ(u8(), 1);
    const uint16_t n = uint16_t(u8() | u8() << 8);
    return bytes(n);
  }
  int32_t integer() {
    EXPECT_EQ(u8(), 1);
    return int32_t(u32());
  }
  bool done() const { return at == data.size(); }

  uint32_t count = 0;
  std::vector<uint8_t> data;
  size_t at = 0;
};

class DownloadServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.open(dir.file("g.db"), true)) << db.error();
    ASSERT_TRUE(create_entity_tables(db)) << db.error();
    ASSERT_TRUE(put_download_services(db, "tvlt")) << db.error();
  }
  service_result run(const std::string& name, int32_t kind, const params& p) {
    const std::string user = "demo";
    const service_settings settings;
    for (const service_row& s : db.services_of("tvlt"))
      if (s.name == name) return service_runner(db).run(s, kind, p.b, {user, 1, settings});
    ADD_FAILURE() << name << " is not in the catalogue";
    return {};
  }
  void island(int64_t id, int64_t year, int64_t sector, const std::string& province,
              velmo::polygon shape) {
    velmo::geometry_value value = std::move(shape);
    std::vector<uint8_t> blob = velmo::geometry_to_new_blob(velmo::geometry_kind::polygon, value);
    statement st(db.handle(),
                 "INSERT INTO isole(id_ilo, anno, id_foglio, superficie, cod_nazionale, "
                 "tipo_lavorazione, tipo_isola, lavorata, provincia, settore, titolare, geom) "
                 "VALUES(?1, ?2, 1, 0, ?3, 'C', 'DIS', 'N', ?4, ?5, 'Tenuta', ?6)");
    st.bind(1, id).bind(2, year).bind(3, "IT" + std::to_string(id)).bind(4, province);
    st.bind(5, sector).bind_blob(6, std::string(blob.begin(), blob.end()));
    ASSERT_EQ(st.step(), SQLITE_DONE) << sqlite3_errmsg(db.handle());
  }

  platform::temp_dir dir;
  gis_database db;
};

velmo::vertex_list ring(double x1, double y1, double x2, double y2, bool clockwise) {
  velmo::vertex_list r;
  r.points = {{kEast + x1, kNorth + y1},
              {kEast + x2, kNorth + y1},
              {kEast + x2, kNorth + y2},
              {kEast + x1, kNorth + y2}};
  if (clockwise) std::swap(r.points[1], r.points[3]);
  return r;
}

TEST_F(DownloadServices, IslandCentroidsOfASectorYearAndProvince) {
  // A 100 m square less a 50 m square at its north-east corner: the L's
  // centroid is (100^2 x 50 - 50^2 x 75) / 7500 = 41.67 m from the corner
  // both ways.
  velmo::polygon holed;
  holed.add_contour(ring(0, 0, 100, 100, true), 0);
  holed.add_contour(ring(50, 50, 100, 100, false), 1);
  velmo::polygon plain;
  plain.add_contour(ring(200, 0, 210, 10, false), 0);
  island(7, 2025, 1, "VL", holed);
  island(8, 2025, 1, "VL", plain);
  island(9, 2025, 2, "VL", plain);   // another sector
  island(10, 2026, 1, "VL", plain);  // another year
  island(11, 2025, 1, "PG", plain);  // another province

  rows_reader r(run("centroidi_isole", 1, params().i(1).i(2025).t("VL")));
  ASSERT_EQ(r.count, 2u);
  struct Case {
    int32_t id;
    double x, y;
  } cases[] = {{7, 125.0 / 3, 125.0 / 3}, {8, 205, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(r.u8(), 1) << c.id;  // a geometry
    ASSERT_EQ(r.u32(), 17u) << c.id;
    const std::string blob = r.bytes(17);
    velmo::geometry_kind kind = velmo::geometry_kind::none;
    velmo::geometry_value point;
    ASSERT_TRUE(
        velmo::geometry_from_blob(reinterpret_cast<const uint8_t*>(blob.data()), 17, kind, point));
    ASSERT_EQ(kind, velmo::geometry_kind::point);
    EXPECT_NEAR(std::get<velmo::geo_point>(point).x, kEast + c.x, 1e-6) << c.id;
    EXPECT_NEAR(std::get<velmo::geo_point>(point).y, kNorth + c.y, 1e-6) << c.id;
    EXPECT_EQ(r.integer(), c.id);
    EXPECT_EQ(r.text(), "IT" + std::to_string(c.id));
  }
  EXPECT_TRUE(r.done());
  // A sector that matches none: no rows; a block that is not i, i, t: refused.
  EXPECT_EQ(rows_reader(run("centroidi_isole", 1, params().i(0).i(2025).t("VL"))).count, 0u);
  EXPECT_EQ(run("centroidi_isole", 1, params().i(1).t("2025").t("VL")).status, 2);
}

TEST_F(DownloadServices, MunicipalitiesOfTheCodesAsked) {
  ASSERT_TRUE(
      db.exec("INSERT INTO comuni VALUES(1, 'Valdoliva', 'VL', x'00');"
              "INSERT INTO comuni VALUES(2, 'Montalto', 'PG', x'00');"
              "INSERT INTO fogli VALUES(1, 1, 1, 101, 1, x'00', 0, 0, 0, 0);"
              "INSERT INTO fogli VALUES(2, 2, 1, 102, 1, x'00', 0, 0, 0, 0);"
              "INSERT INTO particelle VALUES(1001, 1, 1, 'V001', '1', x'00', 0, 0, 0, 0);"
              "INSERT INTO particelle VALUES(1002, 2, 1, 'V001', '2', x'00', 0, 0, 0, 0);"
              "INSERT INTO particelle VALUES(2001, 3, 2, 'M002', '1', x'00', 0, 0, 0, 0);"))
      << db.error();
  // In item order, each code once, an unknown one left out.
  rows_reader r(
      run("scaricaDecodificheComu", 13,
          params().item().t("M002").item().t("ZZZZ").item().t("V001").item().t("M002").end()));
  ASSERT_EQ(r.count, 2u);
  struct Case {
    const char* code;
    const char* name;
    const char* province;
    int32_t id;
  } cases[] = {{"M002", "Montalto", "PG", 2}, {"V001", "Valdoliva", "VL", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(r.text(), c.code);
    EXPECT_EQ(r.text(), c.name);
    EXPECT_EQ(r.text(), c.province);
    EXPECT_EQ(r.integer(), 1);  // FLAG_CATA
    EXPECT_EQ(r.integer(), c.id);
    EXPECT_EQ(r.integer(), 0);  // ID_SEZIONE
  }
  EXPECT_TRUE(r.done());
  EXPECT_EQ(rows_reader(run("scaricaDecodificheComu", 13, params().end())).count, 0u);
}

// The tree units of the download are the server's own, ids and values as
// the office holds them, of the list's declared parcels of the
// municipality only.
TEST_F(DownloadServices, TreeUnitsAreTheServersOwn) {
  ASSERT_TRUE(
      db.exec("INSERT INTO comuni VALUES(1, 'Valdoliva', 'VL', x'00');"
              "INSERT INTO fogli VALUES(1, 1, 1, 101, 1, x'00', 0, 0, 0, 0);"
              "INSERT INTO particelle VALUES(1001, 1, 1, 'V001', '1', x'00', 0, 0, 0, 0);"
              "INSERT INTO particelle VALUES(1002, 2, 1, 'V001', '2', x'00', 0, 0, 0, 0);"
              "INSERT INTO particelle VALUES(2001, 3, 1, 'M002', '1', x'00', 0, 0, 0, 0);"
              "INSERT INTO lavorazioni VALUES(11, 2025, 'demo', 'VL', 'a');"
              "INSERT INTO tvlt_dich_particelle VALUES(11, 1001, 1, 'B1'), (11, 2001, 1, 'B2');"))
      << db.error();
  // Four units of 1001 (the office's, not one per soil polygon), one each
  // of 1002 (not declared) and 2001 (another municipality).
  for (const auto& [parcel, unit] : std::vector<std::pair<int, int>>{
           {1001, 4}, {1001, 2}, {1001, 9}, {1001, 1}, {1002, 1}, {2001, 1}}) {
    statement st(
        db.handle(),
        "INSERT INTO tolmunar VALUES(?1, ?2, 2, ?2, 100 * ?2, 0, 5, 6, 40 + ?2, 1990 + ?2, "
        "'V', 1, 2, 3, '30' || ?2, 10 * ?2, 4, 2025, 5, 6, 'IT-' || ?2, 0, ?2)");
    st.bind(1, int64_t(parcel)).bind(2, int64_t(unit));
    ASSERT_EQ(st.step(), SQLITE_DONE) << sqlite3_errmsg(db.handle());
  }
  rows_reader r(run("tolmunar", 1, params().t("V001").t("11")));
  ASSERT_EQ(r.count, 4u);
  for (const int unit : {1, 2, 4, 9}) {
    EXPECT_EQ(r.integer(), unit);        // unar
    EXPECT_EQ(r.integer(), 2) << unit;   // tipo_unar
    EXPECT_EQ(r.integer(), unit);        // gruppo
    EXPECT_EQ(r.integer(), 100 * unit);  // area
    for (const int v : {5, 6, 40 + unit, 1990 + unit}) EXPECT_EQ(r.integer(), v) << unit;
    EXPECT_EQ(r.text(), "V");
    for (const int v : {1, 2, 3}) EXPECT_EQ(r.integer(), v) << unit;
    EXPECT_EQ(r.text(), "30" + std::to_string(unit));  // cod_varieta
    EXPECT_EQ(r.integer(), 10 * unit);                 // num_pian_prod
    for (const int v : {4, 5, 6}) EXPECT_EQ(r.integer(), v) << unit;
    EXPECT_EQ(r.text(), "IT-" + std::to_string(unit));
    EXPECT_EQ(r.integer(), 0);  // supplementari
    EXPECT_EQ(r.integer(), 1001);
    EXPECT_EQ(r.integer(), unit);  // prog_poligono
    EXPECT_EQ(r.integer(), 2025);  // campagna
  }
  EXPECT_TRUE(r.done());
}

}  // namespace
}  // namespace gisserver
