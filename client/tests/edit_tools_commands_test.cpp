// The editing tool window's commands in the offscreen main window over
// layers filled by hand on the national grid: the drawing and cutting
// modes they prepare, deletion and the tree-group commands, the codes,
// the soil unions, the labels, the popup menus and the edit palette.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/dialogs/lookups.h"
#include "client/editing/edit_tools.h"
#include "client/editing/edit_utility.h"
#include "client/editing/soil_import.h"
#include "client/entities/entita_factory.h"
#include "client/setup/layer_setup.h"
#include "client/tests/edit_tools_clicks.h"
#include "client/tests/main_window_fixture.h"
#include "client/tests/soil_edit_fixture.h"
#include "client/tolmview_doc.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

constexpr double kE = 2480000, kN = 4640000;

using testing::box_polygon;

// A tree group of `n` plants in a row from (x, y), 5 m apart.
vertex_list trees(double x, double y, int n) {
  vertex_list v;
  for (int i = 0; i < n; ++i) v.points.push_back({x + 5.0 * i, y});
  return v;
}

class EditCommandsTest : public testing::main_window_test {
 protected:
  void SetUp() override {
    main_window_test::SetUp();
    SetupLayers(doc->map);
    // Layers taken as loaded for the phase: no load is asked.
    for (int kind : {3, 5, 11, 9}) {
      std::unique_ptr<entitaBase> e = make_entita(kind);
      e->SetKeys(u"Vigneti", u"", kind == 9 ? 5 : 1, 0);
      const int32_t key = ++doc->last_entity_number;
      entitaBase* raw = e.get();
      doc->entities[key] = std::move(e);
      doc->entities_loaded_for_edit.insert(key);
      if (kind == 3) doc->parcel_entity = raw;
      if (kind == 5) doc->soil_entity = raw;
      if (kind == 11) doc->plant_entity = raw;
      if (kind == 9) overlay = raw;
    }
    overlay_layer = overlay->GetLayerName();
    if (!doc->map.find_layer(overlay_layer))
      doc->map.add_layer(overlay_layer, geometry_kind::polygon, "ovr_layer");
    if (!doc->map.find_layer(overlay_layer + "_picked"))
      doc->map.add_selection_layer(overlay_layer + "_picked", overlay_layer);
    tools = &open();
  }
  CEditTools& open() {
    auto t = std::make_unique<CEditTools>(view, doc, host->cursor);
    CEditTools* w = t.get();
    doc->edit_tools = std::move(t);
    EXPECT_TRUE(w->Create(view, true));
    ui::pump_until_idle();
    boxes.clear();
    return *w;
  }
  void choose_overlay() {
    doc->overlay_entities = {overlay};
    doc->current_overlay = 0;
  }
  // A click on the command's button, on its tab (chosen first, what the
  // tab change says dropped); the items of the Unisci menu through its
  // button. False when no button or menu holds the command.
  bool run(int32_t id) {
    if (id == 32986 || id == 32987) {
      popup_answer = id;
      const bool found = run(32827);
      popup_answer = 0;
      popups.clear();
      return found;
    }
    const int on = testing::tab_of_button(*tools, id);
    if (on < 0) return false;
    if (tools->m_nTab != on) tab(on);
    return testing::click_tool_button(*tools, id);
  }
  void tab(int n) {
    ui::user::choose(tools->tabs(), n);
    ui::pump_until_idle();
    EXPECT_EQ(tools->m_nTab, n);
    boxes.clear();
  }
  void click_label(int32_t id) {
    ui::Wnd* label = tools->GetDlgItem(id);
    ASSERT_NE(label, nullptr) << id;
    ui::user::click(*label);
  }
  // Real time for the timers of the window layer (the command-UI passes).
  static void let_timers_run(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      ui::pump_until_idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  map_layer* layer(const std::string& name) { return doc->map.find_layer(name); }
  int32_t put(const std::string& name, const geometry_value& g,
              std::map<std::string, int32_t> longs = {}, bool picked = false) {
    map_layer* l = layer(name);
    const int32_t id = l->recordset()->add_geometry(g, 0);
    l->seek(id);
    for (const auto& [field, value] : longs) l->set_long(field, value);
    l->recordset()->update_indexes(false, id);
    if (picked) layer(name + "_picked")->pick_set()->add(id);
    return id;
  }
  std::vector<int32_t> ids(const std::string& name) {
    std::vector<int32_t> out;
    layer(name)->all_ids(out);
    return out;
  }
  std::string text(int32_t control) { return tools->GetDlgItemText(control); }
  std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const auto& b : boxes) out.push_back(to_narrow(b.caption) + ": " + to_narrow(b.text));
    return out;
  }
  // The map back to its standing state between commands.
  void reset_map() {
    doc->map.mode_stack.clear();
    doc->map.mode = {};
    doc->link.set_mode(1, 0);
    tools->ShowWindow(true);
    tools->m_bDecomposeAfterCut = false;
    doc->map.set_options("right_pick_clear:on");
  }

  CEditTools* tools = nullptr;
  entitaBase* overlay = nullptr;
  std::string overlay_layer;
};

