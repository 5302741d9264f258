// The side panel's shell: layout, tabs, the refill from the document, the
// block list's context menus, tooltips and keys.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/tests/panel_window_fixture.h"
#include "client/views/tool_panel_layout.h"
#include "client/views/view_resources.h"
#include "mapctl/map_control.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/resources.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::panel_window_test;

// Worked out by hand from the panel's layout rules (block list between the
// block toolbar and the tab toolbar, a 200-pixel tab list 2 pixels above
// the tab strip at the bottom).
TEST(PanelLayout, TheFormulaOverPanelSizes) {
  struct Case {
    int32_t b, w, pw, ph, th;
    ui::Rect block_list, tab_toolbar, tab_list, tabs;
  } cases[] = {
      {26,
       250,
       250,
       700,
       20,
       {0, 28, 250, 450},
       {0, 450, 250, 476},
       {0, 476, 250, 676},
       {2, 678, 248, 698}},
      {30,
       300,
       310,
       500,
       24,
       {0, 32, 300, 242},
       {0, 242, 300, 272},
       {0, 272, 300, 472},
       {2, 474, 308, 498}},
      // Too small: the block list gets a negative height.
      {26,
       100,
       100,
       200,
       20,
       {0, 28, 100, -50},
       {0, -50, 100, -24},
       {0, -24, 100, 176},
       {2, 178, 98, 198}},
  };
  for (const Case& c : cases) {
    const panel_layout l = compute_panel_layout(c.b, c.w, c.pw, c.ph, c.th);
    const std::string what = std::to_string(c.pw) + "x" + std::to_string(c.ph);
    EXPECT_EQ(l.block_list, c.block_list) << what;
    EXPECT_EQ(l.tab_toolbar, c.tab_toolbar) << what;
    EXPECT_EQ(l.tab_list, c.tab_list) << what;
    EXPECT_EQ(l.tabs, c.tabs) << what;
  }
}

// A child window's rectangle in its parent's client coordinates.
ui::Rect placed(const ui::Wnd& parent, const ui::Wnd& w) {
  const ui::Rect s = w.GetWindowRect();
  const ui::Point tl = parent.ScreenToClient({s.left, s.top});
  return {tl.x, tl.y, tl.x + s.Width(), tl.y + s.Height()};
}

class ToolPanel : public panel_window_test {
 protected:
  void SetUp() override {
    panel_window_test::SetUp();
    // The three layers the tabs point at, pickable, and one more.
    for (const char* name : {"ilo_azienda", "area_lav", "tolmpart", "gis_comu"})
      add_layer(name, std::string("pickable:on;descr:") + name);
  }
  map_layer* pick_context() const { return doc->map.pick_context; }
  // The list and the toolbar of each tab, in tab order.
  std::array<ui::Wnd*, 4> tab_lists() const {
    return {&panel->m_layerList, &panel->m_islandList, &panel->m_workParcelList,
            &panel->m_parcelList};
  }
  std::array<ui::ToolBar*, 4> tab_toolbars() const {
    return {&panel->m_layerToolBar, &panel->m_islandToolBar, &panel->m_workParcelToolBar,
            &panel->m_parcelToolBar};
  }
};

TEST_F(ToolPanel, FiveToolbarsWithTheirButtonsAndPictures) {
  struct Case {
    ui::ToolBar* bar;
    std::vector<int32_t> buttons;
  } cases[] = {
      {&panel->m_blockToolBar, {32783, 32938, 32786, 32792, 32903}},
      {&panel->m_layerToolBar, {32793, 32794, 32902, 32795, 32816, 32849, 32853}},
      {&panel->m_islandToolBar, {32808, 32846, 32806, 32875, 32966, 32849}},
      {&panel->m_workParcelToolBar, {32838, 32847, 32954, 32874, 32849}},
      {&panel->m_parcelToolBar, {32897, 32898, 32953, 32874, 32901, 32849}},
  };
  frame->UpdateCommandUI();
  for (const Case& c : cases) {
    ASSERT_EQ(c.bar->GetButtonCount(), static_cast<int>(c.buttons.size())) << c.buttons[0];
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      EXPECT_EQ(c.bar->GetItemID(static_cast<int>(i)), c.buttons[i]);
      EXPECT_TRUE(c.bar->HasImage(c.buttons[i])) << c.buttons[i];
    }
  }
  // Every button's command is the panel's.
  EXPECT_TRUE(panel->m_layerToolBar.IsButtonEnabled(ID_LAYER_ON));
  EXPECT_TRUE(panel->m_layerToolBar.IsButtonEnabled(ID_LAYER_WINDOW_SELECT));
  EXPECT_TRUE(panel->m_layerToolBar.IsButtonEnabled(32853));
  EXPECT_TRUE(panel->m_islandToolBar.IsButtonEnabled(32966));
}

