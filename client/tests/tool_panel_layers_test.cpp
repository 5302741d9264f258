// The side panel's layer list: its order, the layer commands and the pick
// layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/panel_window_fixture.h"
#include "client/views/view_resources.h"
#include "core/geometry_values.h"
#include "core/recordset.h"
#include "platform/base/codepage.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::panel_window_test;

class LayerList : public panel_window_test {
 protected:
  // The row of the layer, selected as the user selects it.
  int select(const std::string& name) {
    panel->FillLayerList();
    const int row = layer_row(name);
    EXPECT_GE(row, 0) << name;
    panel->m_layerList.UnselectAll();
    if (row >= 0) panel->m_layerList.SelectItem(row);
    return row;
  }
  std::u16string cell(int row, int col) { return panel->m_layerList.GetItemTextW(row, col); }
};

TEST_F(LayerList, DescribedLayersInTheirDescriptionsCodeUnitOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> layers;  // name, description (cp1252)
    std::vector<std::string> order;                           // layer names
  } cases[] = {
      {"capitals, small letters, then beyond ASCII",
       {{"l1", "area"}, {"l2", "\xC0rea"}, {"l3", "Zona"}},
       {"l3", "l1", "l2"}},
      {"a prefix first",
       {{"p1", "Suolo refresh"}, {"p2", "Suolo"}, {"p3", "Suol"}},
       {"p3", "p2", "p1"}},
      {"undescribed layers stay out", {{"u1", "b"}, {"u2", ""}, {"u3", "a"}}, {"u3", "u1"}},
  };
  for (const Case& c : cases) {
    for (const auto& [name, descr] : c.layers) {
      add_layer(name, descr.empty() ? "pickable:on" : "descr:" + descr);
    }
    panel->FillLayerList();
    EXPECT_EQ(layer_rows(), c.order) << c.what;
    for (const auto& [row, name] : doc->layer_rows)
      EXPECT_EQ(cell(row, 0), doc->map.get_layer_env(name, "descr")) << c.what;
    for (const auto& [name, descr] : c.layers) doc->map.remove_layer(name);
  }
}

TEST_F(LayerList, RowsShowVisibilityAndSnapWithTheOffImage) {
  add_layer("acceso", "descr:Acceso;on_off:on;snap:off");
  add_layer("spento", "descr:Spento;on_off:OFF;snap:On");
  panel->FillLayerList();
  struct Case {
    const char* name;
    std::u16string on, snap;
    int image;
  } cases[] = {{"acceso", u"on", u"off", 0}, {"spento", u"off", u"on", 1}};
  for (const Case& c : cases) {
    const int row = layer_row(c.name);
    ASSERT_GE(row, 0) << c.name;
    EXPECT_EQ(cell(row, 1), c.on) << c.name;
    EXPECT_EQ(cell(row, 2), c.snap) << c.name;
    EXPECT_EQ(panel->m_layerList.GetItemImage(row, 0), c.image) << c.name;
    EXPECT_EQ(panel->m_layerList.GetItemData(row), 0u) << "rows carry no data";
  }
}

TEST_F(LayerList, OnOffAndSnapCommandsByTheLayersValue) {
  struct Case {
    const char* what;
    const char* env;  // the layer's values, in any case
    int32_t command;
    int column;
    std::u16string shown;  // "x": the row left untouched
    int image;             // -1: not looked at
    const char* key;
    const char* value_after;
  } cases[] = {
      {"on a layer off", "on_off:OFF", ID_LAYER_ON, 1, u"on", 0, "on_off", "on"},
      {"on a layer on", "on_off:On", ID_LAYER_ON, 1, u"x", -1, "on_off", "on"},
      {"off a layer on", "on_off:ON", ID_LAYER_OFF, 1, u"off", 1, "on_off", "off"},
      {"off a layer off", "on_off:off", ID_LAYER_OFF, 1, u"x", -1, "on_off", "off"},
      {"snap from off", "snap:OFF", ID_LAYER_SNAP, 2, u"on", -1, "snap", "on"},
      {"snap from on", "snap:On", ID_LAYER_SNAP, 2, u"off", -1, "snap", "off"},
  };
  add_layer("strato", "descr:Strato");
  for (const Case& c : cases) {
    doc->map.set_env("strato", c.env);
    const int row = select("strato");
    panel->m_layerList.SetItemText(row, c.column, u"x");
    frame->SendCommand(c.command);
    EXPECT_EQ(cell(row, c.column), c.shown) << c.what;
    if (c.image >= 0) {
      EXPECT_EQ(panel->m_layerList.GetItemImage(row, 0), c.image) << c.what;
    }
    EXPECT_EQ(doc->map.get_env("strato", c.key), c.value_after) << c.what;
  }
  // Without a selected row nothing happens.
  doc->map.set_env("strato", "on_off:off;snap:off");
  panel->FillLayerList();
  panel->m_layerList.UnselectAll();
  for (int32_t id : {ID_LAYER_ON, ID_LAYER_SNAP}) frame->SendCommand(id);
  EXPECT_EQ(doc->map.get_env("strato", "on_off"), "off");
  EXPECT_EQ(doc->map.get_env("strato", "snap"), "off");
}

TEST_F(LayerList, ZoomFitsTheViewToTheLayer) {
  map_layer* l = add_layer("parcelle", "descr:Parcelle");
  polygon p;
  p.add_contour({{{2479000, 4639600},
                  {2480000, 4639600},
                  {2480000, 4640400},
                  {2479000, 4640400},
                  {2479000, 4639600}}},
                0);
  l->recordset()->insert_geometry(0, geometry_value{p});
  doc->map.set_extent(1500000, 5000000, 1500100, 4999900);
  select("parcelle");
  frame->SendCommand(ID_LAYER_ZOOM);
  const extent& v = doc->map.view_extent;
  EXPECT_LE(v.x1, 2479000.0);
  EXPECT_GE(v.x2, 2480000.0);
  EXPECT_GE(v.y1, 4640400.0);
  EXPECT_LE(v.y2, 4639600.0);
}

