// The main program's entity services against the real gisserver with the
// demo database, called through the server client with parameter blocks
// written from the callers' layouts; the replies load into recordsets with
// the destination layers' definitions.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/bin_store.h"
#include "core/coding.h"
#include "core/geometry_measures.h"
#include "core/hashes.h"
#include "core/recordset.h"
#include "core/zlib_buffer.h"
#include "gisserver/tests/param_bytes.h"
#include "gisserver/tests/service_call.h"
#include "platform/net/http_channel.h"
#include "server/server_connection.h"
#include "server/server_error.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace gisserver {
namespace {

using testing::compressed;
using testing::params;
using velmo::geometry_kind;

// A corner of sheet 1 (E 2,479,000, N 4,639,600), and both sheets whole.
const double kCorner[4] = {2479000, 4639600, 2479120, 4639700};
params corner() { return params().box(kCorner[0], kCorner[1], kCorner[2], kCorner[3]); }
params whole() { return params().box(2478000, 4639000, 2482000, 4641000); }

class EntityServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The demo in place of the fixture's empty database.
    std::remove(g.db().c_str());
    ASSERT_EQ(velmo::testing::gisserver_command({"demo", g.db()}), 0);
    ASSERT_TRUE(g.start());
    c = login("demo");
    ASSERT_NE(c, nullptr);
  }
  velmo::server_connection* login(const std::string& user) {
    auto s = std::make_unique<velmo::server_session>();
    s->address = "127.0.0.1";
    s->port = g.port;
    s->resource = "gis";
    if (s->open() != 1) return nullptr;
    if (s->load_settings("tolmviewv2", "USER=" + user + ";PASS=demo") != 2) return nullptr;
    velmo::server_connection* conn = s->find_application("tolmviewv2");
    sessions.push_back(std::move(s));
    return conn;
  }
  velmo::service_reply call(velmo::server_connection* conn, const std::string& service,
                            const std::string& bytes, int32_t kind = 1) {
    return testing::call_service(conn, service, bytes, kind);
  }
  static std::string error_of(const velmo::service_reply& r) {
    velmo::server_error e;
    e.from_reply(r);
    return e.error_text;
  }
  // Loads a complete reply into `rs` the way the client does: rows by
  // position; false when the rows did not all load or bytes were left.
  static bool load(const velmo::service_reply& r, velmo::recordset& rs, uint32_t& rows) {
    std::vector<uint8_t> plain;
    if (!velmo::inflate_data_block(r.data(), rows, plain)) return false;
    if (rows == 0) return rs.count() == 0;  // no rows: nothing to load
    velmo::bin_store out(0);
    if (velmo::read_payload(r, out) != 0) return false;
    rows = uint32_t(out.get_int());
    if (!rs.read_bin_store(out, "", r.service->columns, rows)) return false;
    return out.remaining() == 0 && uint32_t(rs.count()) == rows;
  }

  // The next number of a sequence, taken as the demo user ("" when none).
  std::string next_value(const std::string& sequence) {
    velmo::service_reply seq = call(c, "get_sequence", testing::params().t(sequence).b);
    velmo::recordset one(geometry_kind::none, "v", "value int");
    uint32_t rows = 0;
    if (!load(seq, one, rows) || rows != 1) return "";
    one.first();
    return one.current_record()->get_text("value");
  }

  velmo::testing::gisserver_process g;
  std::vector<std::unique_ptr<velmo::server_session>> sessions;
  velmo::server_connection* c = nullptr;
};

const char* const kTolmpart =
    "id_particella long, se_row_id long, comune string, particella string";
const char* const kTolmsuolo =
    "id_particella long, se_row_id long, prog_poligono long, cod_varieta long, "
    "data_inizio_val string,stato_colt int";
const char* const kIlo =
    "id_ilo long,superficie double,cod_nazionale string,TIPO_LAVORAZIONE string,"
    "TIPO_ISOLA string,lavorata string,controllo string,label int";
const char* const kGps =
    "polygon_id int,description string,cod_vari int,cod_tecnico string,data_rec string";
// The client's tree-unit layer.
const char* const kUnar =
    "unar int,tipo_unar int,gruppo int,area int,area_serv int,sesto_su_fila int,"
    "sesto_tra_file int,num_ceppi int,anno_impi int,forma_all string,flag_irri int,"
    "cod_dest_prod int,cod_tipo_colt int,cod_varieta string,num_pian_prod int,"
    "cod_tipo_vari int,campagna int,cod_tipo_vign int,tipo_impi int,iden_regi string,"
    "supplementari int,id_particella int,prog_poligono int";

