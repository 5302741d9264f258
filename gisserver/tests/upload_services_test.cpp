// The upload plug-in's request "carica_dati", run in process: a request
// written from the format's description is stored value by value; one that
// breaks the format, names another user or address, or fills a
// cross-compliance list is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/geometry_blob.h"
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
    // Parcel 1001 in demo's own work list: an upload names only those.
    ASSERT_TRUE(
        db.exec("INSERT INTO lavorazioni VALUES(11, 2025, 'demo', 'VL', 'a');"
                "INSERT INTO lavorazione_particelle VALUES(11, 1001, 'N', 'N', 'A')"));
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

namespace gisserver {
namespace {

std::string blob_of(velmo::geometry_kind kind, velmo::geometry_value v) {
  const std::vector<uint8_t> b = velmo::geometry_to_new_blob(kind, v);
  return std::string(b.begin(), b.end());
}
std::string square_blob(double x, double y) {
  velmo::polygon p;
  p.add_contour(velmo::vertex_list{{{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}}}, 0);
  return blob_of(velmo::geometry_kind::polygon, p);
}
// The upper-case hex of bytes, as SQLite's hex() writes them.
std::string to_hex(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) out += {kHex[c >> 4], kHex[c & 15]};
  return out;
}
params& block(params& p, const std::string& b) { return p.u8(1).le(b.size(), 4).raw(b); }

// The field work of parcel 1001 (lists 1-3): two soil polygons, one plant
// group and GPS polygons of tolerance 5 and 0; `soil_parcel` names the
// parcel of the second soil polygon; `technician`, when given, is the
// sixth value of the worked parcels.
params field_work(int32_t soil_parcel = 1001, const char* technician = nullptr) {
  params p;
  for (int list = 0; list < 3; ++list) {
    p.item().date(2025, 6, 14, 23, 59, 59).t("demo").i(1001).date(2025, 6, 15).date(2025, 6, 15);
    if (technician) p.t(technician);
    p.end();
  }
  const int32_t soil[][2] = {{1001, 301}, {soil_parcel, 302}};
  for (int n = 0; n < 2; ++n) {
    p.item().i(n + 1).date(9999, 12, 31).i(2025).t("demo").date(2025, 6, 15).d(100.0);
    block(p, square_blob(2479000 + 20 * n, 4639600)).i(soil[n][1]).i(7001).i(soil[n][0]).s(0);
  }
  p.end();
  p.item().i(1).date(9999, 12, 31).i(2025).t("demo").date(2025, 6, 15).i(2);
  block(p, blob_of(velmo::geometry_kind::multipoint,
                   velmo::vertex_list{{{2479001, 4639601}, {2479003, 4639603}}}));
  p.i(301).i(7001).i(1001).end().end();            // and no tree units
  p.end().end();                                   // shooting points, photos
  for (int list = 9; list <= 13; ++list) p.end();  // cross-compliance, GPS points
  p.item().i(0);
  block(p, square_blob(2479000, 4639700)).d(0).t("T").i(5).i(301).t("T001").date(2025, 6, 15, 10);
  p.i(8).i(10).end();
  p.item().i(0);
  block(p, square_blob(2479020, 4639700)).d(0).t("P").i(302).t("T001").date(2025, 6, 15, 11);
  p.i(9).i(9).end();
  return p;
}

class UploadApplied : public UploadService {
 protected:
  void SetUp() override {
    UploadService::SetUp();
    ASSERT_TRUE(db.exec(
        "INSERT INTO particelle VALUES(1001, 51001, 1, 'V001', '1', x'00', 0, 0, 0, 0), "
        "(1002, 51002, 1, 'V001', '2', x'00', 0, 0, 0, 0);"
        "INSERT INTO lavorazioni VALUES(12, 2025, 'verdi', 'VL', 'b');"
        "INSERT INTO lavorazione_particelle VALUES(12, 1001, 'N', 'N', 'A'), (11, 1002, 'N', 'N', "
        "'A');"
        "INSERT INTO suolo VALUES(1, 1001, 51001, 1, 300, '20200101000000', NULL, x'01', 0, 0, 0, "
        "0), (2, 1002, 51002, 1, 300, '20200101000000', NULL, x'02', 0, 0, 0, 0);"
        "INSERT INTO piante VALUES(1, 1001, 51001, 1, 300, '20200101000000', NULL, x'03', 0, 0, "
        "0, 0);"));
  }
  using rows = std::vector<std::string>;
};

TEST_F(UploadApplied, TheFieldWorkBecomesTheCurrentStateAndTheOldGoesToHistory) {
  const service_result r = run(field_work().b);
  ASSERT_EQ(r.status, 1) << r.bytes().substr(std::min<size_t>(7, r.bytes().size()));
  const std::string first = square_blob(2479000, 4639600), second = square_blob(2479020, 4639600);
  struct Case {
    const char* sql;
    rows want;
  } const cases[] = {
      {"SELECT id_particella || ' ' || se_row_id || ' ' || prog_poligono || ' ' || cod_varieta || "
       "' ' || data_inizio_val || ' ' || minx || ' ' || maxy FROM suolo ORDER BY id",
       {"1002 51002 1 300 20200101000000 0.0 0.0",
        "1001 51001 1 301 20250615000000 2479000.0 4639610.0",
        "1001 51001 2 302 20250615000000 2479020.0 4639610.0"}},
      {"SELECT hex(geom) FROM suolo WHERE id_particella = 1001 ORDER BY prog_poligono",
       {to_hex(first), to_hex(second)}},
      {"SELECT id || ' ' || data_fine_val || ' ' || id_salvataggio FROM suolo_storico",
       {"1 20250614235959 0"}},
      {"SELECT id || ' ' || data_fine_val FROM piante_storico", {"1 20250614235959"}},
      {"SELECT id_particella || ' ' || cod_varieta || ' ' || minx FROM piante WHERE "
       "data_inizio_val = '20250615000000'",
       {"1001 301 2479001.0"}},
      // Only the user's own work list holds the parcel worked.
      {"SELECT id_lav || ' ' || id_particella || ' ' || lav FROM lavorazione_particelle ORDER BY "
       "id_lav, id_particella",
       {"11 1001 S", "11 1002 N", "12 1001 N"}},
      {"SELECT id_lav || ' ' || id_particella || ' ' || utente || ' ' || data_rilievo FROM "
       "particelle_lavorate",
       {"11 1001 demo 20250615000000"}},
      {"SELECT description || ' ' || cod_vari || ' ' || cod_tecnico || ' ' || data_rec || ' ' || "
       "condiz || ' ' || minx FROM gps_poligoni ORDER BY polygon_id",
       {"T 301 T001 20250615100000 0 2479000.0", "P 302 T001 20250615110000 0 2479020.0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(column(c.sql), c.want) << c.sql;
}

// The worked parcel records the technician of the work list; an older
// request without one, or an empty one, leaves it unknown.
TEST_F(UploadApplied, TheWorkedParcelSaysWhoWorkedIt) {
  struct Case {
    const char* technician;
    const char* stored;
  } const cases[] = {{"T001", "T001"}, {"", "NULL"}, {nullptr, "NULL"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(db.exec("DELETE FROM particelle_lavorate; DELETE FROM tvlt_carichi_impronte"));
    const service_result r = run(field_work(1001, c.technician).b);
    ASSERT_EQ(r.status, 1) << (c.technician ? c.technician : "none");
    EXPECT_EQ(column("SELECT coalesce(tecnico, 'NULL') FROM particelle_lavorate"), rows{c.stored})
        << (c.technician ? c.technician : "none");
  }
}

// An upload is applied once; one naming a parcel outside the user's own
// work lists, or under another user's lock, is refused whole.
TEST_F(UploadApplied, ARepeatChangesNothingAndForeignOrLockedParcelsAreRefused) {
  ASSERT_EQ(run(field_work().b).status, 1);
  const service_result again = run(field_work().b);
  EXPECT_EQ(again.status, 1) << "a resend after a lost reply succeeds";
  EXPECT_EQ(column("SELECT count(*) FROM tvlt_carichi"), rows{"1"});
  EXPECT_EQ(column("SELECT count(*) FROM gps_poligoni"), rows{"2"});
  EXPECT_EQ(column("SELECT count(*) FROM suolo_storico"), rows{"1"});
  ASSERT_TRUE(db.exec(
      "CREATE TABLE IF NOT EXISTS edit_locks(id INTEGER PRIMARY KEY, tipo TEXT, utente TEXT, "
      "minx REAL, miny REAL, maxx REAL, maxy REAL, geom BLOB, creato TEXT, rilasciato TEXT, "
      "rilasciato_da TEXT);"
      "INSERT INTO particelle VALUES(1003, 51003, 1, 'V001', '3', x'00', 2479500, 4639500, "
      "2479600, 4639600);"
      "INSERT INTO lavorazione_particelle VALUES(11, 1003, 'N', 'N', 'A');"
      "INSERT INTO edit_locks VALUES(5, 'E', 'neri', 2479550, 4639550, 2479700, 4639700, x'00', "
      "'x', NULL, NULL), (6, 'E', 'demo', 2479000, 4639000, 2480000, 4640000, x'00', 'x', NULL, "
      "NULL);"));
  // The same work on another parcel: its list 1 names it.
  auto on_parcel = [](int32_t parcel) {
    std::string b = field_work().b;
    const std::string from = std::string("\x01\xE9\x03\x00\x00", 5);  // i 1001
    const std::string to =
        std::string("\x01", 1) + std::string(reinterpret_cast<char*>(&parcel), 4);
    for (size_t at = b.find(from); at != std::string::npos; at = b.find(from, at + 5))
      b.replace(at, 5, to);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  } const cases[] = {
      {"a parcel in none of demo's lists", on_parcel(1004),
       "Particella 1004 non in un elenco di lavorazione dell'utente demo"},
      {"a parcel under neri's lock", on_parcel(1003), "Particella 1003 bloccata da neri (ID: 5)"},
  };
  for (const Case& c : cases) {
    const service_result r = run(c.bytes);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(std::string(r.bytes()).find(c.why), std::string::npos)
        << c.what << ": " << std::string(r.bytes());
  }
  EXPECT_EQ(column("SELECT count(*) FROM tvlt_carichi"), rows{"1"});
  EXPECT_EQ(column("SELECT count(*) FROM suolo WHERE id_particella = 1003"), rows{"0"});
}

TEST_F(UploadApplied, SoilOfAParcelNotWorkedRefusesTheWholeRequest) {
  const service_result r = run(field_work(1002).b);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(std::string(r.bytes()).find("suolo della particella 1002 non lavorata"),
            std::string::npos);
  EXPECT_TRUE(column("SELECT id_carico FROM tvlt_carichi").empty());
  EXPECT_EQ(column("SELECT id FROM suolo ORDER BY id"), (rows{"1", "2"}));
  EXPECT_TRUE(column("SELECT id FROM suolo_storico").empty());
  EXPECT_EQ(column("SELECT lav FROM lavorazione_particelle WHERE id_particella = 1001"),
            (rows{"N", "N"}));
  EXPECT_TRUE(column("SELECT polygon_id FROM gps_poligoni").empty());
}

}  // namespace
}  // namespace gisserver
