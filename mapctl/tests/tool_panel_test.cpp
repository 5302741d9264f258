// Tool panels: the base's geometry (hit test, caption zones, icon under the
// pointer), its caption drawing, and the container's factory and routing.

#include <gtest/gtest.h>

#include <vector>

#include "core/settings_store.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/recording_painter.h"
#include "mapctl/tool_panel_container.h"
#include "mapctl/tool_panel_icons.h"
#include "platform/ui/modal_hooks.h"

namespace velmo::tarno_ui {
namespace {

using velmo::testing::painted;
using velmo::testing::recording_painter;

class ToolPanels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensure_application();  // the strips are painted
  }
  static void TearDownTestSuite() { platform::ui::close_application(); }

  // The codes a panel sent, in order.
  static void record(basic_tool*, tool_button*, int32_t code, void* codes) {
    static_cast<std::vector<int32_t>*>(codes)->push_back(code);
  }

  settings_store texts;
  tarno_tools tools;
  std::vector<int32_t> codes;
};

// A zoom panel at fractional edges: 100.6..224.6 x 40.4..83.4, so the
// truncated edges are 100, 224, 40 and 83.
TEST_F(ToolPanels, HitTestKeepsTheCollapsedPanelToItsCaptionBar) {
  basic_tool* t = tools.create_tool(&texts, 1, kToolZoom, 100.6, 40.4);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->right, 224.6);
  EXPECT_EQ(t->bottom, 83.4);
  struct row {
    bool collapsed;
    int32_t x, y;
    bool inside;
  };
  const row rows[] = {
      {false, 101, 41, true},   {false, 224, 83, true},  {false, 100, 50, false},
      {false, 225, 50, false},  {false, 150, 40, false}, {false, 150, 84, false},
      {true, 150, 59, true},    {true, 150, 60, false},  {true, 150, 41, true},
      {true, 224, 59, true},
  };
  for (const row& r : rows) {
    t->collapsed = r.collapsed;
    t->hovered = false;
    EXPECT_EQ(t->hit_test(r.x, r.y), r.inside ? 1 : 0) << r.x << "," << r.y;
    EXPECT_EQ(t->hovered, r.inside) << r.x << "," << r.y;
    if (r.inside) {
      EXPECT_EQ(t->pointer_x, r.x);
    }
  }
  // Leaving answers 1 once; an idle panel outside answers 0.
  t->collapsed = false;
  EXPECT_EQ(t->hit_test(150, 60), 1);
  EXPECT_EQ(t->hit_test(500, 60), 1);
  EXPECT_FALSE(t->hovered);
  EXPECT_EQ(t->hit_test(500, 60), 0);
  EXPECT_EQ(t->pointer_x, 150);  // the last inside position stays
}

TEST_F(ToolPanels, CaptionClickZones) {
  basic_tool* t = tools.create_tool(&texts, 1, kToolZoom, 100.6, 40.4);
  struct row {
    int32_t x, y;
    bool collapse, pin;
  };
  // R = 224: the triangle is x > 203, the pin 187 < x <= 203; rows above
  // trunc(top) + 19 = 59.
  const row rows[] = {
      {224, 45, true, false}, {204, 45, true, false},  {203, 45, false, true},
      {188, 45, false, true}, {187, 45, false, false}, {120, 45, false, false},
      {210, 58, true, false}, {210, 59, false, false}, {195, 70, false, false},
  };
  for (const row& r : rows) {
    t->collapsed = t->auto_collapse = false;
    t->hit_test(r.x, r.y);
    EXPECT_EQ(t->caption_click(r.x, r.y), r.collapse || r.pin ? 1 : 0) << r.x << "," << r.y;
    EXPECT_EQ(t->collapsed, r.collapse) << r.x;
    EXPECT_EQ(t->auto_collapse, r.pin) << r.x;
  }
  // Not hovered: nothing.
  t->hit_test(500, 500);
  t->hit_test(500, 500);
  EXPECT_EQ(t->caption_click(210, 45), 0);
}