// Every button of the four toolbars is drawn in its colours, enabled, also
// after the frame's command-UI passes, and a click on it runs its command:
// with nothing picked each says what it needs, enters its map mode or
// offers its menu.
TEST_F(EditCommandsTest, EveryToolbarButtonIsDrawnEnabledAndAClickRunsIt) {
  choose_overlay();
  let_timers_run(600);
  const platform::gfx::Color inks[] = {{150, 60, 20}, {30, 120, 30}, {30, 60, 170}, {20, 100, 60}};
  for (int n = 0; n < 4; ++n) {
    tab(n);
    let_timers_run(300);
    int buttons = 0;
    for (int i = 0; i < tools->toolbar(n).GetButtonCount(); ++i)
      if (const int32_t id = tools->toolbar(n).GetItemID(i)) {
        ++buttons;
        EXPECT_TRUE(tools->toolbar(n).IsButtonEnabled(id)) << id;
      }
    EXPECT_EQ(testing::buttons_drawn_in_ink(*tools, n, inks[n]), buttons) << "tab " << n;
  }

  std::vector<int32_t> soil_imports, overlay_imports;
  for (const import_row& r : ImportRows())
    (r.menu == IDR_MENU_IMPORT_SUOLO ? soil_imports : overlay_imports).push_back(r.id);
  const std::string inactive = "Informazione: Questa funzione di editing non \xE8 attiva";
  struct Case {
    int32_t id;
    std::string box;             // the only box; "" none
    int32_t mode;                // the map's mode afterwards
    bool hidden;                 // the window hidden for the map
    std::vector<int32_t> popup;  // the menu offered
  } cases[] = {
      {32811, inactive, 1, false, {}},
      {32978, inactive, 1, false, {}},
      {32982, inactive, 1, false, {}},
      {32990, "", 7, true, {}},
      {32991, "Attenzione: Selezionare almeno una particella", 1, false, {}},
      {32992, "", 8, true, {}},
      {32993, "Attenzione: Selezionare una e una sola particella", 1, false, {}},
      {32817, "", 7, true, {}},
      {32818, "", 7, true, {}},
      {32819, "Suolo: Selezionare almeno un poligono suolo", 1, false, {}},
      {32820, "", 8, true, {}},
      {32827, "", 1, false, {32986, 32987}},
      {32850, "", 1, false, soil_imports},
      {32947, "Piante: Selezionare uno e un solo gruppo di piante", 1, false, {}},
      {33021, "", 1, false, {33026, 33027, 33029}},
      {32829, "", 7, true, {}},
      {32831, "", 7, true, {}},
      {32877, "Attenzione: Selezionare almeno un poligono", 1, false, {}},
      {32879, "", 8, true, {}},
      {32883, "", 1, false, overlay_imports},
      {32912, "", 1, true, {}},
      {32910, "Piante: Selezionare almeno un gruppo di piante", 1, false, {}},
      {32965, "", 7, false, {}},
      {32911, "Piante: Selezionare almeno una particella", 1, false, {}},
      {32913, "Piante: Selezionare almeno un gruppo di piante", 1, false, {}},
      {32914, "Piante: Selezionare almeno un gruppo di piante", 1, false, {}},
      {32946, "", 1, true, {}},
  };
  std::set<int32_t> covered;
  for (const Case& c : cases) {
    reset_map();
    doc->pending_action = 0;
    boxes.clear();
    popups.clear();
    ASSERT_TRUE(run(c.id)) << c.id;
    covered.insert(c.id);
    EXPECT_EQ(box_texts(),
              c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box})
        << c.id;
    EXPECT_EQ(doc->link.mode(), c.mode) << c.id;
    EXPECT_EQ(!tools->IsWindowVisible(), c.hidden) << c.id;
    std::vector<int32_t> offered;
    for (const auto& p : popups)
      for (const auto& item : p.items) offered.push_back(item.id);
    EXPECT_EQ(offered, c.popup) << c.id;
  }
  // The two left: the overlay union and the soil cleaning, on two pieces.
  reset_map();
  put(overlay_layer, box_polygon(kE, kN, kE + 10, kN + 10), {}, true);
  put(overlay_layer, box_polygon(kE + 10, kN, kE + 20, kN + 10), {}, true);
  ASSERT_TRUE(run(32881));
  EXPECT_EQ(ids(overlay_layer).size(), 1u) << "united";
  covered.insert(32881);
  put("tolmpart", box_polygon(kE - 5, kN - 5, kE + 35, kN + 35), {{"id_particella", 1}});
  put("tolmsuolo", box_polygon(kE, kN, kE + 20, kN + 20),
      {{"id_particella", 1}, {"cod_varieta", 301}});
  put("tolmsuolo", box_polygon(kE + 10, kN + 10, kE + 30, kN + 30),
      {{"id_particella", 1}, {"cod_varieta", 301}});
  ASSERT_TRUE(run(32983));
  EXPECT_NEAR(layer("tolmsuolo")->area(0), 700, 0.01) << "the overlap resolved";
  covered.insert(32983);
  for (int n = 0; n < 4; ++n)
    for (int i = 0; i < tools->toolbar(n).GetButtonCount(); ++i)
      if (const int32_t id = tools->toolbar(n).GetItemID(i)) {
        EXPECT_TRUE(covered.count(id)) << id << " not clicked";
      }
}

