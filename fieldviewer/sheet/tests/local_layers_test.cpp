// The local layer catalogue after set-up: layers, keys, visibility,
// captions, the GPS polygon theme drawn, the prompt, and the orthophoto
// year settings.
#include "fieldviewer/sheet/local_layers.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/settings_store.h"
#include "fieldviewer/sheet/tests/sheet_fixture.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphics.h"

namespace velmo {
namespace {

using testing::grid_rect;
using testing::kEast;
using testing::kNorth;

class LocalLayers : public ::testing::Test, public testing::sheet_fixture {};

TEST_F(LocalLayers, EveryRequestGivesAnEmptyLayerOfItsKindAndSchema) {
  struct Case {
    const char* name;
    geometry_kind kind;
    const char* schema;  // "" none
    int32_t columns;
  };
  constexpr auto P = geometry_kind::polygon, T = geometry_kind::none, Pt = geometry_kind::point,
                 M = geometry_kind::multipoint;
  const Case cases[] = {
      {"0ortofoto", P, "raster", 1},
      {"tolmunar_deco", T, "tolmunar_deco", 5},
      {"gps_poly", P, "gps_poly", 9},
      {"gps_refpoint", Pt, "gps_refpoint", 10},
      {"gps_point", Pt, "", 0},
      {"tolmunar_suolo", P, "tolmunar_suolo", 4},
      {"tolmunar_piante", M, "tolmunar_piante", 3},
      {"condiz", P, "condiz", 2},
      {"tv2_scatti", Pt, "tv2_scatti", 4},
      {"suolo_lav", P, "tolmsuolo", 7},
      {"part_lav", P, "tolmpart", 6},
      {"suolo_ext", P, "tolmsuolo", 7},
      {"part_ext", P, "tolmpart", 6},
      {"piante_ext", M, "tolmpiante", 6},
      {"piante_lav", M, "tolmpiante", 6},
      {"isole", P, "isole", 1},
      {"tolmunar", T, "tolmunar", 22},
      {"dich_colt", T, "dich_colt", 3},
      {"ll_misura", P, "", 0},
      {"nuoviPoligoni", P, "tolmsuolo", 7},
      {"tuttounar", T, "tolmunar", 22},
      {"tuttosuolo", P, "tolmsuolo", 7},
      {"tuttopart", P, "tolmpart", 6},
      {"tuttopiante", M, "tolmpiante", 6},
      {"fogli", P, "fogli", 2},
      {"deccond", T, "deccond", 2},
      {"decvari", T, "decvari", 2},
      {"decelva", T, "decelva", 4},
      {"decutil", T, "decutil", 2},
      {"cancella_piante", P, "", 0},
      {"dich_part", T, "dich_part", 7},
      {"dich_colt", T, "dich_colt", 3},
      {"lavorazioni", T, "lavorazioni", 6},
  };
  ASSERT_EQ(std::size(cases), 33u);
  for (const Case& c : cases) {
    map_layer* l = map.find_layer(c.name);
    ASSERT_NE(l, nullptr) << c.name;
    EXPECT_FALSE(l->is_selection()) << c.name;
    EXPECT_EQ(l->recordset()->kind(), c.kind) << c.name;
    EXPECT_EQ(l->count(), 0) << c.name;
    if (*c.schema) {
      EXPECT_EQ(l->schema(), map.find_recordset(c.schema)) << c.name;
      ASSERT_NE(l->schema(), nullptr) << c.name;
      EXPECT_EQ(l->schema()->column_count(), c.columns) << c.name;
    } else {
      EXPECT_EQ(l->schema(), nullptr) << c.name;
    }
    map_layer* picked = map.find_layer(std::string(c.name) + "_picked");
    ASSERT_NE(picked, nullptr) << c.name;
    EXPECT_TRUE(picked->is_selection()) << c.name;
    EXPECT_EQ(picked->recordset(), l->recordset()) << c.name;
  }
  // 32 layers, each with its selection; nothing else.
  EXPECT_EQ(map.layers().size(), 64u);
  EXPECT_EQ(map.recordset_definitions().size(), 21u);
  // The raster layer names its image paths.
  EXPECT_EQ(layer("0ortofoto").recordset()->raster_path_column, 0);
  EXPECT_EQ(map.mode.mode, 13);
  EXPECT_TRUE(map.options.right_pick_clear);
  EXPECT_TRUE(platform::list_folder(dir.path()).empty()) << "set-up writes no file";
}

TEST_F(LocalLayers, CaptionsAndVisibility) {
  struct Case {
    const char* layer;
    const char16_t* caption;  // nullptr: none
    bool shown;
  } cases[] = {
      {"0ortofoto", u"01 Ortofoto", true},    {"fogli", u"02-Fogli", false},
      {"isole", u"03-Isole", true},           {"part_ext", u"04-EXT Part", false},
      {"suolo_ext", u"05-EXT Suolo", false},  {"piante_ext", u"06-EXT Piante", false},
      {"part_lav", u"07-LAV Part", true},     {"suolo_lav", u"08-LAV Suolo", true},
      {"piante_lav", u"09-LAV Piante", true}, {"tv2_scatti", u"10-Punti Foto", true},
      {"condiz", u"11-Condiz.", true},        {"gps_refpoint", u"12-GPS riferimenti", true},
      {"gps_poly", u"13-GPS poligoni", true}, {"tuttopart", nullptr, true},
  };
  for (const Case& c : cases) {
    map_layer& l = layer(c.layer);
    EXPECT_EQ(l.description, c.caption ? c.caption : u"") << c.layer;
    EXPECT_EQ(l.recordset()->on_off, c.shown) << c.layer;
  }
  EXPECT_FALSE(layer("0ortofoto").recordset()->pickable);
  EXPECT_TRUE(layer("part_lav").recordset()->snap);
  EXPECT_TRUE(layer("gps_point").recordset()->snap);
}

TEST_F(LocalLayers, PromptInItsColours) {
  EXPECT_EQ(map.centre_message, u"Apri - per aprire un foglio");
  EXPECT_EQ(map.centre_text_color.argb(), platform::gfx::Color(255, 50, 50, 50).argb());
  EXPECT_EQ(map.centre_veil_color.argb(), platform::gfx::Color(80, 210, 210, 180).argb());
}

TEST_F(LocalLayers, KeysOfTheParcelIndexAndOfTheDecodeTable) {
  // Two soil records of one parcel through index 1, one of another.
  recordset& soil = *layer("tuttosuolo").recordset();
  for (int32_t parcel : {501, 501, 502}) {
    const int32_t id = soil.add_geometry(grid_rect(kEast, kNorth, kEast + 5, kNorth + 5), 0);
    soil.seek(id);
    layer("tuttosuolo").set_long("id_particella", parcel);
    layer("tuttosuolo").update_indexes();
  }
  std::vector<int32_t> found;
  EXPECT_EQ(soil.find_key_all("501", found), 2);
  EXPECT_EQ(found, (std::vector<int32_t>{1, 2}));
  // Every layer keyed by parcel finds its record the same way.
  for (const char* name : {"suolo_lav", "suolo_ext", "piante_lav", "piante_ext", "tuttopart",
                           "tuttopiante", "tuttounar", "dich_colt", "lavorazioni", "dich_part"}) {
    recordset& rs = *layer(name).recordset();
    const int32_t id = rs.insert_geometry(0, geometry_value{});
    rs.seek(id);
    layer(name).set_long(
        std::string_view(name) == "dich_part" ? "ID_PARTICELLA_TOLM" : "ID_PARTICELLA", 77);
    layer(name).update_indexes();
    std::vector<int32_t> ids;
    EXPECT_EQ(rs.find_key_all("77", ids), 1) << name;
  }
  // The decode table keeps one record a key: the later one.
  map_layer& deco = layer("tolmunar_deco");
  struct Row {
    int32_t type;
    const char *field, *code, *text, *flag;
  } rows[] = {{1, "forma_all", "V", "Vaso", "A"},
              {1, "forma_all", "V", "Vaso policonico", "A"},
              {1, "forma_all", "M", "Monocono", "A"},
              {2, "forma_all", "V", "Vaso", "A"}};
  for (const Row& r : rows) {
    const int32_t id = deco.recordset()->insert_geometry(0, geometry_value{});
    deco.seek(id);
    deco.set_long("tipo_unar", r.type);
    deco.set_text("nome_campo", r.field);
    deco.set_text("codice", r.code);
    deco.set_text("descrizione", r.text);
    deco.set_text("flag", r.flag);
    deco.update_indexes();
  }
  EXPECT_EQ(deco.recordset()->unique_index().size(), 3u);
  ASSERT_TRUE(deco.seek_key("1forma_allVA"));
  EXPECT_EQ(deco.get_text("descrizione"), "Vaso policonico");
}

TEST_F(LocalLayers, CorrectedGpsPolygonsDrawnInTheirStyleAndOriginalsNot) {
  constexpr int kW = 200, kH = 100;
  map.set_window_rect(0, 0, kW, kH);
  map.set_extent(kEast, kNorth + kH, kEast + kW, kNorth);
  map.scale_bar_shown = false;
  map.centre_message.clear();
  recordset& gps = *layer("gps_poly").recordset();
  for (int32_t from_gps : {0, 1}) {
    const double x = kEast + 20 + 100 * from_gps;
    const int32_t id = gps.add_geometry(grid_rect(x, kNorth + 20, x + 60, kNorth + 80), 0);
    gps.seek(id);
    layer("gps_poly").set_long("from_gps", from_gps);
  }
  platform::gfx::Bitmap image(kW, kH, platform::gfx::PixelFormat::kRgb32);
  platform::gfx::Graphics g(image);
  map.map_dirty = true;
  map.draw_map(g);
  // Fill 150,220,80,255 over the background, in the middle of each square.
  const platform::gfx::Color bg = map.options.background_color;
  auto mix = [](int b, int c) { return (b * 105 + c * 150 + 127) / 255; };
  const platform::gfx::Color corrected = image.get_pixel(50, 50),
                             original = image.get_pixel(150, 50);
  EXPECT_NEAR(corrected.r(), mix(bg.r(), 220), 6);
  EXPECT_NEAR(corrected.g(), mix(bg.g(), 80), 6);
  EXPECT_NEAR(corrected.b(), mix(bg.b(), 255), 6);
  EXPECT_EQ(original.argb() | 0xFF000000u, bg.argb() | 0xFF000000u);
}

TEST_F(LocalLayers, BackgroundSettings) {
  sheet_workspace fresh;
  read_background_settings(settings_store{}, fresh);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fresh.orto_cov[i], "");
    EXPECT_EQ(fresh.orto_ecw[i], "");
    EXPECT_EQ(fresh.orto_des[i], "");
  }
  settings_store s;
  s.set("orto_cov_2", "/orto/2019", "BACKGROUND");
  s.set("orto_ecw_2", "Y", "BACKGROUND");
  s.set("orto_des_4", "Volo 2023", "BACKGROUND");
  s.set("orto_des_1", "elsewhere", "GLOBAL");
  read_background_settings(s, fresh);
  EXPECT_EQ(fresh.orto_cov, (std::array<std::string, 4>{"", "/orto/2019", "", ""}));
  EXPECT_EQ(fresh.orto_ecw, (std::array<std::string, 4>{"", "Y", "", ""}));
  EXPECT_EQ(fresh.orto_des, (std::array<std::string, 4>{"", "", "", "Volo 2023"}));
}

}  // namespace
}  // namespace velmo
