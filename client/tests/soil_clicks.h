// The editing road's mouse work on the main window's map, shared by the
// tests that go it as a technician does: an island clicked on the map, a
// square soil polygon drawn by clicks inside a parcel, its code chosen
// through the "..." label and the code picker. Map points become the view's
// pixels through the map control's own transform; what is clicked must lie
// on the view, or the step fails.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/dialogs/scegli_codici.h"
#include "client/editing/edit_tools.h"
#include "client/tests/edit_tools_clicks.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/main_frame.h"
#include "client/views/tool_panel.h"
#include "client/views/view_resources.h"
#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {

class soil_clicks {
 public:
  soil_clicks(CTolmviewV2Doc& doc, CGISView& view) : doc_(doc), view_(view) {}

  CEditTools* tools() { return dynamic_cast<CEditTools*>(doc_.edit_tools.get()); }

  // The first record of `layer` whose field has the value.
  const polygon* shape_of(const char* layer, const char* field, int32_t value) {
    map_layer* l = doc_.map.find_layer(layer);
    if (!l) return nullptr;
    for (l->first(); !l->eof(); l->next())
      if (l->get_long(field) == value) return std::get_if<polygon>(l->current_geometry());
    return nullptr;
  }
  // The pixel of the map view at a map point.
  platform::ui::Point pixel(double x, double y) {
    const auto p = doc_.map.map_to_window(x, y);
    return {int(std::lround(p.x)), int(std::lround(p.y))};
  }
  bool on_view(platform::ui::Point p) {
    const platform::ui::Rect r = view_.host()->GetClientRect();
    return p.x > 5 && p.y > 5 && p.x < r.Width() - 5 && p.y < r.Height() - 5;
  }
  // west, south, east, north of the polygon's rings.
  static std::array<double, 4> bounds(const polygon& p) {
    std::array<double, 4> b = {1e300, 1e300, -1e300, -1e300};
    for (const vertex_list& ring : p.contour)
      for (const geo_point& v : ring.points) {
        b[0] = std::min(b[0], v.x), b[1] = std::min(b[1], v.y);
        b[2] = std::max(b[2], v.x), b[3] = std::max(b[3], v.y);
      }
    return b;
  }
  // The centre of a square of `side` metres and 2 m more all round inside
  // the polygon (corners and edge middles), on the view's pixels: what is
  // drawn to the pixel stays inside.
  std::optional<geo_point> square_inside(const polygon& p, double side) {
    const std::array<double, 4> b = bounds(p);
    const double h = side / 2 + 2;
    for (double y = b[1] + h; y <= b[3] - h; y += 1)
      for (double x = b[0] + h; x <= b[2] - h; x += 1) {
        bool inside = true;
        for (double dx : {-h, 0.0, h})
          for (double dy : {-h, 0.0, h})
            inside = inside && polygon_contains_point(p, {x + dx, y + dy}) &&
                     on_view(pixel(x + dx, y + dy));
        if (inside) return geo_point{x, y};
      }
    return std::nullopt;
  }

  // The island layer chosen in the side panel, the island clicked inside
  // on the map as the view shows it; true when it is the one selected.
  bool click_island(CMainFrame& frame, int32_t id) {
    CToolPanel* panel = frame.tool_panel();
    if (!panel) return false;
    int row = -1;
    for (const auto& [r, name] : doc_.layer_rows)
      if (name == "ilo_azienda") row = r;
    if (row < 0) {
      ADD_FAILURE() << "the side panel lists no islands";
      return false;
    }
    platform::ui::user::click_item(panel->m_layerList, row);
    const polygon* island = shape_of("ilo_azienda", "id_ilo", id);
    if (!island) {
      ADD_FAILURE() << "no island " << id;
      return false;
    }
    platform::ui::pump_until_idle();
    const std::optional<geo_point> in_island = square_inside(*island, 1);
    if (!in_island) {
      ADD_FAILURE() << "island " << id << " has no room on the view";
      return false;
    }
    platform::ui::user::click(*view_.host(), pixel(in_island->x, in_island->y));
    map_layer* picked = doc_.map.find_layer("ilo_azienda_picked");
    return picked && picked->count() == 1;
  }

  // A square of `side` metres drawn by clicks about `centre` with the
  // tool window's soil polygon button, stored and ended by two right
  // clicks; the id of the new, selected record (0 when none).
  int32_t draw_soil_square(geo_point centre, double side) {
    CEditTools* t = tools();
    if (!t || !click_tool_button(*t, 32817)) return 0;
    EXPECT_EQ(doc_.link.mode(), 7);
    EXPECT_FALSE(t->IsWindowVisible()) << "out of the way of the map";
    MapHost& host = *view_.host();
    const double h = side / 2;
    std::vector<platform::ui::Point> corners;
    for (auto [dx, dy] : {std::pair{-h, -h}, std::pair{h, -h}, std::pair{h, h}, std::pair{-h, h}})
      corners.push_back(pixel(centre.x + dx, centre.y + dy));
    for (platform::ui::Point p : corners) platform::ui::user::click(host, p);
    EXPECT_EQ(doc_.map.drawn_points.size(), 4u);
    platform::ui::user::click(host, corners.back(), platform::ui::MouseButton::Right);  // stores
    platform::ui::user::click(host, corners.back(), platform::ui::MouseButton::Right);  // ends
    platform::ui::pump_until_idle();
    map_layer* picked = doc_.map.find_layer("tolmsuolo_picked");
    if (!picked || picked->count() != 1) {
      ADD_FAILURE() << "the new polygon is not the one selected";
      return 0;
    }
    picked->first();
    return picked->current_id();
  }

  // The selection's code through the "..." label and the picker's variety
  // row; the code chosen ("" when the picker did not open).
  std::string code_selection(int row) {
    CEditTools* t = tools();
    platform::ui::Wnd* label = t ? t->GetDlgItem(IDC_LBL_CODICE) : nullptr;
    if (!label) return "";
    platform::ui::user::click(*label);
    if (!doc_.code_picker) {
      ADD_FAILURE() << "the label opened no picker";
      return "";
    }
    CScegliCodici& picker = *doc_.code_picker;
    EXPECT_TRUE(picker.IsWindowVisible());
    if (picker.variety_list.GetItemCount() <= row) {
      ADD_FAILURE() << "the picker lists " << picker.variety_list.GetItemCount() << " varieties";
      return "";
    }
    const std::string code = picker.variety_list.GetItemTextA(row, 0);
    platform::ui::user::click_item(picker.variety_list, row);
    platform::ui::user::click(*picker.Item<platform::ui::Button>(platform::ui::IDOK));
    EXPECT_FALSE(picker.IsWindowVisible());
    return code;
  }

 private:
  CTolmviewV2Doc& doc_;
  CGISView& view_;
};

}  // namespace velmo::testing
