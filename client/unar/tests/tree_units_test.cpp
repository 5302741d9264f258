// The tree-unit decode look-ups over a small decode table, and a parcel's
// tree units loaded from the demo server.
#include "client/unar/tree_units.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/unar/tests/unar_fixture.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/box_recorder.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "testsupport/bytes.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

// Record ids 1 to 10 in this order.
const std::vector<testing::unar_deco_row> kDeco = {
    {0, "TIPO_UNAR", "1", "Oliveto", "0"},                  // 1
    {0, "TIPO_UNAR", "2", "Vigneto", "0"},                  // 2
    {2, "TIPO_UNAR", "2", "Vigneto del tipo 2", "0"},       // 3
    {1, "tipo_impi", "1", "Intensivo", "0"},                // 4: a field kept in lower case
    {0, "FORMA_ALL", "V", "Vaso", "0"},                     // 5
    {1, "COD_VARIETA", "101", "Leccino", "01"},             // 6
    {1, "COD_VARIETA", "102", "Frantoio", "0"},             // 7
    {1, "COD_VARIETA", "103", "Coratina", "02"},            // 8
    {3, "COD_VARIETA", "104", "Di un altro tipo", "0"},     // 9
    {0, "COD_TIPO_VARI", "8", "Variet\xE0 rilevata", "0"},  // 10
};

std::string listing(map_control& map, int32_t type, const char* field, const char* flag) {
  std::vector<UnarDecodeEntry> list{{99, "x", "kept"}};
  const int32_t n = UnarDecodeList(map, type, field, flag, list);
  std::string out = std::to_string(n) + ":";
  for (const UnarDecodeEntry& e : list)
    out += " " + std::to_string(e.id) + "=" + e.code + "/" + e.description;
  return out;
}

// A dialog holding one drop-down list and one list box, both sorted.
class ChoiceHost : public ::testing::Test {
 protected:
  static constexpr int32_t kCombo = 1049, kList = 1014;
  void SetUp() override {
    testing::make_unar_layers(map, kDeco);
    ui::DialogTemplate t;
    t.controls = {
        ui::ctl(ui::ControlKind::ComboBox, kCombo, u"", ui::CBS_DROPDOWNLIST | ui::CBS_SORT),
        ui::ctl(ui::ControlKind::ListBox, kList, u"", ui::LBS_SORT | ui::LBS_NOTIFY)};
    host = std::make_unique<ui::Dialog>(t);
    ASSERT_TRUE(host->Create(nullptr, false));
    combo = host->Item<ui::ComboBox>(kCombo);
    list = host->Item<ui::ListBox>(kList);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(list, nullptr);
  }
  void add(int32_t record_id, const char16_t* text) {
    combo->SetItemData(combo->AddString(std::u16string(text)), record_id);
    list->SetItemData(list->AddString(std::u16string(text)), record_id);
  }
  void select(int index) {
    combo->SetCurSel(index);
    list->SetCurSel(index);
  }
  std::string both() {
    return UnarDecodeCodeOfCombo(*combo, map) + "|" + UnarDecodeCodeOfListBox(*list, map);
  }

  map_control map;
  std::unique_ptr<ui::Dialog> host;
  ui::ComboBox* combo = nullptr;
  ui::ListBox* list = nullptr;
};

