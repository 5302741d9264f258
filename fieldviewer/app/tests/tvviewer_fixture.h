// The field viewer's main dialog made modeless over a workspace, settings
// and local database folder of the test's own, with the test hooks: every
// message box is recorded and answered OK, anything unexpected fails the
// test. Records are added to the sheet layers through their recordsets, in
// the national grid (the sheet tests' grid helpers).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_contain.h"
#include "core/settings_store.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "fieldviewer/sheet/input_co_fo_dlg.h"
#include "fieldviewer/sheet/tests/open_sheet_by_hand.h"
#include "fieldviewer/sheet/tests/sheet_fixture.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

// A point of the polygon with its neighbours on a 24 x 24 grid over its
// box inside too, where a person would click to hit it.
inline geo_point point_inside(const polygon& p) {
  extent box{1e300, 1e300, -1e300, -1e300};
  for (const vertex_list& c : p.contour)
    for (const geo_point& v : c.points)
      box = {std::min(box.x1, v.x), std::min(box.y1, v.y), std::max(box.x2, v.x),
             std::max(box.y2, v.y)};
  constexpr int kSteps = 24;
  const double dx = (box.x2 - box.x1) / kSteps, dy = (box.y2 - box.y1) / kSteps;
  auto at = [&](int i, int j) { return geo_point{box.x1 + i * dx, box.y1 + j * dy}; };
  for (int i = 1; i < kSteps; ++i)
    for (int j = 1; j < kSteps; ++j) {
      bool all = true;
      for (int di = -1; di <= 1 && all; ++di)
        for (int dj = -1; dj <= 1 && all; ++dj) all = polygon_contains_point(p, at(i + di, j + dj));
      if (all) return at(i, j);
    }
  ADD_FAILURE() << "no point well inside the polygon";
  return at(kSteps / 2, kSteps / 2);
}