TEST_F(LayerList, WindowSelectionOnlyOnALayerOnAndPickableWhileNotInMode9) {
  struct Case {
    const char* what;
    const char* env;
    bool already_mode_9;
    bool armed;
  } cases[] = {
      {"on and pickable", "on_off:ON;pickable:On", false, true},
      {"off", "on_off:off;pickable:on", false, false},
      {"not pickable", "on_off:on;pickable:off", false, false},
      {"already in mode 9", "on_off:on;pickable:on", true, false},
  };
  add_layer("finestra", "descr:Finestra");
  for (const Case& c : cases) {
    doc->map.set_env("finestra", c.env);
    doc->window_select_layer.clear();
    while (doc->link.mode() != 0) doc->link.set_mode(0, 0);
    if (c.already_mode_9) doc->link.set_mode(9, 0);
    select("finestra");
    frame->SendCommand(ID_LAYER_WINDOW_SELECT);
    EXPECT_EQ(doc->window_select_layer, c.armed ? "finestra" : "") << c.what;
    EXPECT_EQ(doc->link.mode(), c.armed || c.already_mode_9 ? 9 : 0) << c.what;
  }
}

TEST_F(LayerList, PickingALayerSetsThePickContextTheLabelAndDropsTheWindowSelection) {
  add_layer("isole", "descr:Isole;pickable:on");
  add_layer("sfondo", "descr:Sfondo;pickable:OFF");
  // The tool window's pick-layer label, as the window shows it.
  struct label_tools : edit_tools_window {
    void OnResolveSuoloOverlaps() override {}
    void RunCommand(int32_t) override {}
    void ShowPickLayer(const std::u16string& text) override { label = text; }
    std::u16string label = u"?";
  };
  auto owned = std::make_unique<label_tools>();
  label_tools& window = *owned;
  doc->edit_tools = std::move(owned);
  struct Case {
    const char* layer;
    const char* context;  // the map's pick context after the click; null: none
    std::u16string label;
  } cases[] = {
      {"isole", "isole", u"Isole"},
      {"sfondo", nullptr, u"Nessuno"},
  };
  for (const Case& c : cases) {
    doc->window_select_layer = "isole";
    const int row = select(c.layer);
    platform::ui::user::click_item(panel->m_layerList, row);
    if (c.context) {
      ASSERT_NE(doc->map.pick_context, nullptr) << c.layer;
      EXPECT_EQ(doc->map.pick_context->name, c.context);
    } else {
      EXPECT_EQ(doc->map.pick_context, nullptr) << c.layer << ": clear_pick_context";
    }
    EXPECT_EQ(doc->current_layer_description, c.label) << c.layer;
    EXPECT_EQ(window.label, c.label) << c.layer;
    EXPECT_EQ(doc->window_select_layer, "") << c.layer << ": the armed selection goes";
    EXPECT_EQ(panel->m_layerList.GetSelectionMark(), row);
  }
  doc->edit_tools.reset();
}

TEST_F(LayerList, SetPickLayerSelectsTheRowUnlessTreesAreBeingEntered) {
  add_layer("isole", "descr:Isole;pickable:on");
  add_layer("suolo", "descr:Suolo;pickable:on");
  panel->FillLayerList();
  panel->SetPickLayer("SUOLO");
  EXPECT_EQ(panel->m_layerList.GetSelectionMark(), layer_row("suolo")) << "names in any case";
  EXPECT_EQ(panel->m_layerList.GetSelectedCount(), 1);
  ASSERT_NE(doc->map.pick_context, nullptr);
  EXPECT_EQ(doc->map.pick_context->name, "suolo");

  doc->pending_action = 1;
  doc->window_select_layer = "suolo";
  panel->SetPickLayer("isole");
  EXPECT_EQ(panel->m_layerList.GetSelectionMark(), layer_row("suolo"));
  EXPECT_EQ(doc->map.pick_context->name, "suolo");
  EXPECT_EQ(doc->window_select_layer, "suolo");
}

TEST_F(LayerList, AClickedOverlayLayerBecomesCurrentEvenWhileTreesAreEntered) {
  add_layer("suolo", "descr:Suolo;pickable:on");
  for (int32_t id : {7, 8}) {
    queue(9, u"ovr", id);
    update();
    add_layer("overlay" + std::to_string(id),
              "descr:Overlay " + std::to_string(id) + ";pickable:on");
  }
  ASSERT_EQ(doc->overlay_entities.size(), 2u);
  ASSERT_EQ(doc->overlay_entities[1]->GetLayerName(), "overlay8");
  doc->current_overlay = -1;
  doc->pending_action = 1;
  platform::ui::user::click_item(panel->m_layerList, select("overlay8"));
  EXPECT_EQ(doc->current_overlay, 1);
  EXPECT_EQ(doc->map.pick_context, nullptr) << "the pick context is left alone";
  doc->pending_action = 0;
  platform::ui::user::click_item(panel->m_layerList, select("suolo"));
  EXPECT_EQ(doc->current_overlay, 1) << "not an overlay: the current one stays";
  platform::ui::user::click_item(panel->m_layerList, select("overlay7"));
  EXPECT_EQ(doc->current_overlay, 0);
  EXPECT_EQ(doc->map.pick_context->name, "overlay7");
}

}  // namespace
}  // namespace velmo