TEST_F(EditCommandsTest, DrawingAndCuttingCommandsPrepareTheirMode) {
  choose_overlay();
  struct Case {
    int32_t command;
    bool from_line;
    const char* layer;  // "" the overlay's
    int32_t mode, cursor;
    const char* cut;  // the layer's drawing_polygon_cut; "" not set
    bool decompose;
  } cases[] = {
      {32818, false, "tolmsuolo", 7, 104, "cut_drawn", false},
      {32817, false, "tolmsuolo", 7, 176, "cut_layer", false},
      {32818, true, "tolmsuolo", 12, 177, "cut_drawn", false},
      {32817, true, "tolmsuolo", 12, 178, "cut_layer", false},
      {32831, false, "", 7, 104, "cut_drawn", false},
      {32829, false, "", 7, 176, "cut_layer", false},
      {32831, true, "", 12, 177, "cut_drawn", false},
      {32829, true, "", 12, 178, "cut_layer", false},
      {32990, false, "tolmpart", 7, 104, "cut_drawn", false},
      {32990, true, "tolmpart", 12, 104, "cut_drawn", false},
      {32820, false, "tolmsuolo", 8, 0, "", true},
      {32879, false, "", 8, 0, "", true},
      {32992, false, "tolmpart", 8, 0, "", false},
  };
  for (const Case& c : cases) {
    reset_map();
    const std::string target = *c.layer ? c.layer : overlay_layer;
    doc->map.set_env(target, "drawing_polygon_cut:off");
    host->cursor = 999;  // no such cursor: what the command leaves shows
    tools->m_bPolyFromLine = c.from_line;
    const std::string what = std::to_string(c.command) + (c.from_line ? " from a line" : "");
    ASSERT_TRUE(run(c.command)) << what;
    EXPECT_EQ(doc->link.mode(), c.mode) << what;
    EXPECT_EQ(doc->map.mode.argument, c.mode == 8 ? 0 : c.mode) << what;
    ASSERT_NE(doc->map.current_layer, nullptr) << what;
    EXPECT_EQ(doc->map.current_layer->name, target) << what;
    EXPECT_EQ(host->cursor, c.cursor ? c.cursor : 999) << what;
    EXPECT_EQ(doc->map.get_env(target, "drawing_polygon_cut"), *c.cut ? c.cut : "off") << what;
    EXPECT_EQ(tools->m_bDecomposeAfterCut, c.decompose) << what;
    EXPECT_EQ(doc->edit_tools->m_bDecomposeAfterCut, c.decompose) << what << ": the view reads it";
    EXPECT_FALSE(tools->IsWindowVisible()) << what;
    EXPECT_EQ(doc->map.get_option("right_pick_clear"), "off") << what;
    ASSERT_NE(doc->edit_utility, nullptr) << what;
    EXPECT_TRUE(doc->edit_utility->IsWindowVisible()) << what;
    EXPECT_EQ(tools->m_bPolyFromLine, c.from_line) << what;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditCommandsTest, AMapAlreadyInTheModeIsNotRestarted) {
  choose_overlay();
  // Drawing on the parcels; D and then F change only the cut and cursor.
  doc->map.select_layer("tolmpart");
  doc->link.set_mode(7, 7);
  const size_t depth = doc->map.mode_stack.size();
  // F on the Suolo tab runs 32817.
  doc->OnShortcutKey('F');
  EXPECT_EQ(doc->map.get_env("tolmsuolo", "drawing_polygon_cut"), "cut_layer");
  EXPECT_EQ(host->cursor, 176);
  EXPECT_EQ(doc->map.current_layer->name, "tolmpart");
  for (int32_t command : {32818, 32817, 32831, 32990}) {
    tools->ShowWindow(true);  // back, as the end of a map input brings it
    ASSERT_TRUE(run(command));
    EXPECT_EQ(doc->map.current_layer->name, "tolmpart") << command;
    EXPECT_EQ(doc->link.mode(), 7) << command;
    EXPECT_EQ(doc->map.mode_stack.size(), depth) << command;
  }
  EXPECT_EQ(doc->map.get_env("tolmsuolo", "drawing_polygon_cut"), "cut_layer");
  EXPECT_EQ(doc->map.get_env(overlay_layer, "drawing_polygon_cut"), "cut_drawn");

  // Already cutting: not even the window is hidden or the palette shown.
  doc->edit_utility.reset();
  reset_map();
  doc->map.select_layer("tolmpart");
  doc->link.set_mode(8, 0);
  const size_t cutting = doc->map.mode_stack.size();
  for (int32_t command : {32820, 32879, 32992}) {
    ASSERT_TRUE(run(command));
    EXPECT_TRUE(tools->IsWindowVisible()) << command;
    EXPECT_FALSE(tools->m_bDecomposeAfterCut) << command;
    EXPECT_EQ(doc->edit_utility, nullptr) << command;
    EXPECT_EQ(doc->map.mode_stack.size(), cutting) << command;
    EXPECT_EQ(doc->map.get_option("right_pick_clear"), "on") << command;
  }
}

TEST_F(EditCommandsTest, OverlayCommandsWithoutACurrentOverlayDoNothing) {
  const int32_t id = put(overlay_layer, box_polygon(kE, kN, kE + 10, kN + 10), {}, true);
  put(overlay_layer, box_polygon(kE + 20, kN, kE + 30, kN + 10), {}, true);
  reset_map();
  for (int32_t command : {32831, 32829, 32879, 32877, 32881}) {
    ASSERT_TRUE(run(command)) << command;
    EXPECT_EQ(doc->link.mode(), 1) << command;
    EXPECT_TRUE(tools->IsWindowVisible()) << command;
    EXPECT_EQ(ids(overlay_layer + "_picked").size(), 2u) << command;
  }
  EXPECT_TRUE(layer(overlay_layer)->seek(id));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditCommandsTest, ADrawingOnALayerNotLoadedStopsAtTheCheck) {
  doc->entities_loaded_for_edit.clear();
  reset_map();
  ASSERT_TRUE(run(32818));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(to_narrow(boxes[0].text).rfind("Il layer non \xE8 stato caricato", 0), 0u)
      << to_narrow(boxes[0].text);
  EXPECT_EQ(doc->link.mode(), 1);
  EXPECT_TRUE(tools->IsWindowVisible());
}

TEST_F(EditCommandsTest, DeletingTheSelection) {
  choose_overlay();
  struct Case {
    int tab;
    int32_t command;
    std::string data;
    geometry_value shape;
    std::string message;
  } cases[] = {
      {1, 32819, "tolmsuolo", box_polygon(kE, kN, kE + 20, kN + 20),
       "Suolo: Selezionare almeno un poligono suolo"},
      {3, 32910, "tolmpiante", trees(kE, kN, 3), "Piante: Selezionare almeno un gruppo di piante"},
      {2, 32877, "", box_polygon(kE, kN, kE + 20, kN + 20),
       "Attenzione: Selezionare almeno un poligono"},
  };
  for (const Case& c : cases) {
    const std::string data = c.data.empty() ? overlay_layer : c.data;
    tab(c.tab);
    const int32_t kept = put(data, c.shape);
    ASSERT_TRUE(run(c.command));
    EXPECT_EQ(box_texts(), std::vector<std::string>{c.message}) << c.command;
    EXPECT_EQ(ids(data), std::vector<int32_t>{kept}) << c.command << ": nothing deleted";
    boxes.clear();
    const int32_t gone = put(data, c.shape, {}, true);
    const int32_t gone_too = put(data, c.shape, {}, true);
    tools->UpdateSelectionInfo();
    ASSERT_TRUE(run(c.command));
    EXPECT_TRUE(boxes.empty()) << c.command;
    EXPECT_EQ(ids(data), std::vector<int32_t>{kept}) << c.command << " " << gone << gone_too;
    EXPECT_TRUE(ids(data + "_picked").empty()) << c.command;
    EXPECT_EQ(text(IDC_SEL_COUNT), "0") << c.command;
  }
  tab(1);
  EXPECT_EQ(text(IDC_SEL_SECOND), "N.D.");
}

TEST_F(EditCommandsTest, MergingTreeGroupsGivesOneSelectedGroup) {
  tab(3);
  const int32_t alone = put("tolmpiante", trees(kE, kN, 4), {}, true);
  ASSERT_TRUE(run(32913));
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Piante: Selezionare almeno un gruppo di piante"});
  EXPECT_EQ(ids("tolmpiante"), std::vector<int32_t>{alone});
  boxes.clear();

  put("tolmpiante", trees(kE, kN + 10, 5), {}, true);
  put("tolmpiante", trees(kE, kN + 20, 6), {}, true);
  const uint32_t last = layer("tolmpiante")->recordset()->last_id();
  ASSERT_TRUE(run(32913));
  EXPECT_TRUE(boxes.empty());
  const std::vector<int32_t> left = ids("tolmpiante");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_GT(uint32_t(left[0]), last) << "a new group";
  EXPECT_EQ(ids("tolmpiante_picked"), left);
  layer("tolmpiante")->seek(left[0]);
  const auto* group = std::get_if<vertex_list>(layer("tolmpiante")->current_geometry());
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->count(), 15);
  EXPECT_EQ(group->points[4].y, kN + 10) << "the groups' points in their order";
  EXPECT_EQ(doc->pending_action, 0);
  EXPECT_TRUE(doc->pending_tree_points.empty());
  EXPECT_EQ(text(IDC_SEL_MEASURE), "15");
}