TEST_F(ToolPanel, ControlsSitWhereTheLayoutPutsThemAtEverySize) {
  for (ui::Size size : {ui::Size{250, 700}, ui::Size{320, 520}}) {
    panel->MoveWindow({0, 0, size.cx, size.cy});
    ui::pump_until_idle();
    const ui::Rect bar = panel->m_blockToolBar.window().GetClientRect();
    EXPECT_EQ(placed(*panel, panel->m_blockToolBar.window()),
              (ui::Rect{0, 0, size.cx, bar.Height()}))
        << "the block toolbar along the top";
    const panel_layout want = compute_panel_layout(bar.Height(), size.cx, size.cx, size.cy,
                                                   panel->m_tabs.GetClientRect().Height());
    EXPECT_EQ(panel->m_tabs.GetClientRect().Height(), 20) << "the strip keeps its first height";
    EXPECT_EQ(placed(*panel, panel->m_blockList), want.block_list) << size.cx;
    EXPECT_EQ(placed(*panel, panel->m_layerList), want.tab_list) << size.cx;
    EXPECT_EQ(placed(*panel, panel->m_layerToolBar.window()), want.tab_toolbar) << size.cx;
    EXPECT_EQ(placed(*panel, panel->m_tabs), want.tabs) << size.cx;
  }
}

TEST_F(ToolPanel, OnlyTheShownTabsListAndToolbarShowAndTabsOneToThreePickTheirLayer) {
  struct Case {
    int tab;
    const char* pick;  // the pick context after the change; null: none
  } cases[] = {
      {1, "ilo_azienda"},
      {2, "area_lav"},
      {3, "tolmpart"},
      {0, "tolmpart"},  // "Layers" keeps the pick layer
  };
  EXPECT_EQ(panel->m_tabs.GetItemCount(), 4);
  EXPECT_EQ(panel->m_tabs.GetCurSel(), 0);
  for (const Case& c : cases) {
    platform::ui::user::choose(panel->m_tabs, c.tab);
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(tab_lists()[t]->IsWindowVisible(), t == c.tab) << c.tab << " list " << t;
      EXPECT_EQ(tab_toolbars()[t]->window().IsWindowVisible(), t == c.tab) << c.tab << " bar " << t;
    }
    EXPECT_TRUE(panel->m_blockList.IsWindowVisible());
    ASSERT_NE(pick_context(), nullptr) << c.tab;
    EXPECT_EQ(pick_context()->name, c.pick) << c.tab;
    EXPECT_FALSE(panel->m_layoutPending) << c.tab;
  }
  // A mere resize lays the panel out, and so picks the tab's layer again.
  platform::ui::user::choose(panel->m_tabs, 2);
  doc->map.set_env("gis_comu", "pick_context:on");
  const ui::Rect r = panel->GetClientRect();
  panel->MoveWindow({0, 0, r.Width() + 10, r.Height()});
  ui::pump_until_idle();
  ASSERT_NE(pick_context(), nullptr);
  EXPECT_EQ(pick_context()->name, "area_lav");
}

TEST_F(ToolPanel, TwoQueuedEntitiesGiveTwoRowsInCreationOrderTheSecondSelected) {
  const int32_t first = queue(1, u"VALDOLIVA", 1);
  const int32_t second = queue(3, u"Particelle", 1);
  entity(first)->description = u"comune 1";
  update();
  ASSERT_EQ(panel->m_blockList.GetItemCount(), 2);
  const std::u16string want[2][3] = {{u"Comune", u"comune 1", u"VALDOLIVA"},
                                     {u"Part.", u"", u"Particelle"}};
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col)
      EXPECT_EQ(panel->m_blockList.GetItemTextW(row, col), want[row][col]) << row << "," << col;
    const int32_t key = row == 0 ? first : second;
    EXPECT_EQ(panel->m_blockList.GetItemData(row), uint64_t(key)) << "the entity key, not its id";
    EXPECT_EQ(entity(key)->panel_row, row);
    EXPECT_EQ(entity(key)->table_key, key);
  }
  EXPECT_EQ(panel->m_lastAddedRow, 1);
  EXPECT_EQ(panel->m_blockList.GetSelectedCount(), 1);
  EXPECT_EQ(panel->m_blockList.GetSelectionMark(), 1);
  EXPECT_TRUE(doc->new_entities.empty());
}