struct service_case {
  const char* service;
  int32_t kind;
  std::string params;
  geometry_kind destination;
  const char* definition;  // the destination's definition, as the client declares it
  uint32_t min_rows, max_rows;
  std::vector<std::pair<const char*, const char*>> first;  // values of the first record
  bool windowed = false;                                   // every record meets kCorner
};

TEST_F(EntityServices, EveryServiceAnswersRowsTheDestinationLoads) {
  const auto P = [] { return params(); };
  const auto G = geometry_kind::polygon;
  const auto N = geometry_kind::none;
  const std::vector<service_case> cases = {
      {"gis_comu", 1, P().i(1).b, G, "ID_COMUNE long", 1, 1, {{"ID_COMUNE", "1"}}},
      {"gis_tavo_foglio",
       1,
       P().i(2).b,
       G,
       "ID_FOGLIO long,ID_TAVO long,TAVOLA long",
       1,
       1,
       {{"ID_FOGLIO", "2"}, {"ID_TAVO", "102"}, {"TAVOLA", "2"}}},
      {"load_tolmpart",
       1,
       corner().null().null().b,
       G,
       kTolmpart,
       4,
       60,
       {{"id_particella", "1001"},
        {"se_row_id", "501001"},
        {"comune", "V001"},
        {"particella", "1"}},
       true},
      {"load_tolmsuolo",
       1,
       corner().t("20261231").t("20261231").b,
       G,
       kTolmsuolo,
       1,
       80,
       {{"id_particella", "1001"}, {"prog_poligono", "1"}},
       true},
      // A working date before every start date hides no current polygon: a
      // save replaces all of a parcel's current soil, seen or not.
      {"load_tolmsuolo",
       1,
       corner().t("19000101").t("19000101").b,
       G,
       kTolmsuolo,
       1,
       80,
       {{"id_particella", "1001"}, {"prog_poligono", "1"}},
       true},
      {"load_tolmpiante",
       1,
       corner().t("19000101").t("19000101").b,
       geometry_kind::multipoint,
       kTolmsuolo,
       1,
       80,
       {},
       true},
      {"load_tolmpiante",
       1,
       corner().null().null().b,
       geometry_kind::multipoint,
       kTolmsuolo,
       1,
       80,
       {},
       true},
      {"load_tolmpart_foglio", 1, P().i(1).b, G, kTolmpart, 300, 300, {{"id_particella", "1001"}}},
      {"load_tolmpart_by_id", 1, P().i(1005).b, G, "", 1, 1, {}},
      {"get_ip_from_idp", 1, P().i(1005).b, N, "value string", 1, 1, {{"value", "V001/1/5"}}},
      {"elenco_particelle_foglio",
       1,
       P().i(2).b,
       N,
       "codice int,descrizione string",
       300,
       300,
       {{"codice", "2001"}}},
      {"elenco_cxf", 1, P().i(1).b, N, "codice int,descrizione string", 1, 1, {{"codice", "1"}}},
      {"segnala_bo", 2, P().i(1).t("").t("demo").b, N, "", 0, 0, {}},
      {"load_isole", 1, P().t("ulivi").b, G, kIlo, 1, 100, {{"TIPO_LAVORAZIONE", "C"}}},
      {"load_sospensioni",
       1,
       P().i(11).raw(whole().b).b,
       G,
       "id_sospensione int,codice_sospensione string,nota string",
       1,
       16,
       {{"id_sospensione", "100"}, {"codice_sospensione", "S02"}}},
      {"get_sequence", 1, P().t("SEQ_ISOLE").b, N, "value int", 1, 1, {{"value", "901"}}},
      {"get_seq_val",
       13,
       P().item().t("CALI_SEQ").item().t("CALI_SEQ").end().b,
       N,
       "seqval int",
       2,
       2,
       {{"seqval", "101"}}},
      {"get_seq_val",
       14,
       compressed(P().item().t("SEQ_SUOLO").end().b),
       N,
       "seqval int",
       1,
       1,
       {{"seqval", "20001"}}},
      {"ultima_modifica_decodifiche_unar",
       1,
       "",
       N,
       "value string",
       1,
       1,
       {{"value", "20261220093000"}}},
      {"decode_overlay",
       1,
       P().t("Sospensione").b,
       N,
       "codice string,descrizione string,ovrid int",
       3,
       3,
       {{"codice", "G"}, {"ovrid", ""}}},
      {"decode_overlay",
       1,
       P().t("DETAIL Aree a rischio").b,
       N,
       "codice string,descrizione string,ovrid int",
       2,
       2,
       {{"codice", "R1A"}}},
      {"get_tolmcods_piante",
       1,
       "",
       N,
       "cod_vari int,raggio_ext double,raggio_int double, trascura_buco int, sup_isolata int, "
       "analisi_vicinanza int",
       6,
       6,
       {{"cod_vari", "101"}, {"raggio_ext", "3"}, {"raggio_int", "1"}}},
      {"decodifiche_unar",
       1,
       "",
       N,
       "tipo_unar int,nome_campo string,codice string,descrizione string,flag string",
       50,  // the type placeholder "0 Selezionare tipo" among them
       50,
       {{"tipo_unar", "0"}, {"nome_campo", "COD_TIPO_VARI"}, {"flag", "0"}}},
      {"elenco_filtri_vari", 1, P().i(1).b, N, "cod_vari int", 3, 3, {{"cod_vari", "101"}}},
      {"get_gisparams",
       1,
       "",
       N,
       "variabile string,valore string",
       5,
       5,
       {{"variabile", "EDIT_SCALE_MAX"}, {"valore", "3000"}}},
      {"get_tolmfotf",
       1,
       "",
       N,
       "id_path int,tile_path string",
       3,
       3,
       {{"id_path", "1"}, {"tile_path", ""}}},
      {"elenco_overlays",
       1,
       P().i(2026).b,
       N,
       "ovr_id int,descrizione string,table_name string",
       3,
       3,
       {{"ovr_id", "1"}, {"table_name", "OVR_LAYER"}}},
      {"load_overlay",
       1,
       P().i(1).raw(whole().b).b,
       G,
       "pkid int,codice string,codice_dettaglio string,id_ilo int",
       1,
       100,
       {}},
      {"load_area_lav_foglio_elenco",
       1,
       P().i(13).s(1).s(0).s(0).i(1).i(2026).b,
       N,
       "comune string,particella string,id_particella long,lav string(1),sosp string(1),"
       "tipo_isola string",
       75,
       75,
       {{"comune", "V001"}, {"particella", "1"}, {"id_particella", "1001"}, {"lav", "S"}}},
      // "Tutte le particelle" (mode 3): the same 75.
      {"load_area_lav_foglio_elenco",
       1,
       P().i(13).s(0).s(0).s(1).i(1).i(2026).b,
       N,
       "comune string,particella string,id_particella long,lav string(1),sosp string(1),"
       "tipo_isola string",
       75,
       75,
       {{"id_particella", "1001"}, {"lav", "S"}}},
      {"load_area_lav_foglio_elenco",
       1,
       P().i(13).s(0).s(1).s(0).i(1).i(2026).b,
       N,
       "comune string,particella string,id_particella long,lav string(1),sosp string(1),"
       "tipo_isola string",
       1,
       74,
       {{"lav", "N"}}},
      {"load_area_lav_foglio_gis",
       1,
       P().i(13).s(1).s(0).s(0).i(1).i(2026).b,
       G,
       "id_particella long",
       75,
       75,
       {{"id_particella", "1001"}}},
      {"load_suolo_continuo",
       1,
       P().i(1).raw(corner().b).b,
       G,
       "id_suolo long,codice long",
       1,
       3,
       {{"id_suolo", "100"}},
       true},
      {"load_isole_vista", 1, P().i(2026).raw(corner().b).b, G, kIlo, 1, 10, {}, true},
      {"load_isole_foglio_prif",
       1,
       P().i(2026).i(1).null().null().i(0).i(0).t("").null().null().b,
       G,
       kIlo,
       10,
       100,
       {}},
      {"load_isole_foglio_prif",
       1,
       P().i(2026).i(1).t("N").t("N").i(0).i(0).t("VL").t("C").t("C").b,
       G,
       kIlo,
       1,
       100,
       {{"lavorata", "N"}, {"TIPO_LAVORAZIONE", "C"}}},
      {"load_isole_foglio_vassoio",
       1,
       P().i(2026).i(1).null().null().i(0).i(0).t("").null().null().t("demo").b,
       G,
       kIlo,
       1,
       100,
       {}},
      {"get_poligoni_gps", 1, whole().b, G, kGps, 8, 8, {{"cod_tecnico", "T002"}}},
      {"get_poligoni_CONDIZ_gps", 1, whole().b, G, kGps, 8, 8, {{"cod_tecnico", "T001"}}},
      {"get_scatti",
       1,
       whole().b,
       geometry_kind::point,
       "id_scatto int,cod_tecnico string,data_rec string,rotation int",
       16,
       16,
       {{"id_scatto", "100"}, {"rotation", "0"}}},
      {"get_fotocampo",
       1,
       whole().b,
       geometry_kind::point,
       "SE_ROW_ID int,ISTATP int,NOME_FOTO string,rotation int",
       16,
       16,
       {{"NOME_FOTO", "foto_100.jpg"}, {"rotation", "90"}}},
      {"get_rili_sche_vino",
       1,
       whole().b,
       G,
       "iden_sche int, data_camp string, codi_tecn string, codi_ente int, data_iniz string, "
       "sest_traf int",
       8,
       8,
       {{"codi_tecn", "T003"}, {"sest_traf", "250"}}},
      {"gis_part_cxf",
       1,
       P().i(1).b,
       G,
       "id_particella int,id_cxf int,particella string,sub string",
       20,
       20,
       {{"id_particella", "1001"}, {"sub", "A"}}},
      {"gis_fog_cxf", 1, P().i(1).b, G, "id_cxf int", 1, 1, {{"id_cxf", "1"}}},
      {"get_calib_points",
       1,
       P().i(4).i(1).null().null().b,
       N,
       "id_cali int,tarnocode int,pid int,x_orig double,y_orig double,x_dest double,y_dest double",
       3,
       3,
       {{"id_cali", "1"}, {"tarnocode", "1"}, {"pid", "1"}}},
      {"get_id_indirizzo", 1, "", N, "id_indirizzo int", 1, 1, {{"id_indirizzo", "7001"}}},
      {"anno_lavori", 1, P().t("demo").null().b, N, "anno int", 2, 2, {{"anno", "2025"}}},
      {"elenco_lavorazione",
       1,
       P().t("demo").i(2026).b,
       N,
       "id_lav int,provrif string(20),descrizione string(255)",
       1,
       1,
       {{"id_lav", "13"}, {"provrif", "VL"}}},
      {"elenco_lavori",
       1,
       P().t("demo").i(2026).b,
       N,
       "id_lavoro int,anno int,descrizione string(255)",
       1,
       1,
       {{"id_lavoro", "23"}}},
      {"elenco_tecnici",
       1,
       P().i(13).b,
       N,
       "COD_TECNICO string(20),descrizione string(255)",
       2,
       2,
       {{"COD_TECNICO", "T001"}}},
      {"set_rilievo_campo",
       3,
       P().t("T001").t("20260510").b,
       N,
       "value int",
       1,
       1,
       {{"value", "1"}}},
      {"set_rilievo_campo", 3, P().t("T999").t("20260510").b, N, "value int", 0, 0, {}},
      // The tree units of an olive parcel, its soil polygon and its plants.
      {"unar_particella_v3",
       1,
       P().i(1001).b,
       N,
       kUnar,
       2,
       4,
       {{"unar", "1"}, {"gruppo", "1"}, {"id_particella", "1001"}, {"prog_poligono", "1"}}},
      {"suolo_unar_particella_v2",
       1,
       P().i(1001).b,
       G,
       "prog_poligono int,gruppo int,cod_varieta int,area_colt double,id_particella int",
       1,
       1,
       {{"prog_poligono", "1"}, {"gruppo", "1"}, {"cod_varieta", "103"}}},
      {"piante_unar_particella_v2",
       1,
       P().i(1001).b,
       geometry_kind::multipoint,
       "prog_poligono int,cod_varieta int,nume_pian int,id_particella int",
       1,
       1,
       {{"prog_poligono", "1"}, {"id_particella", "1001"}}},
      // The row spacing of a soil polygon's units: the demo vineyard of code
      // 410 with a unit, the other without, and an olive grove.
      {"unar_sesto_particella", 1, P().i(2296).i(1).b, N, "sesto int", 1, 1, {{"sesto", "250"}}},
      {"unar_sesto_particella", 1, P().i(2290).i(1).b, N, "sesto int", 0, 0, {}},
      {"unar_sesto_particella", 1, P().i(1001).i(1).b, N, "sesto int", 2, 4, {{"sesto", "700"}}},
      {"data_lav_isola",
       1,
       P().i(13).i(1001).b,
       N,
       "data_lav string",
       1,
       1,
       {{"data_lav", "20260402"}}},
      // Island 1001 is a run of three or four parcels from 1001 on.
      {"part_ilo_desc",
       1,
       P().i(1001).b,
       N,
       "id_particella int,particella string",
       3,
       4,
       {{"id_particella", "1001"}, {"particella", "1"}}},
      {"part_ilo_desc", 1, P().i(999).b, N, "id_particella int,particella string", 0, 0, {}},
      {"describe_foglio",
       1,
       P().i(2).b,
       N,
       "description string",
       1,
       1,
       {{"description", "VALDOLIVA  -  Foglio 2"}}},
      {"describe_foglio", 1, P().i(3).b, N, "description string", 0, 0, {}},
  };
  for (const service_case& k : cases) {
    SCOPED_TRACE(std::string(k.service) + " kind " + std::to_string(k.kind));
    velmo::service_reply r = call(c, k.service, k.params, k.kind);
    ASSERT_EQ(r.state, velmo::reply_complete) << error_of(r);
    // The reply's columns are the destination's, in its order, after a
    // geometry column exactly when the destination has geometry.
    velmo::recordset rs(k.destination, "dest", k.definition);
    const auto& cols = r.service->columns;
    const size_t g0 = k.destination == N ? 0 : 1;
    const int32_t n = rs.schema() ? rs.schema()->column_count() : 0;
    ASSERT_EQ(cols.size(), g0 + size_t(n));
    if (g0 == 1) {
      EXPECT_EQ(cols[0].type, 6);
    }
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t t = rs.schema()->column_type(i);
      const int32_t wire = cols[g0 + size_t(i)].type;
      EXPECT_EQ(wire, t == velmo::col_long     ? 2
                      : t == velmo::col_double ? 5
                                               : 3)
          << rs.schema()->column_name(i);
    }
    uint32_t rows = 0;
    ASSERT_TRUE(load(r, rs, rows));
    EXPECT_GE(rows, k.min_rows);
    EXPECT_LE(rows, k.max_rows);
    if (rows == 0) continue;
    rs.first();
    for (const auto& [column, value] : k.first)
      EXPECT_EQ(rs.current_record()->get_text(column), value) << column;
    for (rs.first(); !rs.eof(); rs.next()) {
      velmo::geometry_value* v = rs.current_geometry();
      if (k.destination == N) continue;
      ASSERT_NE(v, nullptr);
      velmo::extent box;
      if (auto* p = std::get_if<velmo::polygon>(v)) box = velmo::polygon_bbox(*p);
      else if (auto* m = std::get_if<velmo::vertex_list>(v)) box = velmo::vertex_list_bbox(*m);
      else if (auto* q = std::get_if<velmo::geo_point>(v)) box.set(q->x, q->y, q->x, q->y);
      else FAIL() << "the geometry is not of the destination's kind";
      EXPECT_GT(box.x1, 2478000);
      EXPECT_LT(box.y2, 4641000);
      if (k.windowed) {
        EXPECT_TRUE(box.x2 >= kCorner[0] && box.x1 <= kCorner[2] && box.y2 >= kCorner[1] &&
                    box.y1 <= kCorner[3])
            << "a record outside the window";
      }
    }
  }
}