TEST_F(ToolPanels, ButtonUnderThePointer) {
  basic_tool* t = tools.create_tool(&texts, 1, kToolZoom, 100.6, 40.4);
  EXPECT_EQ(t->button_at(), -1);  // no strip yet
  t->load_bitmap(kZoomStripResource);
  ASSERT_EQ(t->strip_width, 132);
  ASSERT_EQ(t->icon_size, 20);
  struct row {
    int32_t x, y, button;
  };
  // Columns of 20 from trunc(left) + 2 = 102; the strip ends at 234.6.
  const row rows[] = {
      {103, 61, 0},  {121, 70, 0}, {122, 70, 1}, {161, 70, 2}, {181, 80, 3}, {201, 80, 4},
      {202, 80, -1}, {234, 80, -1}, {102, 70, -1}, {150, 60, -1}, {150, 61, 2},
  };
  for (const row& r : rows) {
    t->pointer_x = r.x;
    t->pointer_y = r.y;
    EXPECT_EQ(t->button_at(), r.button) << r.x << "," << r.y;
  }
  // Exactly on left + 2 + strip_width the index is computed and equals the
  // button count.
  basic_tool* z = tools.create_tool(&texts, 2, kToolZoom, 0, 0);
  z->load_bitmap(kZoomStripResource);
  z->strip_width = 100;
  z->pointer_x = 102;
  z->pointer_y = 30;
  EXPECT_EQ(z->button_at(), -1);
  z->pointer_x = 101;
  EXPECT_EQ(z->button_at(), 4);
  // A strip that does not exist leaves no icons.
  z->load_bitmap(9999);
  EXPECT_EQ(z->icon_size, 0);
  EXPECT_EQ(z->strip_width, 0);
  EXPECT_EQ(z->button_at(), -1);
}

TEST_F(ToolPanels, FactoryKindsSizesTextsAndIds) {
  texts.set("caption", "Ingrandimenti", "TARNO.TOOL.ZOOM");
  texts.set("ZOOM.IN", "Ingrandisci", "tarno.tool.zoom");
  struct row {
    int32_t kind;
    double width, height;
    std::u16string caption;
    size_t buttons;
    bool collapsed;
  };
  const row rows[] = {
      {kToolZoom, 124, 43, u"Ingrandimenti", 5, false},
      {kToolLayers, 150, 100, u"Layers", 3, true},
      {kToolPointPicker, 124, 43, u"Pick Points", 5, false},
      {kToolProgress, 124, 124, u"Progress", 0, false},
      {kTool3dInfo, 254, 204, u"Inclinazione terreno", 0, false},
  };
  int32_t id = 20;
  for (const row& r : rows) {
    basic_tool* t = tools.create_tool(&texts, id, r.kind, 1650.5, 48.0);
    ASSERT_NE(t, nullptr) << r.kind;
    EXPECT_EQ(t->kind, r.kind);
    EXPECT_EQ(t->get_value_a(), id);
    EXPECT_EQ(t->right - t->left, r.width);
    EXPECT_EQ(t->bottom - t->top, r.height);
    EXPECT_EQ(t->caption, r.caption);
    EXPECT_EQ(t->buttons.size(), r.buttons);
    EXPECT_EQ(t->collapsed, r.collapsed);
    EXPECT_TRUE(t->visible);
    EXPECT_EQ(tools.find_tool(id), t);
    ++id;
  }
  EXPECT_EQ(tools.count, 5);
  EXPECT_EQ(tools.find_tool(20)->buttons[0]->tooltip, u"Ingrandisci");
  EXPECT_EQ(tools.find_tool(20)->buttons[4]->tooltip, u"Zoom Layer Extension");
  EXPECT_EQ(tools.find_tool(20)->buttons[3]->code, 100003);

  // A kind outside 0..4 makes nothing.
  EXPECT_EQ(tools.create_tool(&texts, 30, 5, 0, 0), nullptr);
  EXPECT_EQ(tools.create_tool(&texts, 31, -1, 0, 0), nullptr);
  EXPECT_EQ(tools.count, 5);
  EXPECT_EQ(tools.find_tool(30), nullptr);

  // A second panel under an id is drawn and routed; the id finds the first.
  basic_tool* second = tools.create_tool(&texts, 20, kToolZoom, 0, 300);
  EXPECT_EQ(tools.find_tool(20)->top, 48.0);
  recording_painter p;
  EXPECT_EQ(tools.draw(p), 6);
  EXPECT_EQ(tools.button_down(10, 310), 1);
  EXPECT_TRUE(second->hovered);
  tools.destroy_all();
  EXPECT_EQ(tools.find_tool(20), nullptr);
  EXPECT_EQ(tools.draw(p), 0);
}