TEST_F(ChoiceHost, EveryLookUpReadsTheDecodeLayerAsItsKeyIsBuilt) {
  const auto description = [this](int32_t type, const char* field, const char* code,
                                  const char* flag) {
    return to_narrow(UnarDecodeDescription(map, type, field, code, flag, u"N.D."));
  };
  struct Case {
    const char* what;
    std::function<std::string()> run;
    std::string expected;
  } cases[] = {
      {"a type without its own entry takes type 0's",
       [&] { return description(1, "TIPO_UNAR", "1", "0"); }, "Oliveto"},
      {"a type's own entry wins over type 0's",
       [&] { return description(2, "TIPO_UNAR", "2", "0"); }, "Vigneto del tipo 2"},
      {"an empty flag is \"0\"", [&] { return description(1, "TIPO_UNAR", "2", ""); }, "Vigneto"},
      {"field and code in lower case", [&] { return description(7, "forma_all", "v", "0"); },
       "Vaso"},
      {"a flag of its own", [&] { return description(1, "COD_VARIETA", "101", "01"); }, "Leccino"},
      {"another flag is not \"0\"", [&] { return description(1, "COD_VARIETA", "101", "0"); },
       "N.D."},
      {"no entry at all", [&] { return description(1, "TIPO_UNAR", "9", "0"); }, "N.D."},
      {"Windows-1252 description", [&] { return description(1, "cod_tipo_vari", "8", "0"); },
       "Variet\xE0 rilevata"},
      {"a listing takes flag \"0\" always and \"01\" when asked, appending",
       [&] { return listing(map, 1, "COD_VARIETA", "01"); },
       "2: 99=x/kept 6=101/Leccino 7=102/Frantoio"},
      {"another flag", [&] { return listing(map, 1, "COD_VARIETA", "02"); },
       "2: 99=x/kept 7=102/Frantoio 8=103/Coratina"},
      {"flag \"0\" only", [&] { return listing(map, 1, "cod_varieta", "0"); },
       "1: 99=x/kept 7=102/Frantoio"},
      {"field names compare ignoring case", [&] { return listing(map, 1, "TIPO_IMPI", "0"); },
       "1: 99=x/kept 4=1/Intensivo"},
      {"type 0 and the type's own, in the layer's order",
       [&] { return listing(map, 2, "tipo_unar", "0"); },
       "3: 99=x/kept 1=1/Oliveto 2=2/Vigneto 3=2/Vigneto del tipo 2"},
      {"a field without entries", [&] { return listing(map, 1, "SESTO", "0"); }, "0: 99=x/kept"},
      {"the code of a record", [&] { return UnarDecodeCode(map, 8); }, "103"},
      {"an absent record id", [&] { return UnarDecodeCode(map, 11); }, ""},
      {"record id 0", [&] { return UnarDecodeCode(map, 0); }, ""},
      {"empty lists", [&] { return both(); }, "|"},
      {"the selected item's record",
       [&] {
         add(7, u"102 Frantoio");
         add(5, u"V Vaso");
         add(6, u"101 Leccino");
         select(1);  // sorted: 101, 102, V
         return both();
       },
       "102|102"},
      {"no selection",
       [&] {
         select(-1);
         return both();
       },
       "|"},
      {"an item whose record is gone",
       [&] {
         add(42, u"999 Nessuno");
         select(2);  // 101, 102, 999, V
         return both();
       },
       "|"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST(UnarDecode, WithoutTheDecodeLayerEveryLookUpFindsNothing) {
  map_control map;
  std::vector<UnarDecodeEntry> list;
  EXPECT_EQ(to_narrow(UnarDecodeDescription(map, 1, "TIPO_UNAR", "1", "0", u"N.D.")), "N.D.");
  EXPECT_EQ(UnarDecodeCode(map, 1), "");
  EXPECT_EQ(UnarDecodeList(map, 1, "TIPO_UNAR", "0", list), 0);
  EXPECT_TRUE(list.empty());
}

// ---- loading from the demo server ----

constexpr int32_t kParcel = 1003;  // its soil polygon 2 is an olive grove

class LoadParcelUnarTest : public testing::demo_suite {
 protected:
  void SetUp() override {
    g = server();
    server_id = log_in(map);
  }
  // One stale record in each of the three layers.
  void put_stale() {
    for (std::string_view name : {kUnarLayer, kUnarSoilLayer, kUnarPlantLayer}) {
      map_layer* l = map.find_layer(name);
      ASSERT_TRUE(l->seek(l->recordset()->insert_geometry(0, geometry_value{})));
      l->set_long("id_particella", 9999);
    }
  }
  std::vector<int32_t> column(std::string_view layer, const char* field) {
    std::vector<int32_t> out;
    map_layer* l = map.find_layer(layer);
    for (l->first(); !l->eof(); l->next()) out.push_back(l->get_long(field));
    return out;
  }
  void fail(const char* service, const char* code, const char* text = "") {
    ASSERT_EQ(g->command({"fail", "tolmviewv2", service, code, text}), 0);
  }

  testing::gisserver_process* g = nullptr;
  map_control map;
  int32_t server_id = 0;
};

TEST_F(LoadParcelUnarTest, ThreeRequestsOfTheParcelFillTheThreeLayers) {
  testing::box_recorder boxes;
  put_stale();
  ASSERT_TRUE(LoadParcelUnar(map, server_id, kParcel));
  const std::string params = "\x01" + testing::le32(kParcel);
  const auto sent = g->requests();
  ASSERT_EQ(sent.size(), 3u);
  const char* services[] = {"unar_particella_v3", "suolo_unar_particella_v2",
                            "piante_unar_particella_v2"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i].service, services[i]);
    EXPECT_EQ(sent[i].kind, 1) << services[i];
    EXPECT_EQ(sent[i].params, params) << services[i];
  }
  EXPECT_TRUE(boxes.boxes.empty());
  // Emptied first: only the parcel's records. Its olive grove, polygon 2, is
  // split between three units that share its area and its trees.
  EXPECT_EQ(column(kUnarLayer, "id_particella"), (std::vector<int32_t>{kParcel, kParcel, kParcel}));
  EXPECT_EQ(column(kUnarSoilLayer, "id_particella"), (std::vector<int32_t>{kParcel}));
  EXPECT_EQ(column(kUnarPlantLayer, "id_particella"), (std::vector<int32_t>{kParcel}));
  EXPECT_EQ(column(kUnarLayer, "unar"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(column(kUnarLayer, "tipo_unar"), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(column(kUnarLayer, "prog_poligono"), (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(column(kUnarSoilLayer, "prog_poligono"), (std::vector<int32_t>{2}));
  EXPECT_EQ(column(kUnarPlantLayer, "prog_poligono"), (std::vector<int32_t>{2}));
  map_layer* units = map.find_layer(kUnarLayer);
  map_layer* soil = map.find_layer(kUnarSoilLayer);
  map_layer* plants = map.find_layer(kUnarPlantLayer);
  soil->first();
  plants->first();
  EXPECT_NEAR(soil->get_double("area_colt"), soil->area(soil->current_id()), 0.01);
  const int32_t trees = plants->get_long("nume_pian");
  const int32_t area = int32_t(soil->get_double("area_colt"));
  EXPECT_GT(trees, 0);
  int32_t unit_trees = 0, unit_area = 0;
  for (units->first(); !units->eof(); units->next()) {
    unit_trees += units->get_long("num_ceppi");
    unit_area += units->get_long("area");
    EXPECT_EQ(units->get_text("cod_varieta"), std::to_string(soil->get_long("cod_varieta")));
  }
  EXPECT_LE(unit_trees, trees);
  EXPECT_GT(unit_trees, trees - 3);
  EXPECT_LE(unit_area, area);
  EXPECT_GT(unit_area, area - 3);
  units->first();
  EXPECT_EQ(units->get_text("iden_regi"), "VL-1003-1");
}

TEST_F(LoadParcelUnarTest, NothingSentGivesFalseAndEveryLayerKeepsItsRecords) {
  testing::box_recorder boxes;
  put_stale();
  EXPECT_FALSE(LoadParcelUnar(map, server_id + 100, kParcel)) << "no such session";
  EXPECT_TRUE(g->requests().empty());
  for (std::string_view name : {kUnarLayer, kUnarSoilLayer, kUnarPlantLayer})
    EXPECT_EQ(column(name, "id_particella"), (std::vector<int32_t>{9999})) << name;
  EXPECT_TRUE(map.replies().empty()) << "nothing left to wait for";
}

TEST_F(LoadParcelUnarTest, OneFailedReplyGivesFalseAndOnlyItsLayerKeepsItsRecords) {
  put_stale();
  fail("suolo_unar_particella_v2", "17", "suolo non disponibile");
  bool loaded = true;
  std::vector<testing::shown_box> shown;
  {
    testing::box_recorder boxes;
    loaded = LoadParcelUnar(map, server_id, kParcel);
    shown = boxes.boxes;
  }
  fail("suolo_unar_particella_v2", "0");
  EXPECT_FALSE(loaded);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Tolmview V2");
  EXPECT_NE(shown[0].text.find("suolo non disponibile"), std::string::npos) << shown[0].text;
  EXPECT_EQ(g->requests().size(), 3u);
  EXPECT_EQ(column(kUnarLayer, "id_particella"), (std::vector<int32_t>{kParcel, kParcel, kParcel}));
  EXPECT_EQ(column(kUnarSoilLayer, "id_particella"), (std::vector<int32_t>{9999}));
  EXPECT_EQ(column(kUnarPlantLayer, "id_particella"), (std::vector<int32_t>{kParcel}));
}

}  // namespace
}  // namespace velmo