TEST_F(EntityServices, BadRequestsAreRefusedAndTheServerKeepsServing) {
  struct bad_case {
    const char* what;
    const char* service;
    int32_t kind;
    std::string params;
  };
  const std::vector<bad_case> cases = {
      {"no parameters", "gis_comu", 1, ""},
      {"a byte too many", "gis_comu", 1, params().i(1).u8(0).b},
      {"a null integer", "gis_comu", 1, params().null().b},
      {"a marker 2", "gis_comu", 1, params().u8(2).le(1, 4).b},
      {"a cut integer", "gis_comu", 1, params().u8(1).le(1, 3).b},
      {"a box with its corners swapped", "load_tolmpart", 1,
       params().box(2479100, 4639600, 2479000, 4639700).null().null().b},
      {"an empty text where a null belongs", "load_tolmpart", 1, corner().t("").null().b},
      {"a text cut short", "get_sequence", 1, params().u8(1).le(10, 2).raw("CALI").b},
      {"a list without its end", "get_seq_val", 13, params().item().t("CALI_SEQ").b},
      {"an unknown sequence", "get_seq_val", 13,
       params().item().t("CALI_SEQ").item().t("NESSUNA").end().b},
      {"a box not a number", "get_scatti", 1, params().box(0, 0, 1, 1).b.replace(0, 8, 8, '\xFF')},
      {"a compressed block that does not expand", "get_seq_val", 14, "\x05\x00\x00\x00xxxxx"},
      {"a point of another calibration", "inserisci_cali", 4,
       compressed(params()
                      .item()
                      .null()
                      .t("demo")
                      .i(1)
                      .end()
                      .item()
                      .i(500)
                      .i(4)
                      .i(1)
                      .i(1)
                      .null()
                      .t("demo")
                      .end()
                      .item()
                      .i(501)
                      .i(499)
                      .i(1)
                      .d(1)
                      .d(2)
                      .d(3)
                      .d(4)
                      .end()
                      .b)},
      {"a calibration of an unknown map", "inserisci_cali", 4,
       compressed(params()
                      .item()
                      .null()
                      .t("demo")
                      .i(1)
                      .end()
                      .item()
                      .i(500)
                      .i(4)
                      .i(77)
                      .i(1)
                      .null()
                      .t("demo")
                      .end()
                      .end()
                      .b)},
  };
  for (const bad_case& k : cases) {
    velmo::service_reply r = call(c, k.service, k.params, k.kind);
    EXPECT_EQ(r.state, velmo::reply_failed) << k.what;
    EXPECT_FALSE(error_of(r).empty()) << k.what;
  }
  // Nothing of the refused requests stayed: the sequence went on from where
  // it was, and the calibration of map 1 is still the first one.
  EXPECT_EQ(next_value("CALI_SEQ"), "101");
  uint32_t rows = 0;
  velmo::service_reply cal = call(c, "get_calib_points", params().i(4).i(1).null().null().b);
  velmo::recordset pts(geometry_kind::none, "p", "id_cali int,tarnocode int");
  ASSERT_TRUE(load(cal, pts, rows));
  pts.first();
  EXPECT_EQ(pts.current_record()->get_text("id_cali"), "1");

  // The refusal says where the block went wrong.
  EXPECT_NE(error_of(call(c, "gis_comu", params().i(1).u8(0).b)).find("Parametri non validi"),
            std::string::npos);
  // An unknown service.
  velmo::service_descriptor unknown;
  unknown.name = "nessun_servizio";
  unknown.name_hash = velmo::elf_hash_string(unknown.name);
  unknown.connection = c;
  velmo::service_reply u;
  u.connection = c;
  u.request_id = c->execute_request(params().i(1).b, 1, &unknown);
  ASSERT_NE(u.request_id, 0u);
  c->poll_reply(u);
  EXPECT_EQ(u.state, velmo::reply_no_answer);
  // A technician without the right to change gets an error for what
  // changes, and still consults.
  velmo::server_connection* verdi = login("verdi");
  ASSERT_NE(verdi, nullptr);
  velmo::service_reply denied = call(verdi, "segnala_bo", params().i(1).t("nota").t("verdi").b, 2);
  EXPECT_EQ(denied.state, velmo::reply_failed);
  EXPECT_EQ(error_of(denied), "Diritti insufficienti");
  EXPECT_EQ(call(verdi, "gis_comu", params().i(1).b).state, velmo::reply_complete);
  // The acting user is the session's: verdi's tray is not demo's.
  velmo::service_reply tray =
      call(verdi, "load_isole_foglio_vassoio",
           params().i(2026).i(1).null().null().i(0).i(0).t("").null().null().t("demo").b);
  velmo::recordset none(geometry_kind::polygon, "i", kIlo);
  ASSERT_TRUE(load(tray, none, rows));
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(call(c, "gis_comu", params().i(1).b).state, velmo::reply_complete);
}