TEST_F(ToolPanels, RoutingAndAutoCollapse) {
  basic_tool* zoom = tools.create_tool(&texts, 1, kToolZoom, 0, 0);
  zoom->load_bitmap(kZoomStripResource);
  zoom->set_command_callback(&ToolPanels::record, &codes);
  basic_tool* list = tools.create_tool(&texts, 2, kToolLayers, 300, 0);
  ASSERT_TRUE(list->collapsed);

  // The auto-collapse sequence, one move after another.
  struct step {
    int32_t x, y;
    int moved;
    bool collapsed;
  };
  const step steps[] = {
      {500, 500, 0, true},   // idle
      {310, 50, 0, true},    // below the collapsed caption: the map's
      {310, 10, 1, false},   // touches the caption: expands
      {310, 60, 1, false},   // inside
      {600, 60, 1, false},   // just left
      {600, 70, 1, true},    // the next move collapses it
      {600, 80, 0, true},
  };
  for (const step& s : steps) {
    EXPECT_EQ(tools.mouse_move(s.x, s.y), s.moved) << s.x << "," << s.y;
    EXPECT_EQ(list->collapsed, s.collapsed) << s.x << "," << s.y;
  }
  // Leaving the window counts like leaving the panel.
  tools.mouse_move(310, 10);
  EXPECT_EQ(tools.mouse_leave(), 1);
  EXPECT_EQ(tools.mouse_leave(), 1);
  EXPECT_TRUE(list->collapsed);
  EXPECT_EQ(tools.mouse_leave(), 0);

  // Presses: on a panel they are the panels'; below a collapsed caption
  // they go to the map.
  EXPECT_EQ(tools.button_down(67, 30), 1);
  EXPECT_EQ(tools.button_down(310, 50), 0);
  EXPECT_EQ(tools.button_down(500, 500), 0);

  // A release on the fourth icon sends its code; the right button sends
  // nothing.
  EXPECT_EQ(tools.button_up(0, 67, 30), 1);
  EXPECT_EQ(codes, std::vector<int32_t>{100003});
  EXPECT_EQ(tools.button_up(1, 67, 30), 0);
  EXPECT_EQ(codes.size(), 1u);
  // The caption goes first: the pin zone toggles the pin, no code.
  EXPECT_EQ(tools.button_up(0, 95, 5), 1);
  EXPECT_TRUE(zoom->auto_collapse);
  zoom->auto_collapse = false;
  // A collapsed panel gets no click, even on its caption.
  EXPECT_EQ(tools.button_up(0, 110, 5), 1);
  ASSERT_TRUE(zoom->collapsed);
  EXPECT_EQ(tools.button_up(0, 20, 5), 0);
  EXPECT_EQ(tools.button_up(0, 67, 30), 0);
  EXPECT_EQ(codes.size(), 1u);

  // Hidden panels are neither drawn nor routed; the change callback hears
  // of it.
  int changes = 0;
  zoom->set_change_callback([](void* n) { ++*static_cast<int*>(n); }, &changes);
  zoom->set_visible(false);
  EXPECT_EQ(changes, 1);
  recording_painter p;
  EXPECT_EQ(tools.draw(p), 1);
  EXPECT_EQ(tools.button_down(20, 5), 0);
}