TEST_F(EditCommandsTest, DividingAGroupAlongTheSoilAndStartingAPlantation) {
  tab(3);
  ASSERT_TRUE(run(32914));
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Piante: Selezionare almeno un gruppo di piante"});
  boxes.clear();
  put("tolmsuolo", box_polygon(kE, kN - 5, kE + 20, kN + 5));
  put("tolmsuolo", box_polygon(kE + 20, kN - 5, kE + 40, kN + 5));
  put("tolmpiante", trees(kE + 2, kN, 8), {}, true);  // 2 .. 37
  ASSERT_TRUE(run(32914));
  std::vector<int> sizes;
  map_layer* plants = layer("tolmpiante");
  for (plants->first(); !plants->eof(); plants->next())
    if (const auto* v = std::get_if<vertex_list>(plants->current_geometry()))
      sizes.push_back(v->count());
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{4, 4}));

  reset_map();
  ASSERT_TRUE(run(32946));
  EXPECT_EQ(doc->pending_action, CTolmviewV2Doc::kPendingGrid);
  EXPECT_EQ(doc->link.mode(), 1);
  EXPECT_EQ(doc->map.mode.argument, 1);
  EXPECT_TRUE(ids("tolmpiante_picked").empty());
  EXPECT_FALSE(tools->IsWindowVisible());
  EXPECT_EQ(doc->map.get_option("right_pick_clear"), "off");
}