TEST_F(EntityServices, CalibrationsAreStoredWholeFromSequenceValues) {
  // Three values of CALI_SEQ: the calibration and its two points.
  velmo::service_reply ids =
      call(c, "get_seq_val",
           params().item().t("CALI_SEQ").item().t("CALI_SEQ").item().t("CALI_SEQ").end().b, 13);
  velmo::recordset seq(geometry_kind::none, "s", "seqval int");
  uint32_t rows = 0;
  ASSERT_TRUE(load(ids, seq, rows));
  ASSERT_EQ(rows, 3u);
  std::vector<int32_t> v;
  for (seq.first(); !seq.eof(); seq.next()) v.push_back(seq.current_record()->get_long("seqval"));
  EXPECT_EQ(v, (std::vector<int32_t>{101, 102, 103}));
  const std::string block = params()
                                .item()
                                .null()
                                .t("demo")
                                .i(1)
                                .end()
                                .item()
                                .i(v[0])
                                .i(4)
                                .i(1)
                                .i(200)
                                .null()
                                .t("demo")
                                .end()
                                .item()
                                .i(v[1])
                                .i(v[0])
                                .i(1)
                                .d(2478987.5)
                                .d(4639608.25)
                                .d(2479000)
                                .d(4639600)
                                .item()
                                .i(v[2])
                                .i(v[0])
                                .i(2)
                                .d(2479987.5)
                                .d(4639608.25)
                                .d(2480000)
                                .d(4639600)
                                .end()
                                .b;
  velmo::service_reply save = call(c, "inserisci_cali", compressed(block), 4);
  ASSERT_EQ(save.state, velmo::reply_complete) << error_of(save);
  velmo::service_reply cal = call(c, "get_calib_points", params().i(4).i(1).null().null().b);
  velmo::recordset pts(geometry_kind::none, "p",
                       "id_cali int,tarnocode int,pid int,x_orig double,y_orig double,x_dest "
                       "double,y_dest double");
  ASSERT_TRUE(load(cal, pts, rows));
  ASSERT_EQ(rows, 2u);
  pts.first();
  EXPECT_EQ(pts.current_record()->get_long("id_cali"), v[0]);
  EXPECT_EQ(pts.current_record()->get_long("tarnocode"), 200);
  EXPECT_EQ(pts.current_record()->get_double("x_dest"), 2479000);
  // An empty block names no calibration: an error, and nothing stored.
  velmo::service_reply empty = call(c, "inserisci_cali", compressed(""), 4);
  EXPECT_EQ(empty.state, velmo::reply_failed);
  EXPECT_FALSE(error_of(empty).empty());
  cal = call(c, "get_calib_points", params().i(4).i(1).null().null().b);
  velmo::recordset again(geometry_kind::none, "p", "id_cali int,tarnocode int");
  ASSERT_TRUE(load(cal, again, rows));
  EXPECT_EQ(rows, 2u);
  again.first();
  EXPECT_EQ(again.current_record()->get_long("id_cali"), v[0]);
}