TEST_F(ToolPanel, RowImageAndDocumentEffectPerKind) {
  using field = entitaBase* CTolmviewV2Doc::*;
  struct Case {
    int32_t kind;
    int image;     // -1: none set
    field member;  // the document's current entity of the kind; null: none
  } cases[] = {
      {1, 0, nullptr},
      {3, 2, &CTolmviewV2Doc::parcel_entity},
      {4, 3, &CTolmviewV2Doc::holder_entity},
      {5, 4, &CTolmviewV2Doc::soil_entity},
      {6, -1, nullptr},
      {7, 5, &CTolmviewV2Doc::continuous_soil_entity},
      {8, 6, &CTolmviewV2Doc::island_entity},
      {9, 7, nullptr},
      {10, 8, &CTolmviewV2Doc::suspension_entity},
      {11, 9, &CTolmviewV2Doc::plant_entity},
      {12, 10, &CTolmviewV2Doc::gps_polygon_entity},
      {13, 11, &CTolmviewV2Doc::photo_point_entity},
      {14, 12, &CTolmviewV2Doc::field_photo_entity},
      {15, 13, nullptr},
      {16, 10, &CTolmviewV2Doc::vine_survey_entity},
  };
  for (const Case& c : cases) {
    const int32_t key = queue(c.kind);
    update();
    const int row = panel->m_lastAddedRow;
    EXPECT_EQ(panel->m_blockList.GetItemImage(row, 0), c.image) << "kind " << c.kind;
    if (c.member) {
      EXPECT_EQ(doc->*c.member, entity(key)) << "kind " << c.kind;
    }
  }
  ASSERT_EQ(doc->overlay_entities.size(), 1u);
  EXPECT_EQ(doc->overlay_entities[0]->GetKind(), 9);
  EXPECT_NE(doc->map.find_layer("cxf_particella"), nullptr) << "kind 15 makes the CXF layers";
  EXPECT_EQ(panel->m_blockList.GetItemCount(), static_cast<int>(std::size(cases)));
}

TEST_F(ToolPanel, AnEmptyEntityMapEmptiesTheBlockListAndStillRefillsTheLayers) {
  queue(1);
  queue(3);
  update();
  ASSERT_EQ(panel->m_blockList.GetItemCount(), 2);
  doc->entities.clear();
  add_layer("nuovo", "descr:Nuovo");
  doc->update_hint = "tolmpart";
  update();
  EXPECT_EQ(panel->m_blockList.GetItemCount(), 0);
  EXPECT_NE(layer_row("nuovo"), -1) << "the layer list is rebuilt";
  EXPECT_EQ(doc->update_hint, "tolmpart") << "no entity: the pending pick layer waits";
}

TEST_F(ToolPanel, ALoneOverlayBecomesCurrentAndThePendingPickLayerIsConsumed) {
  struct Case {
    int overlays;
    int32_t current;
  } cases[] = {{1, 0}, {2, -1}};
  for (const Case& c : cases) {
    doc->overlay_entities.clear();
    doc->current_overlay = -1;
    for (int i = 0; i < c.overlays; ++i) queue(9, u"ovr", 100 + i);
    doc->update_hint = "ilo_azienda";
    update();
    EXPECT_EQ(doc->current_overlay, c.current) << c.overlays << " overlays";
    EXPECT_EQ(doc->update_hint, "") << c.overlays;
    ASSERT_NE(pick_context(), nullptr);
    EXPECT_EQ(pick_context()->name, "ilo_azienda");
    EXPECT_EQ(panel->m_layerList.GetSelectionMark(), layer_row("ilo_azienda"));
  }
}