class tvviewer_fixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { register_tvviewer_resources(); }
  void SetUp() override {
    hooks.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    hooks.message_box = [this](const platform::ui::MessageBoxCall& c) {
      boxes.push_back(c);
      return platform::ui::IDOK;
    };
    platform::ui::set_modal_hooks(hooks);
  }
  void TearDown() override {
    dlg.reset();
    platform::ui::clear_modal_hooks();
  }
  // The hooks again, after a test changed them.
  void rehook() { platform::ui::set_modal_hooks(hooks); }

  // Makes the main dialog over `folder` as the local database folder.
  void open(const std::string& folder) {
    ws.local_db_folder = folder;
    dlg = std::make_unique<CTvViewerDlg>(ws, settings);
    ASSERT_TRUE(dlg->Create(nullptr, true));
    platform::ui::pump_until_idle();
  }
  map_control& map() { return dlg->m_map; }
  map_layer& layer(std::string_view name) {
    map_layer* l = map().find_layer(name);
    EXPECT_NE(l, nullptr) << name;
    return *l;
  }
  // A new record of the layer with its geometry; the record for its fields.
  record& add(std::string_view layer_name, geometry_value g = {}) {
    recordset& rs = *layer(layer_name).recordset();
    last_id = rs.insert_geometry(0, std::move(g));
    return *rs.record_at(rs.slot_of(last_id));
  }
  // The command given as the user gives it: its toolbar button clicked,
  // else its menu item chosen; false when it has neither or is disabled.
  bool command(int32_t id) { return toolbar_of(id) ? click_toolbar(id) : choose_menu(id); }
  // The bar that has the command's button, or null.
  platform::ui::ToolBar* toolbar_of(int32_t id) {
    for (platform::ui::ToolBar* bar : {&dlg->m_wndToolBarLeft, &dlg->m_wndToolBarRight})
      for (int i = 0; i < bar->GetButtonCount(); ++i)
        if (bar->GetItemID(i) == id) return bar;
    return nullptr;
  }
  // A click on the toolbar button of the command; false when neither bar
  // has it or the button is disabled.
  bool click_toolbar(int32_t id) {
    platform::ui::ToolBar* bar = toolbar_of(id);
    if (!bar) {
      ADD_FAILURE() << "no toolbar button " << id;
      return false;
    }
    if (!bar->IsButtonEnabled(id)) return false;
    platform::ui::user::click_toolbar(*bar, id);
    return true;
  }
  // The menu item of the command chosen: its popups opened from the menu
  // bar and the item clicked; false when the menu has no such entry.
  bool choose_menu(int32_t id) {
    for (const tvviewer_command& c : tvviewer_commands()) {
      if (c.id != id || !c.menu) continue;
      std::vector<std::u16string> path;
      const std::u16string menu(c.menu);
      for (size_t start = 0;;) {
        const size_t slash = menu.find(u'/', start);
        path.push_back(menu.substr(start, slash - start));
        if (slash == std::u16string::npos) break;
        start = slash + 1;
      }
      path.push_back(c.caption);
      return platform::ui::user::choose_menu(*dlg, path);
    }
    ADD_FAILURE() << "no menu item " << id;
    return false;
  }
  // A drag on the map window from one map point to another.
  void drag_map(double x1, double y1, double x2, double y2) {
    const auto a = map().map_to_window(x1, y1), b = map().map_to_window(x2, y2);
    platform::ui::user::drag(dlg->m_host, {int32_t(std::lround(a.x)), int32_t(std::lround(a.y))},
                             {int32_t(std::lround(b.x)), int32_t(std::lround(b.y))});
  }
  // A click of the map window at a map point.
  void click_map(double x, double y,
                 platform::ui::MouseButton b = platform::ui::MouseButton::Left) {
    const auto p = map().map_to_window(x, y);
    platform::ui::user::click(dlg->m_host, {int32_t(std::lround(p.x)), int32_t(std::lround(p.y))},
                              b);
  }
  // A click inside the polygon of the layer's record, as the user picks it.
  void click_record(std::string_view layer_name, int32_t id) {
    map_layer& l = layer(layer_name);
    ASSERT_TRUE(l.seek(id)) << layer_name << " " << id;
    const auto* p = std::get_if<polygon>(l.current_geometry());
    ASSERT_NE(p, nullptr) << layer_name << " " << id;
    const geo_point at = point_inside(*p);
    click_map(at.x, at.y);
  }
  // The record picked as the user picks it: its layer made what a click
  // picks from (as the commands that work on it make it), the view centred
  // on it (100 m across) when it is out of sight, a click inside its polygon, on its point
  // or on the first point of its group. The click toggles: a record picked
  // already is let go.
  void click_pick(std::string_view layer_name, int32_t id) {
    dlg->choose_layer(layer_name);
    map_layer& l = layer(layer_name);
    ASSERT_TRUE(l.seek(id)) << layer_name << " " << id;
    const geometry_value* g = l.current_geometry();
    ASSERT_NE(g, nullptr);
    geo_point at;
    if (const auto* p = std::get_if<polygon>(g)) at = point_inside(*p);
    else if (const auto* pt = std::get_if<geo_point>(g)) at = *pt;
    else if (const auto* v = std::get_if<vertex_list>(g); v && !v->points.empty())
      at = v->points.front();
    else FAIL() << layer_name << " " << id << ": no place to click";
    const extent& view = map().view_extent;
    if (at.x < std::min(view.x1, view.x2) || at.x > std::max(view.x1, view.x2) ||
        at.y < std::min(view.y1, view.y2) || at.y > std::max(view.y1, view.y2))
      map().zoom_to_rect(at.x - 50, at.y - 50, at.x + 50, at.y + 50);
    map_layer& picked = layer(std::string(layer_name) + "_picked");
    const bool was = picked.pick_set()->contains(id);
    const int32_t before = picked.count();
    click_map(at.x, at.y);
    EXPECT_NE(picked.pick_set()->contains(id), was)
        << layer_name << " " << id << " clicked in mode " << map().mode.mode << " picking from "
        << (map().pick_context ? map().pick_context->name : std::string("nothing"));
    EXPECT_EQ(picked.count(), before + (was ? -1 : 1)) << layer_name << ": that record only";
  }
  // One wheel notch over a map point (> 0 away from the user).
  void wheel_map(double x, double y, int delta) {
    const auto p = map().map_to_window(x, y);
    platform::ui::user::wheel(dlg->m_host, {int32_t(std::lround(p.x)), int32_t(std::lround(p.y))},
                              delta);
  }

  platform::temp_dir dir;
  sheet_workspace ws;
  settings_store settings;
  std::unique_ptr<CTvViewerDlg> dlg;
  platform::ui::ModalHooks hooks;
  std::vector<platform::ui::MessageBoxCall> boxes;
  int32_t last_id = 0;
};

// The same with the demo that `gisserver demo` writes once per suite: its
// local database folder campo/ and its orthophotos demo/ beside demo.db.
class tvviewer_demo_fixture : public tvviewer_fixture {
 protected:
  static void SetUpTestSuite() {
    tvviewer_fixture::SetUpTestSuite();
    demo = new platform::temp_dir;
    ASSERT_EQ(gisserver_command({"demo", demo->file("demo.db")}), 0);
  }
  static void TearDownTestSuite() {
    delete demo;
    demo = nullptr;
  }
  static inline platform::temp_dir* demo = nullptr;
};

// The demo's folder copied into one of the test's own (the work files
// change), the main dialog over it, and dialog 134 answered as the user
// opens sheet 1 of V001 as technician T001.
class tvviewer_demo_sheet_fixture : public tvviewer_demo_fixture {
 protected:
  void SetUp() override {
    tvviewer_demo_fixture::SetUp();
    campo = dir.file("campo");
    ASSERT_TRUE(platform::make_dir(campo));
    for (const auto& e : platform::list_folder(demo->file("campo"))) {
      std::string bytes;
      ASSERT_TRUE(platform::read_file(demo->file("campo/" + e.name), bytes));
      ASSERT_TRUE(platform::write_file_atomic(campo + "/" + e.name, bytes));
    }
    open(campo);
  }
  void answer_sheet_one() {
    hooks.dialog = [](platform::ui::Dialog& d) {
      open_sheet_by_hand(dynamic_cast<InputCoFoDlg&>(d), "V001", 1);
      return platform::ui::kNoAnswer;
    };
    rehook();
  }

  std::string campo;
};

}  // namespace velmo::testing
