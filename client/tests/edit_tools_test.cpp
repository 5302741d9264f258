// The editing tool window in the main window, over layers filled by hand:
// its tabs, their controls and captions, and the selection summary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/editing/edit_tools.h"
#include "client/editing/soil_import.h"
#include "client/entities/entita_factory.h"
#include "client/entities/entita_overlay.h"
#include "client/setup/layer_setup.h"
#include "client/tests/edit_tools_clicks.h"
#include "client/tests/main_window_fixture.h"
#include "client/tolmview_doc.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

polygon rect(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour(vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
}

class EditToolsTest : public testing::main_window_test {
 protected:
  void SetUp() override {
    main_window_test::SetUp();
    SetupLayers(doc->map);
    // Layers taken as loaded for the phase: no load is asked.
    for (int kind : {3, 5, 11}) {
      std::unique_ptr<entitaBase> e = make_entita(kind);
      e->SetKeys(u"v", u"", 1, 0);
      const int32_t key = ++doc->last_entity_number;
      entitaBase* raw = e.get();
      doc->entities[key] = std::move(e);
      doc->entities_loaded_for_edit.insert(key);
      (kind == 3 ? doc->parcel_entity : kind == 5 ? doc->soil_entity : doc->plant_entity) = raw;
    }
  }
  CEditTools& open() {
    auto tools = std::make_unique<CEditTools>(view, doc, host->cursor);
    CEditTools* w = tools.get();
    doc->edit_tools = std::move(tools);
    EXPECT_TRUE(w->Create(view, true));
    ui::pump_until_idle();
    return *w;
  }
  // A record of the layer with its parcel and number, picked.
  int32_t pick_record(const char* layer, const polygon& shape, int32_t parcel, int32_t number = 0) {
    map_layer* l = doc->map.find_layer(layer);
    const int32_t id = l->recordset()->add_geometry(shape, 0);
    l->seek(id);
    l->set_long("id_particella", parcel);
    if (number) l->set_long("prog_poligono", number);
    doc->map.find_layer(std::string(layer) + "_picked")->pick_set()->add(id);
    return id;
  }
  bool shown(CEditTools& t, int32_t id) {
    ui::Wnd* w = t.GetDlgItem(id);
    return w && w->IsWindowVisible();
  }
  int32_t put(const char* layer, const geometry_value& g, const char* code, const char* second) {
    map_layer* l = doc->map.find_layer(layer);
    const int32_t id = l->recordset()->add_geometry(g, 0);
    l->seek(id);
    l->set_text(std::string(layer) == "tolmsuolo" || std::string(layer) == "tolmpiante"
                    ? "cod_varieta"
                    : "codice",
                code);
    l->set_text("stato_colt", second);
    doc->map.find_layer(std::string(layer) + "_picked")->pick_set()->add(id);
    return id;
  }
};

// The plant and tree-unit rows of the window's map run their commands:
// the tree-unit list is asked for through the document, single-tree entry
// hides the window.
TEST_F(EditToolsTest, PlantAndTreeUnitCommandsRunFromTheWindow) {
  CEditTools& t = open();
  std::vector<std::pair<int32_t, int32_t>> lists;
  doc->show_unars = [&](int32_t parcel, int32_t soil) {
    lists.emplace_back(parcel, soil);
    return true;
  };
  constexpr double kE = 2480000, kN = 4640000;
  pick_record("tolmpart", rect(kE, kN, kE + 40, kN + 40), 1001);
  pick_record("tolmsuolo", rect(kE, kN, kE + 20, kN + 40), 1001, 3);

  // The items of the UNAR button's menu.
  for (int32_t item : {33026, 33027}) {
    popup_answer = item;
    ASSERT_TRUE(testing::click_tool_button(t, 33021));
  }
  popup_answer = 0;
  EXPECT_EQ(lists, (std::vector<std::pair<int32_t, int32_t>>{{1001, 3}, {1001, 0}}));
  EXPECT_TRUE(boxes.empty());

  for (int32_t id : {32911, 32912, 32947, 32965}) {
    const int tab = testing::tab_of_button(t, id);
    ASSERT_GE(tab, 0) << id;
    EXPECT_TRUE(t.toolbar(tab).IsButtonEnabled(id)) << id << " is bound";
  }
  ASSERT_FALSE(popups.empty());
  for (const auto& item : popups.back().items)
    EXPECT_TRUE(item.enabled) << item.id << " is bound";
  ASSERT_TRUE(t.IsWindowVisible());
  ASSERT_TRUE(testing::click_tool_button(t, 32912));
  EXPECT_EQ(doc->pending_action, CTolmviewV2Doc::kPendingTrees);
  EXPECT_FALSE(t.IsWindowVisible());
}

TEST_F(EditToolsTest, OpensOnSuoloAndEachTabShowsItsOwnControls) {
  CEditTools& t = open();
  EXPECT_EQ(t.m_nTab, 1);
  ASSERT_NE(doc->map.pick_context, nullptr);
  EXPECT_EQ(doc->map.pick_context->name, "tolmsuolo") << "the tab's layer becomes current";
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(t.GetWindowTextW(), u"Editing");
  struct Case {
    int tab;
    std::vector<int32_t> visible, hidden;
    const char16_t* measure_caption;
    const char* hint;
  } cases[] = {
      {0, {1047, 1048}, {1035, 1038, 1039, 1040, 1042, 1044, 1045, 1046}, nullptr, "tolmpart"},
      {3,
       {1035, 1037, 1038, 1039, 1040, 1044, 1045, 1047, 1048},
       {1041, 1042, 1046},
       u"Num. Piante",
       "tolmpiante"},
      {1,
       {1035, 1037, 1038, 1039, 1040, 1041, 1042, 1044, 1045, 1046, 1047, 1048},
       {},
       u"Superficie (Mq)",
       "tolmsuolo"},
  };
  for (const Case& c : cases) {
    platform::ui::user::choose(t.tabs(), c.tab);
    ui::pump_until_idle();
    EXPECT_EQ(t.m_nTab, c.tab);
    for (int tab = 0; tab < 4; ++tab)
      EXPECT_EQ(t.toolbar(tab).window().IsWindowVisible(), tab == c.tab) << c.tab << " bar " << tab;
    for (int32_t id : c.visible) EXPECT_TRUE(shown(t, id)) << c.tab << " " << id;
    for (int32_t id : c.hidden) EXPECT_FALSE(shown(t, id)) << c.tab << " " << id;
    if (c.measure_caption) {
      EXPECT_EQ(t.GetDlgItemTextW(1037), c.measure_caption) << c.tab;
    }
    ASSERT_NE(doc->map.pick_context, nullptr);
    EXPECT_EQ(doc->map.pick_context->name, c.hint) << c.tab;
  }
  // The overlay tab without a current overlay says so, and changes tab all the same.
  platform::ui::user::choose(t.tabs(), 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Selezionare un layer di tipo overlay");
  EXPECT_EQ(t.m_nTab, 2);
  EXPECT_EQ(t.GetDlgItemTextW(1041), u"Cod. dett.");
  // Toolbar tooltips from the string table; the overlay buttons have none.
  EXPECT_EQ(t.toolbar(1).GetToolTip(32819), u"Cancella poligoni selezionati");
  EXPECT_EQ(t.toolbar(2).GetToolTip(32877), u"");
  EXPECT_EQ(t.toolbar(0).GetButtonCount(), 8);
  EXPECT_EQ(t.toolbar(3).GetButtonCount(), 9);
}

TEST_F(EditToolsTest, TheWindowOpenedWithoutSoilLoadedSaysSoOnce) {
  doc->entities_loaded_for_edit.clear();
  open();
  int said = 0;
  for (const auto& b : boxes) said += b.text.rfind(u"Il layer non \u00e8 stato caricato: ", 0) == 0;
  EXPECT_EQ(said, 1);
}

TEST_F(EditToolsTest, SelectionSummary) {
  CEditTools& t = open();
  doc->map.add_layer("cod_stato_suolo", geometry_kind::none);
  doc->map.create_recordset("cod_stato_suolo", "codice string,descrizione string");
  doc->map.bind_layer_recordset("cod_stato_suolo", "cod_stato_suolo");
  doc->map.set_env("cod_stato_suolo", "key:codice");
  map_layer* decode = doc->map.find_layer("cod_stato_suolo");
  decode->seek(decode->recordset()->add_geometry(std::monostate{}, 0));
  decode->set_text("codice", "1");
  decode->set_text("descrizione", "Coltivato");
  decode->update_indexes();

  const double x = 2479000, y = 4639600;
  struct rec {
    double w, h;
    const char *code, *second;
  };
  struct Case {
    const char* what;
    std::vector<rec> soil;
    const char* count;
    const char16_t* code;
    const char* area;
    const char16_t* second;
  } cases[] = {
      {"nothing selected", {}, "0", u"", "0", u"N.D."},
      {"one polygon, its state described",
       {{10, 1.25, "101", "1"}},
       "1",
       u"101",
       "13",
       u"Coltivato"},
      {"12.49 rounds down", {{10, 1.249, "101", "1"}}, "1", u"101", "12", u"Coltivato"},
      {"codes differing",
       {{10, 1, "101", "1"}, {10, 1, "417", "1"}},
       "2",
       u"+",
       "20",
       u"Coltivato"},
      {"states differing", {{10, 1, "101", "1"}, {10, 1, "101", "2"}}, "2", u"101", "20", u"+"},
      {"a state the decodes lack", {{10, 1, "101", "9"}}, "1", u"101", "10", u"N.D."},
  };
  for (const Case& c : cases) {
    doc->map.find_layer("tolmsuolo")->clear();
    double at = x;
    for (const rec& r : c.soil) {
      put("tolmsuolo", rect(at, y, at + r.w, y + r.h), r.code, r.second);
      at += 20;
    }
    t.UpdateSelectionInfo();
    EXPECT_EQ(t.GetDlgItemText(1038), c.count) << c.what;
    EXPECT_EQ(t.GetDlgItemTextW(1039), c.code) << c.what;
    EXPECT_EQ(t.GetDlgItemText(1040), c.area) << c.what;
    EXPECT_EQ(t.GetDlgItemTextW(1042), c.second) << c.what;
    EXPECT_EQ(doc->map.current_layer, doc->map.find_layer("tolmsuolo_picked")) << c.what;
  }
  // Overlay codes are texts: a difference of case only keeps the first.
  entitaOverlay overlay;
  overlay.SetKeys(u"Vigneti", u"", 5, 0);
  doc->map.add_layer(overlay.layer, geometry_kind::polygon, "ovr_layer");
  if (!doc->map.find_layer(overlay.layer + "_picked"))
    doc->map.add_selection_layer(overlay.layer + "_picked", overlay.layer);
  doc->overlay_entities.push_back(&overlay);
  doc->current_overlay = 0;
  platform::ui::user::choose(t.tabs(), 2);
  boxes.clear();
  struct ovr {
    const char *code, *detail;
  };
  struct OverlayCase {
    std::vector<ovr> polygons;
    const char16_t *code, *second;
  } overlay_cases[] = {
      {{{"Vx", "d1"}, {"vX", "D1"}}, u"Vx", u"d1"},
      {{{"Vx", "d1"}, {"Vy", "d2"}}, u"+", u"+"},
      {{{"Vx", ""}}, u"Vx", u"N.D."},
  };
  for (const OverlayCase& c : overlay_cases) {
    map_layer* l = doc->map.find_layer(overlay.layer);
    l->clear();
    double at = x;
    for (const ovr& o : c.polygons) {
      const int32_t id = l->recordset()->add_geometry(rect(at, y, at + 10, y + 2), 0);
      l->seek(id);
      l->set_text("codice", o.code);
      l->set_text("codice_dettaglio", o.detail);
      doc->map.find_layer(overlay.layer + "_picked")->pick_set()->add(id);
      at += 20;
    }
    t.UpdateSelectionInfo();
    EXPECT_EQ(t.GetDlgItemTextW(1039), c.code);
    EXPECT_EQ(t.GetDlgItemTextW(1042), c.second);
    EXPECT_EQ(t.GetDlgItemText(1040), std::to_string(20 * c.polygons.size()));
  }
  doc->overlay_entities.clear();
  doc->current_overlay = -1;

  // Plants are counted: two groups of 3 and 4 trees.
  platform::ui::user::choose(t.tabs(), 3);
  for (int n : {3, 4}) {
    vertex_list trees;
    for (int k = 0; k < n; ++k) trees.points.push_back({x + 5.0 * k, y + n});
    put("tolmpiante", trees, "417", "1");
  }
  t.UpdateSelectionInfo();
  EXPECT_EQ(t.GetDlgItemText(1038), "2");
  EXPECT_EQ(t.GetDlgItemText(1040), "7");
  // The Particelle tab has no summary: nothing changes.
  platform::ui::user::choose(t.tabs(), 0);
  t.UpdateSelectionInfo();
  EXPECT_EQ(t.GetDlgItemText(1040), "7");
}

// The Suolo tab's import button offers menu 193 and runs the item chosen:
// "Da layer particelle" adds the picked parcel's uncovered part to the soil.
TEST_F(EditToolsTest, TheImportButtonRunsTheItemChosenFromItsMenu) {
  CEditTools& t = open();
  constexpr double kE = 2480000, kN = 4640000;
  pick_record("tolmpart", rect(kE, kN, kE + 40, kN + 40), 1001);
  map_layer* soil = doc->map.find_layer("tolmsuolo");
  const int32_t before = soil->recordset()->count();
  auto command = [&](int32_t id) { return testing::click_tool_button(t, id); };

  popup_answer = 0;
  ASSERT_TRUE(command(32850));
  ASSERT_EQ(popups.size(), 1u);
  std::vector<int32_t> offered;
  for (const auto& item : popups[0].items) offered.push_back(item.id);
  std::vector<int32_t> soil_menu;
  for (const import_row& r : ImportRows())
    if (r.menu == IDR_MENU_IMPORT_SUOLO) soil_menu.push_back(r.id);
  EXPECT_EQ(offered, soil_menu);
  EXPECT_EQ(soil->recordset()->count(), before) << "a dismissed menu runs nothing";

  popup_answer = 32852;
  ASSERT_TRUE(command(32850));
  EXPECT_EQ(soil->recordset()->count(), before + 1);
  double area = 0;
  for (soil->first(); !soil->eof(); soil->next()) area += soil->area(soil->current_id());
  EXPECT_NEAR(area, 1600, 0.01) << "the parcel, over no soil before";

  // The overlay tab's button offers the overlay items.
  popup_answer = 0;
  ASSERT_TRUE(command(32883));
  ASSERT_EQ(popups.size(), 3u);
  ASSERT_FALSE(popups[2].items.empty());
  EXPECT_EQ(popups[2].items[0].id, 32885);
}

}  // namespace
}  // namespace velmo
