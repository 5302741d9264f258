// The field work services against the real gisserver with the demo
// database: what each refuses (another user's name, lists that differ,
// unknown codes, ids and files, a name that leaves the archive) with
// nothing written, and what a request it takes leaves in the database.
// Parameter blocks are written byte by byte from the layouts.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/zlib_buffer.h"
#include "gisserver/database.h"
#include "gisserver/sqlite_statement.h"
#include "gisserver/tests/demo_services.h"
#include "gisserver/tests/param_bytes.h"
#include "server/server_connection.h"
#include "server/server_error.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using testing::params;

// The client's compressed form of kinds 4 and 9: u32 stream length, then
// the zlib stream.
std::string compressed(const std::string& plain) {
  std::vector<uint8_t> packed;
  velmo::zlib_deflate_buffer(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), packed);
  params p;
  p.le(packed.size() - 4, 4);
  p.raw(std::string_view(reinterpret_cast<const char*>(packed.data()) + 4, packed.size() - 4));
  return p.b;
}
std::string block(const std::string& bytes) {
  return params().u8(1).le(bytes.size(), 4).raw(bytes).b;
}
// A square polygon blob: kind 4, one outer contour of five points.
std::string square_blob(double x, double y, double side) {
  params p;
  p.u8(4).le(1, 4).u8(0).le(5, 4);
  const double xs[] = {x, x + side, x + side, x, x}, ys[] = {y, y, y + side, y + side, y};
  for (int i = 0; i < 5; ++i) p.f64(xs[i]).f64(ys[i]);
  return p.b;
}

constexpr int32_t kList = 13;
constexpr int32_t kParcel = 1005;

// The work-context block of a suspension.
params& suspension_block(params& p, const std::string& user, const std::string& code,
                         int32_t parcel, const std::string& date = "20260510") {
  return p.null().t(user).null().null().t(code).t(date).i(parcel).i(kList);
}

struct suspension {
  std::string block_user = "demo", list_user = "demo", code = "S01", date = "20260510";
  int32_t first_parcel = kParcel, second_parcel = kParcel, list = kList;
  bool polygon = true;
};

std::string suspension_params(const suspension& s) {
  params p;
  suspension_block(p.item(), s.block_user, s.code, s.first_parcel, s.date).end();
  p.item().i(s.second_parcel).i(kList).end();
  p.item().i(s.list).t(s.code).null();
  if (s.polygon) p.raw(block(square_blob(2479500, 4639900, 8)));
  else p.null();
  p.t(s.list_user).end();
  return p.b;
}

class FieldWorkServices : public testing::demo_services {
 protected:
  void SetUp() override {
    demo_services::SetUp();
    start();
    demo = login("demo");
    neri = login("neri");
    ASSERT_TRUE(demo && neri);
    ASSERT_TRUE(db.open(g.db(), false));
  }
  // "" when answered, else "error <code>"; the compressing kinds' bytes
  // are compressed first.
  std::string call(velmo::server_connection* conn, const std::string& service,
                   const std::string& bytes, int32_t kind) {
    const velmo::service_reply r = demo_services::call(
        conn, service, kind == 4 || kind == 9 ? compressed(bytes) : bytes, kind);
    if (!r.service) return "not in the catalogue";
    if (r.state == velmo::reply_complete) return "";
    velmo::server_error e;
    e.from_reply(r);
    return "error " + std::to_string(e.error_code);
  }
  // One value of the database (the first column of the first row).
  std::string value(const std::string& sql) {
    statement st(db.handle(), sql.c_str());
    return st.step() == SQLITE_ROW ? st.text(0) : "(none)";
  }

  velmo::server_connection* demo = nullptr;
  velmo::server_connection* neri = nullptr;
  gis_database db;
};