TEST_F(EditCommandsTest, TheChosenVarietyGoesToTheTabCurrentWhenItArrives) {
  const int32_t soil =
      put("tolmsuolo", box_polygon(kE, kN, kE + 10, kN + 10), {{"cod_varieta", 1}}, true);
  const int32_t group = put("tolmpiante", trees(kE, kN, 2), {{"cod_varieta", 1}}, true);
  struct Case {
    int tab;
    int32_t code, soil_code, group_code;
    const char* summary;  // the tab's code read-out afterwards; null: none
  } cases[] = {{1, 301, 301, 1, "301"},
               {2, 410, 301, 410, nullptr},
               {0, 418, 301, 418, nullptr},
               {3, 655, 301, 655, "655"}};
  for (const Case& c : cases) {
    tab(c.tab);
    CEditTools::OnCodiceChosen(tools, c.code);
    if (c.summary) {
      EXPECT_EQ(text(IDC_SEL_CODE), c.summary) << c.tab;
    }
    layer("tolmsuolo")->seek(soil);
    EXPECT_EQ(layer("tolmsuolo")->get_long("cod_varieta"), c.soil_code) << c.tab;
    layer("tolmpiante")->seek(group);
    EXPECT_EQ(layer("tolmpiante")->get_long("cod_varieta"), c.group_code) << c.tab;
  }
  EXPECT_TRUE(layer("tolmsuolo")->recordset()->modified());
}