TEST_F(ToolPanels, CaptionDrawing) {
  map_control ctl;
  map_layer* points = ctl.add_layer("punti", geometry_kind::point);
  basic_tool* t = tools.create_tool(&texts, 3, kToolPointPicker, 200, 24);
  t->load_bitmap(kPickerStripResource);

  // W = 124, H = 43; no status item: the outline is the panel.
  recording_painter plain;
  t->draw(plain);
  const auto fills = plain.of_kind("fill_rect");
  ASSERT_GE(fills.size(), 3u);
  EXPECT_EQ(fills[0].rect, (gfx::RectF{200, 25, 124, 42}));
  EXPECT_EQ(fills[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(fills[1].rect, (gfx::RectF{201, 25, 122, 9}));
  EXPECT_EQ(fills[1].color, 0xFF000000u);  // the gradient starts black
  EXPECT_EQ(fills[2].rect, (gfx::RectF{201, 34, 122, 10}));
  const auto rects = plain.of_kind("rect");
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects[0].rect, (gfx::RectF{200, 24, 123, 43}));
  const auto images = plain.of_kind("image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].rect, (gfx::RectF{202, 45, 132, 20}));
  ASSERT_TRUE(images[0].attributes_copy);
  EXPECT_EQ(images[0].attributes_copy->apply(0xFFFFFFFFu) >> 24, 0u);  // white is clear
  EXPECT_EQ(plain.of_kind("text").at(0).text, u"Pick Points");

  // A layer without description shows no status strip.
  t->set_value_b(points);
  recording_painter empty;
  t->draw(empty);
  EXPECT_EQ(empty.of_kind("rect").at(0).rect, (gfx::RectF{200, 24, 123, 43}));
  EXPECT_EQ(empty.of_kind("text").size(), 1u);

  // With one, the strip goes under the body and the outline grows by 20.
  points->description = u"Punti rilievo";
  t->bk_hatch = false;
  recording_painter status;
  t->draw(status);
  const auto f = status.of_kind("fill_rect");
  EXPECT_EQ(f[0].rect, (gfx::RectF{200, 25, 124, 62}));
  EXPECT_EQ(f[1].color, 0xFFD2D2D2u);  // flat grey without the hatch style
  EXPECT_EQ(f[3].rect, (gfx::RectF{202, 68, 120, 17}));
  EXPECT_EQ(f[3].color, 0xFFF0F0F0u);
  EXPECT_EQ(status.of_kind("rect").at(0).rect, (gfx::RectF{200, 24, 123, 63}));
  const auto texts_drawn = status.of_kind("text");
  ASSERT_EQ(texts_drawn.size(), 2u);
  EXPECT_EQ(texts_drawn[1].text, u"Punti rilievo");
  EXPECT_EQ(texts_drawn[1].a, (gfx::PointF{203, 68}));

  // Collapsed: the caption bar only, without icons.
  t->collapsed = true;
  recording_painter folded;
  t->draw(folded);
  EXPECT_EQ(folded.of_kind("fill_rect").at(0).rect, (gfx::RectF{200, 25, 124, 20}));
  EXPECT_EQ(folded.of_kind("rect").at(0).rect, (gfx::RectF{200, 24, 123, 20}));
  EXPECT_TRUE(folded.of_kind("image").empty());

  // The hovered icon of an expanded panel is lit.
  t->collapsed = false;
  t->hit_test(245, 50);  // the third icon
  recording_painter lit;
  t->draw(lit);
  const painted light = lit.of_kind("fill_rect").back();
  EXPECT_EQ(light.rect, (gfx::RectF{242, 44, 20, 20}));
  EXPECT_EQ(light.color, 0x50FFFFFFu);
}

}  // namespace
}  // namespace velmo::tarno_ui