TEST_F(FieldWorkServices, ASuspensionIsTakenOnlyWholeAndFromItsUser) {
  const std::string count = "SELECT count(*) FROM sospensioni";
  const std::string before = value(count);
  struct Case {
    const char* what;
    suspension s;
    bool as_neri;
    std::string outcome;
  } cases[] = {
      {"another user's name in list 3", {.list_user = "neri"}, false, "error 13"},
      {"another user's name in a block", {.block_user = "neri"}, false, "error 13"},
      {"list 3 names another work list", {.list = 113}, false, "error 22"},
      {"a work list not the user's", {.block_user = "neri", .list_user = "neri"}, true, "error 13"},
      {"the two lists differ", {.second_parcel = 1009}, false, "error 22"},
      {"an unknown code", {.code = "Z9"}, false, "error 22"},
      {"no polygon", {.polygon = false}, false, "error 22"},
      {"a date that is none", {.date = "10/05/26"}, false, "error 22"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        call(c.as_neri ? neri : demo, "sospendi_particella_usr_lav", suspension_params(c.s), 4),
        c.outcome)
        << c.what;
  EXPECT_EQ(value(count), before) << "nothing written";
  EXPECT_EQ(value("SELECT sosp FROM lavorazione_particelle WHERE id_lav = 13 AND "
                  "id_particella = 1005"),
            "N");

  ASSERT_EQ(call(demo, "sospendi_particella_usr_lav", suspension_params({}), 4), "");
  const std::string id = value("SELECT max(id_sospensione) FROM sospensioni");
  EXPECT_EQ(value("SELECT codice_sospensione || '|' || coalesce(nota, '-') || '|' || minx || '|' "
                  "|| maxy FROM sospensioni WHERE id_sospensione = " +
                  id),
            "S01|-|2479500.0|4639908.0");
  EXPECT_EQ(value("SELECT sosp FROM lavorazione_particelle WHERE id_lav = 13 AND "
                  "id_particella = 1005"),
            "S");

  // Lifted: not by neri; an unknown id; then by its user.
  const std::string lift = params()
                               .item()
                               .i(kParcel)
                               .i(kList)
                               .end()
                               .item()
                               .i(kParcel)
                               .i(kList)
                               .end()
                               .item()
                               .i(std::stoi(id))
                               .end()
                               .b;
  EXPECT_EQ(call(neri, "cancella_sospensione_particella_lav", lift, 4), "error 13");
  EXPECT_EQ(call(demo, "cancella_sospensione_particella_lav",
                 params().end().end().item().i(999999).end().b, 4),
            "error 22");
  EXPECT_EQ(
      call(demo, "cancella_sospensione_particella_lav",
           params().item().i(kParcel).i(kList).end().end().item().i(std::stoi(id)).end().b, 4),
      "error 22")
      << "the lists differ";
  ASSERT_EQ(call(demo, "cancella_sospensione_particella_lav", lift, 4), "");
  EXPECT_EQ(value("SELECT count(*) FROM sospensioni WHERE id_sospensione = " + id), "0");
  EXPECT_EQ(value("SELECT sosp FROM lavorazione_particelle WHERE id_lav = 13 AND "
                  "id_particella = 1005"),
            "N");
}

TEST_F(FieldWorkServices, TheSplitReplacesOnlyTheParcelsOwnSoilPolygon) {
  const std::string parcel =
      value("SELECT u.id_particella FROM suolo_unar_vigneti u ORDER BY u.id_particella LIMIT 1");
  const std::string prog = value(
      "SELECT prog_poligono FROM suolo_unar_vigneti WHERE "
      "id_particella = " +
      parcel + " ORDER BY 1 LIMIT 1");
  const std::string address = value("SELECT id_indirizzo FROM utenti_dati WHERE utente = 'demo'");
  const int32_t p = std::stoi(parcel), n = std::stoi(prog), a = std::stoi(address);
  const std::string soil =
      "SELECT group_concat(prog_poligono || ':' || cod_varieta, ',') FROM "
      "(SELECT * FROM suolo WHERE id_particella = " +
      parcel + " ORDER BY prog_poligono, cod_varieta)";
  const std::string before = value(soil);
  auto pieces = [&](int32_t parcel_id, int32_t number, int32_t code) {
    return params()
        .item()
        .i(parcel_id)
        .i(number)
        .i(1)
        .i(418)
        .raw(block(square_blob(2479500, 4639900, 5)))
        .item()
        .i(parcel_id)
        .i(number)
        .i(1)
        .i(code)
        .raw(block(square_blob(2479505, 4639900, 5)))
        .end();
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string outcome;
  } cases[] = {
      {"another user", pieces(p, n, 417).item().i(p).i(a).t("neri").end().b, "error 13"},
      {"another address", pieces(p, n, 417).item().i(p).i(a + 1).t("demo").end().b, "error 13"},
      {"a code other than 418 and 417", pieces(p, n, 410).item().i(p).i(a).t("demo").end().b,
       "error 22"},
      {"a polygon the parcel has not", pieces(p, 99, 417).item().i(p).i(a).t("demo").end().b,
       "error 22"},
      {"a piece of another parcel", pieces(p + 1, n, 417).item().i(p).i(a).t("demo").end().b,
       "error 22"},
      {"no piece", params().end().item().i(p).i(a).t("demo").end().b, "error 22"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(call(demo, "scomposizione_vigneti", c.bytes, 4), c.outcome) << c.what;
  EXPECT_EQ(value(soil), before) << "nothing written";

  ASSERT_EQ(
      call(demo, "scomposizione_vigneti", pieces(p, n, 417).item().i(p).i(a).t("demo").end().b, 4),
      "");
  // The first piece keeps the number, the second takes the next free one.
  const std::string top =
      value("SELECT max(prog_poligono) FROM suolo WHERE id_particella = " + parcel);
  EXPECT_EQ(value("SELECT group_concat(cod_varieta, ',') FROM (SELECT cod_varieta FROM suolo "
                  "WHERE id_particella = " +
                  parcel + " AND (prog_poligono = " + prog + " OR prog_poligono = " + top +
                  ") ORDER BY prog_poligono)"),
            "418,417");
  EXPECT_GT(std::stoi(top), n);
}

TEST_F(FieldWorkServices, ShotsAndPhotosChangeOnlyForTheirUserAndKnownIds) {
  const std::string shot = value("SELECT min(id_scatto) FROM scatti");
  const std::string photo = value("SELECT min(se_row_id) FROM foto_campo");
  struct Case {
    const char* what;
    const char* service;
    std::string bytes;
    std::string outcome;
  } cases[] = {
      {"a shot in another name", "canc_scatto", params().t("neri").i(std::stoi(shot)).b,
       "error 13"},
      {"an unknown shot", "canc_scatto", params().t("demo").i(999999).b, "error 22"},
      {"a photo in another name", "canc_foto_campo", params().t("neri").i(std::stoi(photo)).b,
       "error 13"},
      {"an unknown photo", "canc_foto_campo", params().t("demo").i(999999).b, "error 22"},
      {"a name not of the file", "inse_foto_campo",
       params().i(kParcel).i(std::stoi(shot)).i(1).t("demo").t("arc2.jpg").b, "error 22"},
      {"an unknown file", "inse_foto_campo",
       params().i(kParcel).i(std::stoi(shot)).i(999).t("demo").t("arc999.jpg").b, "error 22"},
      {"an unknown shot to attach to", "inse_foto_campo",
       params().i(kParcel).i(999999).i(1).t("demo").t("arc1.jpg").b, "error 22"},
      {"an unknown parcel", "inse_foto_campo",
       params().i(999999).i(std::stoi(shot)).i(1).t("demo").t("arc1.jpg").b, "error 22"},
  };
  for (const Case& c : cases) EXPECT_EQ(call(demo, c.service, c.bytes, 2), c.outcome) << c.what;
  EXPECT_EQ(value("SELECT count(*) FROM scatti WHERE id_scatto = " + shot), "1");
  EXPECT_EQ(value("SELECT count(*) FROM foto_campo WHERE se_row_id = " + photo), "1");

  // A store under a key that leaves the archive is refused.
  const std::string content = params().u8(1).le(4, 4).raw("\xFF\xD8\xFF\xE0").b;
  for (const char* key : {"../x.jpg", "7/../../x.jpg", "C:x.jpg", "/x.jpg", "7//x.jpg"})
    EXPECT_EQ(call(demo, "storage:fotocampo", params().t(key).raw(content).null().null().b, 9),
              "error 22")
        << key;
  // A photo attached: at the shot, named into the province's folder.
  ASSERT_EQ(
      call(demo, "storage:fotocampo", params().t("V001/1/5/a.jpg").raw(content).null().null().b, 9),
      "");
  const std::string file = value("SELECT max(id) FROM archive_files");
  ASSERT_EQ(call(demo, "inse_foto_campo",
                 params()
                     .i(kParcel)
                     .i(std::stoi(shot))
                     .i(std::stoi(file))
                     .t("demo")
                     .t("arc" + file + ".jpg")
                     .b,
                 2),
            "");
  EXPECT_EQ(value("SELECT name FROM archive_files WHERE id = " + file), "007\\arc" + file + ".jpg");
  EXPECT_EQ(value("SELECT f.istatp || '|' || (f.geom = s.geom) || '|' || (f.rotation = s.rotation) "
                  "FROM foto_campo f, scatti s WHERE s.id_scatto = " +
                  shot + " AND f.nome_foto = 'arc" + file + ".jpg'"),
            "7|1|1");
  ASSERT_EQ(call(demo, "canc_scatto", params().t("demo").i(std::stoi(shot)).b, 2), "");
  EXPECT_EQ(value("SELECT count(*) FROM scatti WHERE id_scatto = " + shot), "0");
}

}  // namespace
}  // namespace gisserver