TEST_F(EditCommandsTest, OverlayCodesCountTheLayerNotTheSelection) {
  choose_overlay();
  tab(2);
  click_label(IDC_LBL_CODICE);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Attenzione: Selezionare almeno un poligono"});
  EXPECT_TRUE(dialogs.empty());
  boxes.clear();

  map_layer* codes = layer("ovr_codici");
  ASSERT_NE(codes, nullptr);
  for (auto [code, ovrid] : {std::pair{"V1", 5}, std::pair{"X9", 6}}) {
    const int32_t id = codes->recordset()->add_geometry({}, 0);
    codes->seek(id);
    codes->set_text("codice", code);
    codes->set_long("ovrid", ovrid);
  }
  const int32_t unpicked = put(overlay_layer, box_polygon(kE, kN, kE + 10, kN + 10));
  std::vector<int> rows;
  on_dialog = [&](ui::Dialog& d) {
    auto& l = static_cast<CLookups&>(d);
    rows.push_back(l.list.GetItemCount());
    if (l.list.GetItemCount() > 0) ui::user::click_item(l.list, 0);
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
  };
  click_label(IDC_LBL_CODICE);
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_LOOKUPS}) << "the layer has a polygon";
  EXPECT_EQ(rows, std::vector<int>{1}) << "only the codes of this overlay";
  layer(overlay_layer)->seek(unpicked);
  EXPECT_EQ(layer(overlay_layer)->get_text("codice"), "") << "nothing was selected";

  const int32_t picked = put(overlay_layer, box_polygon(kE + 20, kN, kE + 30, kN + 10), {}, true);
  click_label(IDC_LBL_CODICE);
  layer(overlay_layer)->seek(picked);
  EXPECT_EQ(layer(overlay_layer)->get_text("codice"), "V1");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditCommandsTest, SoilUnions) {
  // One selected polygon: nothing.
  const int32_t one =
      put("tolmsuolo", box_polygon(kE, kN, kE + 10, kN + 10), {{"cod_varieta", 10}}, true);
  ASSERT_TRUE(run(32986));
  EXPECT_EQ(ids("tolmsuolo"), std::vector<int32_t>{one});

  // Codes 10 on three polygons (two touching, one apart) and 20 on one.
  put("tolmsuolo", box_polygon(kE + 10, kN, kE + 20, kN + 10), {{"cod_varieta", 10}});
  put("tolmsuolo", box_polygon(kE + 50, kN, kE + 60, kN + 10), {{"cod_varieta", 10}});
  const int32_t twenty =
      put("tolmsuolo", box_polygon(kE + 20, kN, kE + 30, kN + 10), {{"cod_varieta", 20}});
  const uint32_t last = layer("tolmsuolo")->recordset()->last_id();
  ASSERT_TRUE(run(32987));
  std::map<int32_t, std::vector<double>> areas;  // code -> areas of the new records
  map_layer* soil = layer("tolmsuolo");
  bool twenty_kept = false;
  for (soil->first(); !soil->eof(); soil->next()) {
    const int32_t id = soil->current_id();
    if (id == twenty) {
      twenty_kept = soil->get_long("cod_varieta") == 20;
      continue;
    }
    EXPECT_GT(uint32_t(id), last) << "a united polygon has a new id";
    areas[soil->get_long("cod_varieta")].push_back(soil->area(id));
  }
  EXPECT_TRUE(twenty_kept);
  ASSERT_EQ(areas.size(), 1u);
  std::vector<double> ten = areas[10];
  std::sort(ten.begin(), ten.end());
  ASSERT_EQ(ten.size(), 2u) << "the polygon apart is split off again";
  EXPECT_NEAR(ten[0], 100, 1e-6);
  EXPECT_NEAR(ten[1], 200, 1e-6);
  EXPECT_TRUE(ids("tolmsuolo_picked").empty());
}

TEST_F(EditCommandsTest, TheUnisciAndUnarButtonsOfferTheirMenus) {
  put("tolmsuolo", box_polygon(kE, kN, kE + 10, kN + 10), {{"cod_varieta", 10}});
  put("tolmsuolo", box_polygon(kE + 10, kN, kE + 20, kN + 10), {{"cod_varieta", 10}});
  popup_answer = 32987;
  ASSERT_TRUE(run(32827));
  popup_answer = 0;
  ASSERT_TRUE(run(33021));
  ASSERT_EQ(popups.size(), 2u);
  std::vector<std::vector<int32_t>> offered;
  for (const auto& p : popups) {
    offered.emplace_back();
    for (const auto& item : p.items) offered.back().push_back(item.id);
    EXPECT_EQ(p.owner, tools);
  }
  EXPECT_EQ(offered[0], (std::vector<int32_t>{32986, 32987}));
  std::erase(offered[1], 0);
  EXPECT_EQ(offered[1], (std::vector<int32_t>{33026, 33027, 33029}));
  EXPECT_EQ(ids("tolmsuolo").size(), 1u) << "the item chosen came back to the window";
}