// An archive store request (kind 9, so compressed): name, content, no
// text, no second block.
std::string store_request(const std::string& name, size_t content_bytes) {
  params p;
  p.t(name).u8(1).le(content_bytes, 4).raw(std::string(content_bytes, 'J')).null().null();
  return compressed(p.b);
}
std::string fetch_request(int32_t id) { return params().i(id).t("x.jpg").b; }

// The id a store gave the file (the demo's archives already hold files).
int32_t stored_id(const velmo::service_reply& r) {
  uint32_t rows = 0;
  std::vector<uint8_t> plain;
  if (r.state != velmo::reply_complete || !velmo::inflate_data_block(r.data(), rows, plain) ||
      rows != 1 || plain.size() < 4)
    return -1;
  return int32_t(velmo::decode_fixed32(plain.data()));
}

// A user with the consult right only changes nothing: every change is
// refused with the rights error, and none of it is kept.
TEST_F(EntityServices, AConsultOnlyUserChangesNothing) {
  velmo::service_reply first = call(c, "storage:fotocampo", store_request("a.jpg", 100), 9);
  ASSERT_EQ(first.state, velmo::reply_complete) << error_of(first);
  velmo::server_connection* verdi = login("verdi");
  ASSERT_NE(verdi, nullptr);
  struct Case {
    const char* service;
    int32_t kind;
    std::string params;
  };
  const Case cases[] = {
      {"get_sequence", 1, params().t("CALI_SEQ").b},
      {"get_seq_val", 13, params().item().t("CALI_SEQ").end().b},
      {"storage:fotocampo", 9, store_request("b.jpg", 100)},
      {"storage:mappe", 9, store_request("m.cxf", 100)},
  };
  for (const Case& k : cases) {
    velmo::service_reply r = call(verdi, k.service, k.params, k.kind);
    EXPECT_EQ(r.state, velmo::reply_failed) << k.service;
    uint32_t code = 0;
    std::string text;
    velmo::read_status_reply(r.data(), code, &text);
    EXPECT_EQ(code, 13u) << k.service;
    EXPECT_EQ(text, "Diritti insufficienti") << k.service;
  }
  // No sequence moved, no file stored or numbered; consulting still works.
  EXPECT_EQ(next_value("CALI_SEQ"), "101");
  const int32_t id = stored_id(first);
  ASSERT_GT(id, 0);
  EXPECT_EQ(call(verdi, "storage:fotocampo", fetch_request(id), 10).state, velmo::reply_complete);
  EXPECT_EQ(call(c, "storage:fotocampo", fetch_request(id + 1), 10).state, velmo::reply_failed);
  // The demo's map sheets are files 1 to 4 of the maps' archive.
  EXPECT_EQ(call(c, "storage:mappe", fetch_request(4), 10).state, velmo::reply_complete);
  EXPECT_EQ(call(c, "storage:mappe", fetch_request(5), 10).state, velmo::reply_failed);
}

