// The upload plug-in's request "carica_dati", run in process: a request
// written from the format's description is stored value by value; one that
// breaks the format, names another user or address, or fills a
// cross-compliance list is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gisserver/database.h"
#include "gisserver/entity_tables.h"
#include "gisserver/services.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/tests/param_bytes.h"
#include "gisserver/upload_services.h"
#include "platform/base/temp_dir.h"
#include "server/service_reply.h"

namespace gisserver {
namespace {

using testing::params;

// The parts of a request: a worked parcel (lists 1-3), a soil polygon
// (4), a shooting point (7) and its photo (8), the rest empty.
struct request_parts {
  std::string user = "demo";
  int32_t address = 7001;
  bool condition_item = false;  // an item in list 9
  int month = 6;
};

params request(const request_parts& r) {
  params p;
  for (int list = 0; list < 3; ++list)
    p.item()
        .date(2025, r.month, 14, 23, 59, 59)
        .t(r.user)
        .i(1001)
        .date(2025, 6, 15)
        .date(2025, 6, 15)
        .end();
  p.item().i(1).date(9999, 12, 31).i(2026).t(r.user).date(2025, 6, 15).d(100.0).null().i(301);
  p.i(r.address).i(1001).s(0).end();
  p.end().end();  // plants, tree units
  const std::string point(21, '\x01');
  p.item().date(2025, 6, 15, 10, 30).t("T001").i(90).t(r.user);
  p.u8(1).le(point.size(), 4).raw(point).i(30001).end();
  p.item().i(1001).i(30001).i(7).t(r.user).t("arc7.jpg").end();
  if (r.condition_item) p.item();
  for (int list = 9; list <= 15; ++list) p.end();
  return p;
}

class UploadService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.open(dir.file("g.db"), true)) << db.error();
    ASSERT_TRUE(create_entity_tables(db)) << db.error();
    ASSERT_TRUE(db.exec("INSERT INTO utenti_dati VALUES('demo', 7001), ('verdi', 7002)"));
    std::string why;
    ASSERT_TRUE(put_upload_services(db, "tvlt", "tolmviewv2", why)) << why;
  }
  service_result run(const std::string& bytes) {
    const service_settings settings;
    for (const service_row& s : db.services_of("tvlt"))
      if (s.name == "carica_dati")
        return service_runner(db).run(s, 4, testing::compressed(bytes), {"demo", 3, settings});
    ADD_FAILURE() << "carica_dati is not in the catalogue";
    return {};
  }
  std::vector<std::string> column(const char* sql) {
    std::vector<std::string> out;
    statement st(db.handle(), sql);
    while (st.step() == SQLITE_ROW) out.push_back(st.text(0));
    return out;
  }

  platform::temp_dir dir;
  gis_database db;
};

TEST_F(UploadService, AWholeRequestIsStoredValueByValue) {
  const service_result r = run(request({}).b);
  ASSERT_EQ(r.status, 1) << r.bytes().substr(std::min<size_t>(7, r.bytes().size()));
  EXPECT_EQ(column("SELECT utente FROM tvlt_carichi"), std::vector<std::string>{"demo"});
  // 3 x 5 + 11 + 6 + 5 values.
  EXPECT_EQ(column("SELECT count(*) FROM tvlt_carico_valori"), std::vector<std::string>{"37"});
  struct Case {
    int list, position;
    const char* value;
  } const cases[] = {
      {1, 1, "20250614235959"}, {3, 3, "1001"},  {4, 2, "99991231000000"},
      {4, 6, "100.0"},          {4, 7, ""},      {4, 11, "0"},
      {7, 1, "20250615103000"}, {7, 6, "30001"}, {8, 5, "arc7.jpg"},
  };
  for (const Case& c : cases) {
    const std::string sql = "SELECT coalesce(valore, '') FROM tvlt_carico_valori WHERE lista = " +
                            std::to_string(c.list) +
                            " AND posizione = " + std::to_string(c.position);
    EXPECT_EQ(column(sql.c_str()), std::vector<std::string>{c.value})
        << c.list << "/" << c.position;
  }
}

TEST_F(UploadService, MalformedOrForeignRequestsAreRefusedWhole) {
  const std::string good = request({}).b;
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;  // in the refusal's text
  } const cases[] = {
      {"empty", "", "Parametri non validi"},
      {"cut short", good.substr(0, good.size() - 1), "Parametri non validi"},
      {"a byte more", good + std::string(1, '\0'), "Parametri non validi"},
      {"fourteen lists", good.substr(0, good.size() - 2), "Parametri non validi"},
      {"another user", request({"verdi"}).b, "Utente non valido: verdi"},
      {"another address", request({"demo", 7002}).b, "Sorgente non valida: 7002"},
      {"a cross-compliance item", request({"demo", 7001, true}).b, "lista 9 non vuota"},
      {"month 13", request({"demo", 7001, false, 13}).b, "Parametri non validi"},
  };
  for (const Case& c : cases) {
    const service_result r = run(c.bytes);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(std::string(r.bytes()).find(c.why), std::string::npos) << c.what;
  }
  EXPECT_TRUE(column("SELECT id_carico FROM tvlt_carichi").empty());
  EXPECT_TRUE(column("SELECT id_carico FROM tvlt_carico_valori").empty());
}

TEST_F(UploadService, TheConditionOverlayIsTheFirstThePatternMatches) {
  ASSERT_TRUE(
      db.exec("INSERT INTO tvlt_overlay_condiz VALUES(12, 'Condizionalita 2008'), "
              "(9, 'Condizionalita 2009'), (15, 'Altro 2008')"));
  const std::vector<service_row> rows = db.services_of("tvlt");
  const service_row* service = nullptr;
  for (const service_row& s : rows)
    if (s.name == "get_id_condiz") service = &s;
  ASSERT_NE(service, nullptr);
  struct Case {
    const char* pattern;
    std::vector<int32_t> ids;
  } const cases[] = {
      {"%2008%", {12}}, {"%2010%", {}}, {"x' OR '1'='1", {}}, {"Condizionalita 2009", {9}}};
  const service_settings settings;
  for (const Case& c : cases) {
    const service_result r =
        service_runner(db).run(*service, 1, params().t(c.pattern).b, {"demo", 1, settings});
    ASSERT_EQ(r.status, 1) << c.pattern;
    uint32_t count = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(velmo::inflate_data_block(r.bytes(), count, data)) << c.pattern;
    std::vector<int32_t> ids;
    for (size_t at = 0; at + 5 <= data.size() && data[at] == 1; at += 5) {
      int32_t id = 0;
      std::memcpy(&id, &data[at + 1], 4);
      ids.push_back(id);
    }
    EXPECT_EQ(count, c.ids.size()) << c.pattern;
    EXPECT_EQ(ids, c.ids) << c.pattern;
  }
}

}  // namespace
}  // namespace gisserver