TEST_F(ToolPanel, TheBlockListsContextMenuFollowsTheEntityKind) {
  struct Case {
    int32_t kind;        // 0: no selected row
    int32_t first_item;  // of the menu shown: 149 "comune" ... 233 "Rilievi Vino"
  } cases[] = {
      {1, 32788}, {2, 32823},  {3, 32919},  {4, 32788},  {5, 32862},  {8, 32824},
      {9, 32788}, {13, 32960}, {14, 32969}, {15, 33000}, {16, 33033}, {0, 32788},
  };
  for (const Case& c : cases) {
    popups.clear();
    if (c.kind != 0) {
      queue(c.kind);
      update();
      platform::ui::user::click_item(panel->m_blockList, panel->m_lastAddedRow);
    } else {
      panel->m_blockList.UnselectAll();
    }
    platform::ui::user::right_click_item(panel->m_blockList, c.kind != 0 ? panel->m_lastAddedRow : -1);
    ASSERT_EQ(popups.size(), 1u) << "kind " << c.kind;
    ASSERT_FALSE(popups[0].items.empty());
    EXPECT_EQ(popups[0].items[0].id, c.first_item) << "kind " << c.kind;
    EXPECT_EQ(popups[0].owner, frame) << "the main window owns it";
  }
}

TEST_F(ToolPanel, CxfCalibrateAndPreviewAreTakenAndDoNothing) {
  queue(15);
  update();
  platform::ui::user::click_item(panel->m_blockList, panel->m_lastAddedRow);
  const int rows = panel->m_blockList.GetItemCount();
  const int32_t mode = doc->link.mode();
  for (int32_t id : {ID_CXF_CALIBRA, ID_CXF_PREVIEW}) {
    frame->SetActiveView(frame->map_view());
    EXPECT_TRUE(frame->SendCommand(id)) << id;
    // Chosen from the CXF map's own menu.
    popup_answer = id;
    platform::ui::user::right_click_item(panel->m_blockList, panel->m_lastAddedRow);
    EXPECT_EQ(popups.back().items[0].id, ID_CXF_CALIBRA);
  }
  EXPECT_EQ(panel->m_blockList.GetItemCount(), rows);
  EXPECT_EQ(panel->m_blockList.GetSelectionMark(), panel->m_lastAddedRow);
  EXPECT_EQ(doc->link.mode(), mode);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(ToolPanel, TooltipsShowTheTextAfterTheFirstLineBreakCutTo79) {
  const std::u16string long_tip(100, u'x');
  struct Case {
    int32_t id;
    std::u16string resource;
    std::u16string shown;
  } cases[] = {
      {39001, u"Prompt\nSuggerimento", u"Suggerimento"},
      {39002, u"Senza interruzione", u"Senza interruzione"},
      {39003, u"\nSubito", u"\nSubito"},  // a break at the first character stays
      {39004, u"a\nb\nc", u"b\nc"},
      {39005, u"p\n" + long_tip, long_tip.substr(0, 79)},
      {39006, long_tip, long_tip.substr(0, 79)},
  };
  for (const Case& c : cases) {
    ui::resources::add_string(c.id, c.resource);
    EXPECT_EQ(CToolPanel::ToolTipText(c.id), c.shown) << c.id;
  }
  EXPECT_EQ(CToolPanel::ToolTipText(39099), u"") << "no string";
  // The panel's buttons show theirs.
  EXPECT_EQ(panel->m_layerToolBar.GetToolTip(ID_LAYER_ON), u"Accendi layer");
  EXPECT_EQ(panel->m_blockToolBar.GetToolTip(32938), u"Rimuovi entit\u00E0 dalla lista");
  EXPECT_EQ(panel->m_parcelToolBar.GetToolTip(32898),
            u"Trova in lista la particella selezionata in grafica");
}

TEST_F(ToolPanel, KeyReleasesReachTheShortcutKeysFromThePanelAndTheFrame) {
  ui::Rect r = frame->map_view()->host()->GetClientRect();
  doc->map.set_extent(2479000.0, 4640400.0, 2479000.0 + r.Width(), 4640400.0 - r.Height());
  doc->map.select_layer("tolmpart");
  const double width = doc->map.view_extent.x2 - doc->map.view_extent.x1;
  struct Case {
    const char* where;
    ui::Wnd* window;
    int vk;
    double factor;  // of the view's width
  } cases[] = {
      {"layer list", &panel->m_layerList, 'A', 0.5},
      {"panel", panel, 'Z', 1.0},
      {"frame", frame, 'Z', 2.0},
      {"block toolbar", &panel->m_blockToolBar.window(), 'A', 1.0},
  };
  for (const Case& c : cases) {
    ui::sim_key_up(*c.window, c.vk);
    // The zoom keeps the view's centre on whole pixels: a fraction of a pixel may go.
    EXPECT_NEAR(doc->map.view_extent.x2 - doc->map.view_extent.x1, width * c.factor, 1.0)
        << c.where;
  }
}

}  // namespace
}  // namespace velmo
