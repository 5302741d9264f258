// The decode tables of a login against the demo server: the batch, the
// tree-unit table's cache file and its timestamp.
#include "client/decode_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/login_content_fixture.h"
#include "core/recordset.h"
#include "platform/base/fs.h"

namespace velmo {
namespace {

using testing::int_param_hex;
using testing::kDemoUnarRows;
using testing::kDemoUnarTimestamp;
using testing::text_param_hex;

using names = std::vector<std::string>;

const names kAllSix = {"ultima_modifica_decodifiche_unar", "decode_overlay", "get_tolmcods_piante",
                       "decode_overlay", "decodifiche_unar", "elenco_filtri_vari"};

names with_server_tables(names n) {
  n.push_back("get_gisparams");
  n.push_back("get_tolmfotf");
  return n;
}
names without(names n, const std::string& service) {
  std::erase(n, service);
  return n;
}

class DecodeTables : public testing::login_content_test {
 protected:
  std::string cache_file(const std::string& timestamp = kDemoUnarTimestamp) {
    return app.work_folder + "codici_unar." + timestamp;
  }
  std::vector<std::string> work_files() {
    std::vector<std::string> out;
    for (const auto& e : platform::list_folder(app.work_folder)) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST(UnarCachePath, OnlyFourteenDigitsNameAFileInsideTheWorkFolder) {
  struct Case {
    const char* timestamp;
    const char* taken;
  } cases[] = {{"20260115093000", "20260115093000"}, {"19000101000000", "19000101000000"},
               {"../../x", "19000101000000"},        {"2011", "19000101000000"},
               {"202601150930001", "19000101000000"}, {"2026011509300a", "19000101000000"},
               {"", "19000101000000"},               {"2026/115093000", "19000101000000"},
               {"\xd9\xa0" "026011509300", "19000101000000"}};
  for (const Case& c : cases) {
    EXPECT_EQ(unar_timestamp_or_default(c.timestamp), c.taken) << c.timestamp;
    EXPECT_EQ(unar_cache_path("/w/tolmviewv2/", unar_timestamp_or_default(c.timestamp)),
              std::string("/w/tolmviewv2/codici_unar.") + c.taken);
  }
  EXPECT_EQ(unar_cache_path("/w/tolmviewv2/", "../../x"), "") << "never joined unchecked";
  EXPECT_EQ(unar_cache_path("", kDemoUnarTimestamp), "") << "no work folder, no cache";
  EXPECT_EQ(unar_cache_path("/w/tolmviewv2", kDemoUnarTimestamp), "");
}

TEST_F(DecodeTables, TheBatchGoesInOrderWithItsParametersAndRefillsEachDestination) {
  start();
  // Former contents of every destination go when its reply arrives.
  put_stale("cod_sospensione", "codice", "OLD");
  put_stale("cod_stato_suolo", "codice", "OLD");
  put_stale("tolmunar_deco", "codice", "OLD");
  put_stale("filtro_cod_controllo", "cod_vari", "999");
  put_stale("tolmcods_piante", "cod_vari", "999");
  doc.LoadDecodeTables();

  const std::vector<std::string> log = sent();
  const std::vector<std::string> expected = {
      "ultima_modifica_decodifiche_unar 1 ",
      "decode_overlay 1 " + text_param_hex("Sospensione"),
      "get_tolmcods_piante 1 ",
      "decode_overlay 1 " + text_param_hex("Stato coltura"),
      "decodifiche_unar 1 ",
      "elenco_filtri_vari 1 " + int_param_hex(1),
      "get_gisparams 1 ",
      "get_tolmfotf 1 "};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(boxes.empty());

  EXPECT_EQ(column("cod_sospensione", "codice"), (names{"G", "S01", "S02"}));
  EXPECT_EQ(column("cod_sospensione", "descrizione"),
            (names{"Generica, con annotazione", "Contestazione in corso", "Verifica documentale"}));
  EXPECT_EQ(column("cod_stato_suolo", "codice"), (names{"1", "2"}));
  EXPECT_EQ(count("tolmunar_deco"), kDemoUnarRows);
  EXPECT_EQ(column("tolmunar_deco", "descrizione").front(), "Impianto dichiarato");
  EXPECT_EQ(column("filtro_cod_controllo", "cod_vari"), (names{"101", "102", "103"}));
  EXPECT_GT(count("tolmcods_piante"), 1);
  for (const std::string& code : column("tolmcods_piante", "cod_vari")) EXPECT_NE(code, "999");
  EXPECT_EQ(doc.map.find_layer("tmp_ricerca"), nullptr) << "the timestamp's layer goes";

  EXPECT_EQ(column("svc:gis:get_gisparams", "variabile"),
            (names{"EDIT_SCALE_MAX", "ORTOFOTO_FORMATO", "TOLLERANZA_SNAP", "TV2_CONVOCAURL",
                   "TV2_TOLMURL"}));
  // The demo's flights: 1 served as images (no tile path), 2 as a tile
  // pyramid, 3 without images.
  map_layer* tiles = doc.map.find_layer("svc:gis:get_tolmfotf");
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->recordset()->unique_index().key_field, "id_path");
  EXPECT_TRUE(tiles->seek_key("1"));
  EXPECT_EQ(tiles->get_text("tile_path"), "");
  EXPECT_TRUE(tiles->seek_key("2"));
  EXPECT_EQ(tiles->get_text("tile_path"), "\\\\raster\\volo2018");
  EXPECT_FALSE(tiles->seek_key("4"));
}

TEST_F(DecodeTables, WithoutTheServerTablesOnlyTheFirstSixGoAndNoKeyIsSet) {
  on_app("unservice", {"get_gisparams"});
  on_app("unservice", {"get_tolmfotf"});
  start();
  doc.LoadDecodeTables();
  EXPECT_EQ(requested(), kAllSix);
  EXPECT_EQ(doc.map.find_layer("svc:gis:get_gisparams"), nullptr);
  EXPECT_EQ(doc.map.find_layer("svc:gis:get_tolmfotf"), nullptr);
  EXPECT_EQ(count("tolmunar_deco"), kDemoUnarRows);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DecodeTables, TheTreeUnitTableComesFromTheServerOncePerTimestamp) {
  start();
  doc.LoadDecodeTables();
  EXPECT_EQ(requested(), with_server_tables(kAllSix));
  ASSERT_TRUE(platform::file_readable(cache_file()));
  EXPECT_EQ(work_files(), names{std::string("codici_unar.") + kDemoUnarTimestamp});

  // The same timestamp: the file, not the server.
  doc.map.clear_layers("tolmunar_deco");
  doc.LoadDecodeTables();
  EXPECT_EQ(requested(), with_server_tables(without(kAllSix, "decodifiche_unar")));
  EXPECT_EQ(count("tolmunar_deco"), kDemoUnarRows);
  EXPECT_EQ(column("tolmunar_deco", "descrizione").front(), "Impianto dichiarato");

  // A new timestamp: a second file beside the first, which stays.
  serve_timestamp("20270301120000");
  doc.LoadDecodeTables();
  EXPECT_EQ(requested(), with_server_tables(kAllSix));
  EXPECT_EQ(work_files(),
            (names{std::string("codici_unar.") + kDemoUnarTimestamp, "codici_unar.20270301120000"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DecodeTables, ABatchWithAServerErrorWritesNoFileAndTheNextLoginAsksAgain) {
  start();
  on_app("fail", {"elenco_filtri_vari", "77", "Filtro non disponibile"});
  put_stale("filtro_cod_controllo", "cod_vari", "999");
  doc.LoadDecodeTables();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Filtro non disponibile"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].caption, "Tolmview V2");
  EXPECT_FALSE(platform::path_exists(cache_file()));
  EXPECT_EQ(count("tolmunar_deco"), kDemoUnarRows) << "the others are filled all the same";
  EXPECT_EQ(column("cod_sospensione", "codice"), (names{"G", "S01", "S02"}));
  EXPECT_EQ(column("filtro_cod_controllo", "cod_vari"), names{"999"});

  on_app("fail", {"elenco_filtri_vari", "0"});
  requested();
  doc.LoadDecodeTables();
  EXPECT_EQ(requested(), with_server_tables(kAllSix));
  EXPECT_TRUE(platform::file_readable(cache_file()));
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(DecodeTables, ATableThatCouldNotBeAskedForIsNotSaved) {
  on_app("unservice", {"decodifiche_unar"});
  start();
  doc.LoadDecodeTables();
  EXPECT_EQ(requested(), with_server_tables(without(kAllSix, "decodifiche_unar")));
  EXPECT_TRUE(boxes.empty()) << "a request that cannot be sent is silent";
  EXPECT_EQ(count("tolmunar_deco"), 0);
  EXPECT_TRUE(work_files().empty());
}

TEST_F(DecodeTables, AnUnusableCacheFileIsDeletedAndTheTableAskedFor) {
  start();
  doc.LoadDecodeTables();
  std::string good;
  ASSERT_TRUE(platform::read_file(cache_file(), good));
  ASSERT_GT(good.size(), 8u);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"garbage", "this is not a layer file at all"},
               {"truncated", good.substr(0, good.size() - 3)},
               {"longer", good + "x"},
               {"no records", std::string(4, '\0')}};
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::write_file_atomic(cache_file(), c.bytes)) << c.what;
    requested();
    doc.map.clear_layers("tolmunar_deco");
    doc.LoadDecodeTables();
    EXPECT_EQ(requested(), with_server_tables(kAllSix)) << c.what;
    EXPECT_EQ(count("tolmunar_deco"), kDemoUnarRows) << c.what;
    std::string now;
    EXPECT_TRUE(platform::read_file(cache_file(), now)) << c.what;
    EXPECT_EQ(now, good) << c.what << ": written anew from the server's table";
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DecodeTables, AServerTimestampThatIsNotFourteenDigitsGivesTheDefaultName) {
  start();
  // Where a traversal would lead, and what is there.
  const std::string outside = folders.dir.file("x");
  ASSERT_TRUE(platform::write_file_atomic(outside, "keep"));
  for (const char* ts : {"../../x", "2011", "202601150930001", "2026011509300a"}) {
    serve_timestamp(ts);
    platform::remove_file(cache_file("19000101000000"));
    doc.LoadDecodeTables();
    EXPECT_EQ(work_files(), names{"codici_unar.19000101000000"}) << ts;
    std::string kept;
    EXPECT_TRUE(platform::read_file(outside, kept));
    EXPECT_EQ(kept, "keep") << ts;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DecodeTables, AnErrorOfTheTimestampQuerySendsNothingElseAndChangesNoTable) {
  start();
  on_app("fail", {"ultima_modifica_decodifiche_unar", "5", "Tabella bloccata"});
  put_stale("cod_sospensione", "codice", "OLD");
  put_stale("tolmunar_deco", "codice", "OLD");
  doc.LoadDecodeTables();
  EXPECT_EQ(requested(), names{"ultima_modifica_decodifiche_unar"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Tabella bloccata"), std::string::npos);
  EXPECT_EQ(column("cod_sospensione", "codice"), names{"OLD"});
  EXPECT_EQ(column("tolmunar_deco", "codice"), names{"OLD"});
  EXPECT_EQ(doc.map.find_layer("tmp_ricerca"), nullptr);
  EXPECT_EQ(doc.map.find_layer("svc:gis:get_tolmfotf"), nullptr);
  EXPECT_TRUE(work_files().empty());
}

}  // namespace
}  // namespace velmo