TEST_F(EditCommandsTest, DetailCodesAndClearingTheSelection) {
  choose_overlay();
  map_layer* details = layer("ovr_cod_dettaglio");
  ASSERT_NE(details, nullptr);
  for (const char* code : {"A", "B"}) {
    const int32_t id = details->recordset()->add_geometry({}, 0);
    details->seek(id);
    details->set_text("codice", code);
    details->set_long("ovrid", 5);
  }
  const int32_t picked = put(overlay_layer, box_polygon(kE, kN, kE + 10, kN + 10), {}, true);
  const int32_t other = put(overlay_layer, box_polygon(kE + 20, kN, kE + 30, kN + 10));
  on_dialog = [&](ui::Dialog& d) {
    auto& l = static_cast<CLookups&>(d);
    for (int r = 0; r < l.list.GetItemCount(); ++r)
      ui::user::click_item(l.list, r, 0, r == 0 ? 0 : ui::MK_CONTROL);
    platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
  };
  tab(2);
  click_label(IDC_LBL_DETTAGLIO);
  layer(overlay_layer)->seek(picked);
  EXPECT_EQ(layer(overlay_layer)->get_text("codice_dettaglio"), "A,B");
  layer(overlay_layer)->seek(other);
  EXPECT_EQ(layer(overlay_layer)->get_text("codice_dettaglio"), "");

  // On Suolo one row only: the chooser refuses two and nothing is written.
  map_layer* states = layer("cod_stato_suolo");
  ASSERT_NE(states, nullptr);
  for (const char* code : {"1", "2"}) {
    const int32_t id = states->recordset()->add_geometry({}, 0);
    states->seek(id);
    states->set_text("codice", code);
  }
  const int32_t soil = put("tolmsuolo", box_polygon(kE, kN, kE + 10, kN + 10), {}, true);
  tab(1);
  click_label(IDC_LBL_DETTAGLIO);
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Attenzione: Selezionare un solo elemento della lista"});
  layer("tolmsuolo")->seek(soil);
  EXPECT_TRUE(layer("tolmsuolo")->is_null("stato_colt"));

  // Label 1047 empties every pickable selection, and the summary says so.
  put("tolmpart", box_polygon(kE, kN, kE + 10, kN + 10), {}, true);
  tools->UpdateSelectionInfo();
  ASSERT_EQ(text(IDC_SEL_COUNT), "1");
  click_label(IDC_LBL_CLEAR);
  EXPECT_EQ(text(IDC_SEL_COUNT), "0");
  for (const std::string name : {"tolmsuolo", "tolmpart", overlay_layer.c_str()})
    EXPECT_TRUE(ids(name + "_picked").empty()) << name;

  // Label 1045 on Overlay with no overlay chosen.
  doc->current_overlay = -1;
  tab(2);
  boxes.clear();
  click_label(IDC_LBL_SET_LAYER);
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Attenzione: Selezionare un layer di tipo overlay"});
}

TEST_F(EditCommandsTest, CollectLongValues) {
  map_layer* soil = layer("tolmsuolo");
  std::set<int32_t> values = {7};
  EXPECT_EQ(CollectLongValues(*soil, "cod_varieta", values), 0);
  EXPECT_EQ(values, std::set<int32_t>{7});
  const int32_t a = put("tolmsuolo", box_polygon(kE, kN, kE + 1, kN + 1), {{"cod_varieta", 20}});
  put("tolmsuolo", box_polygon(kE, kN, kE + 1, kN + 1), {{"cod_varieta", 10}}, true);
  put("tolmsuolo", box_polygon(kE, kN, kE + 1, kN + 1), {{"cod_varieta", 20}});
  soil->seek(a);
  EXPECT_EQ(CollectLongValues(*soil, "cod_varieta", values), 3);
  EXPECT_EQ(values, (std::set<int32_t>{7, 10, 20}));
  EXPECT_EQ(soil->current_id(), a) << "the current record put back";
  std::set<int32_t> picked;
  EXPECT_EQ(CollectLongValues(*layer("tolmsuolo_picked"), "cod_varieta", picked), 1);
  EXPECT_EQ(picked, std::set<int32_t>{10});
}

