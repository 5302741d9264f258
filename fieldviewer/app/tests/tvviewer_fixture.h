// The field viewer's main dialog made modeless over a workspace, settings
// and local database folder of the test's own, with the test hooks: every
// message box is recorded and answered OK, anything unexpected fails the
// test. Records are added to the sheet layers through their recordsets, in
// the national grid.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_values.h"
#include "core/recordset.h"
#include "core/settings_store.h"
#include "fieldviewer/app/tvviewer_dlg.h"
#include "fieldviewer/app/tvviewer_resources.h"
#include "mapctl/map_control.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/modal_hooks.h"

namespace velmo::testing {

inline constexpr double kEast = 2150000.0;
inline constexpr double kNorth = 4650000.0;

inline polygon grid_rect(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour(vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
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
    const int32_t id = rs.insert_geometry(0, std::move(g));
    last_id = id;
    return *rs.record_at(rs.slot_of(id));
  }
  bool command(int32_t id) {
    platform::ui::CmdMsg m;
    m.id = id;
    return dlg->OnCmdMsg(m);
  }

  platform::temp_dir dir;
  sheet_workspace ws;
  settings_store settings;
  std::unique_ptr<CTvViewerDlg> dlg;
  platform::ui::ModalHooks hooks;
  std::vector<platform::ui::MessageBoxCall> boxes;
  int32_t last_id = 0;
};

}  // namespace velmo::testing