// An archive takes files up to its size limit (a setting of serve) and
// stores nothing of a larger one.
TEST_F(EntityServices, ArchiveStoresHaveASizeLimit) {
  g.stop();
  ASSERT_TRUE(g.start({"--archive-file-limit", "1"}));
  sessions.clear();
  c = login("demo");
  ASSERT_NE(c, nullptr);
  const int32_t before = stored_id(call(c, "storage:fotocampo", store_request("a.jpg", 10), 9));
  ASSERT_GT(before, 0);
  velmo::service_reply big = call(c, "storage:fotocampo", store_request("big.jpg", 1100000), 9);
  EXPECT_EQ(big.state, velmo::reply_failed);
  uint32_t code = 0;
  velmo::read_status_reply(big.data(), code);
  EXPECT_EQ(code, 22u);
  EXPECT_EQ(call(c, "storage:fotocampo", fetch_request(before + 1), 10).state, velmo::reply_failed);
  // The refused file took no id.
  EXPECT_EQ(stored_id(call(c, "storage:fotocampo", store_request("ok.jpg", 1000000), 9)),
            before + 1);
  EXPECT_EQ(call(c, "storage:fotocampo", fetch_request(before + 1), 10).state,
            velmo::reply_complete);
}

// The pages the GIS parameters point at are this server's own.
TEST_F(EntityServices, TheParameterPagesAreServedHere) {
  velmo::service_reply r = call(c, "get_gisparams", "");
  velmo::recordset p(geometry_kind::none, "p", "variabile string,valore string");
  uint32_t rows = 0;
  ASSERT_TRUE(load(r, p, rows));
  std::map<std::string, std::string> values;
  for (p.first(); !p.eof(); p.next())
    values[p.current_record()->get_text("variabile")] = p.current_record()->get_text("valore");
  const std::string base = "http://127.0.0.1:" + std::to_string(g.port) + "/";
  ASSERT_EQ(values["TV2_TOLMURL"], base + "tolmcatasto/");
  ASSERT_EQ(values["TV2_CONVOCAURL"], base + "tolmconvoca/");
  auto get = [](const std::string& url) {
    platform::net::http_channel ch;
    platform::net::answer_buffer a;
    if (ch.set_target("", 0, url, false) != platform::net::open_ok ||
        ch.send_request(nullptr, 0, a) != platform::net::send_ok)
      return ch.error_text();
    return std::string(reinterpret_cast<const char*>(a.data.get()), a.length);
  };
  struct Case {
    std::string url;
    const char* shows;
  };
  const Case cases[] = {
      {values["TV2_TOLMURL"] + "tolmviewer/storiapart.jsp?id_particella=1001",
       "Storia della particella 1001"},
      {values["TV2_CONVOCAURL"] + "isole/isola.action?op=datiGenerali&id_ilo=1001",
       "Dati generali dell&#39;isola 1001"},
      // A page not found is an HTTP 404 (its body says "Pagina non trovata").
      {values["TV2_TOLMURL"] + "tolmviewer/storiapart.jsp?id_particella=999999", "HTTP 404"},
      {values["TV2_CONVOCAURL"] + "isole/isola.action?op=datiGenerali&id_ilo=<b>", "HTTP 404"},
  };
  for (const Case& k : cases) EXPECT_NE(get(k.url).find(k.shows), std::string::npos) << k.url;
}

}  // namespace
}  // namespace gisserver