TEST_F(EditCommandsTest, ParcelUnionAndNumberNeedTheirSelection) {
  put("tolmpart", box_polygon(kE, kN, kE + 10, kN + 10), {}, true);
  ASSERT_TRUE(run(32991));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Attenzione: Selezionare almeno una particella"});
  boxes.clear();
  put("tolmpart", box_polygon(kE + 10, kN, kE + 20, kN + 10), {}, true);
  ASSERT_TRUE(run(32993));
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Attenzione: Selezionare una e una sola particella"});
  EXPECT_EQ(boxes[0].icon & 0xF0, ui::MB_ICONEXCLAMATION);
  boxes.clear();
  ASSERT_TRUE(run(32991));
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(ids("tolmpart").size(), 1u);
  EXPECT_NEAR(layer("tolmpart")->area(0), 200, 1e-6);
}

TEST_F(EditCommandsTest, UndoVertexTakesBackOnlyAPointDrawn) {
  doc->ShowEditUtility();
  ASSERT_NE(doc->edit_utility, nullptr);
  auto undo = [&] { platform::ui::user::click(*doc->edit_utility->Item<ui::Button>(IDC_UNDO_VERTEX)); };
  undo();
  EXPECT_TRUE(doc->map.drawn_points.empty());
  doc->map.select_layer("tolmsuolo");
  doc->link.set_mode(7, 7);
  doc->map.set_drawing_points({{kE, kN}, {kE + 10, kN}, {kE + 10, kN + 10}});
  undo();
  EXPECT_EQ(doc->map.drawn_points.size(), 2u);
  EXPECT_TRUE(doc->edit_utility->IsWindowVisible());
}

// A soil polygon drawn with the mouse over an existing one, completed by
// the right click as the map view does it.
TEST_F(EditCommandsTest, ASoilPolygonDrawnWithTheMouseIsTrimmedAsChosen) {
  // Half a metre a pixel: within the soil's editing scale.
  const ui::Rect r = host->GetClientRect();
  doc->map.set_extent(1500000.0, 5000200.0, 1500000.0 + (r.Width() - 1) * 0.5,
                      5000200.0 - (r.Height() - 1) * 0.5);
  doc->edit_lock_id = 7;
  doc->reference_orthophoto_id = 0;
  auto at = [&](int px, int py) { return doc->link.to_map(px, py); };
  struct Case {
    int32_t command;
    double old_area, new_area;
  } cases[] = {{32818, 2500, 375}, {32817, 2125, 750}};
  for (const Case& c : cases) {
    layer("tolmsuolo")->clear();
    const geo_point sw = at(100, 200), ne = at(200, 100);
    const int32_t old = put("tolmsuolo", box_polygon(sw.x, sw.y, ne.x, ne.y),
                            {{"id_particella", 0}, {"prog_poligono", 1}, {"cod_varieta", 301}});
    reset_map();
    ASSERT_TRUE(run(c.command));
    ASSERT_EQ(doc->link.mode(), 7);
    for (ui::Point p :
         {ui::Point{150, 150}, ui::Point{250, 150}, ui::Point{250, 180}, ui::Point{150, 180}})
      ui::user::click(*host, p);
    EXPECT_EQ(doc->map.drawn_points.size(), 4u);
    // The first right click stores the polygon and drawing goes on; the
    // second, with no point drawn, ends it.
    ui::user::click(*host, {150, 180}, ui::MouseButton::Right);
    EXPECT_EQ(doc->link.mode(), 7);
    ui::user::click(*host, {150, 180}, ui::MouseButton::Right);
    ui::pump_until_idle();
    const std::string what = std::to_string(c.command);
    map_layer* soil = layer("tolmsuolo");
    ASSERT_EQ(soil->count(), 2) << what;
    EXPECT_NEAR(soil->area(old), c.old_area, 1e-3) << what;
    const std::vector<int32_t> picked = ids("tolmsuolo_picked");
    ASSERT_EQ(picked.size(), 1u) << what;
    EXPECT_NE(picked[0], old) << what;
    EXPECT_NEAR(soil->area(picked[0]), c.new_area, 1e-3) << what;
    soil->seek(picked[0]);
    EXPECT_EQ(soil->get_long("cod_varieta"), 0) << what;
    EXPECT_EQ(soil->get_long("prog_poligono"), 2) << what;
    EXPECT_TRUE(tools->IsWindowVisible()) << what << ": the window is back";
    EXPECT_EQ(host->cursor, 104) << what;
    EXPECT_NE(doc->link.mode(), 7) << what;
  }
}

}  // namespace
}  // namespace velmo
