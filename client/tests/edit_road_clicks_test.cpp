// The editing road as a technician goes it, by mouse, in the main window
// logged in to `gisserver demo`: the island layer chosen in the side panel
// and island 1005 clicked on the map, "Edit particelle" on the main
// toolbar, a soil polygon drawn by clicks inside parcel 1025 at its
// national-grid coordinates, its code chosen through the "..." label and
// the code picker, "Salva Edit" on the main toolbar; the server's database
// then holds the polygon with the code.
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
#include "client/tests/edit_road_fixture.h"
#include "client/tests/edit_tools_clicks.h"
#include "client/views/tool_panel.h"
#include "client/views/view_resources.h"
#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class EditRoadByClicks : public testing::edit_road_test {
 protected:
  CEditTools* tools() { return dynamic_cast<CEditTools*>(doc->edit_tools.get()); }
  // The first record of `layer` whose field has the value.
  const polygon* shape_of(const char* layer, const char* field, int32_t value) {
    map_layer* l = doc->map.find_layer(layer);
    for (l->first(); !l->eof(); l->next())
      if (l->get_long(field) == value) return std::get_if<polygon>(l->current_geometry());
    return nullptr;
  }
  // The pixel of the map view at a map point.
  ui::Point pixel(double x, double y) {
    const auto p = doc->map.map_to_window(x, y);
    return {int(std::lround(p.x)), int(std::lround(p.y))};
  }
  bool on_view(ui::Point p) {
    const ui::Rect r = view->host()->GetClientRect();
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
};

TEST_F(EditRoadByClicks, ASoilPolygonDrawnCodedAndSavedByClicksIsOnTheServer) {
  if (!frame->IsWindowVisible()) frame->ShowWindow(true);
  ui::pump_until_idle();
  MapHost& host = *view->host();
  const std::string before = server_value("SELECT count(*) FROM suolo WHERE id_particella = 1025");

  // The island layer chosen in the side panel, island 1005 clicked.
  CToolPanel* panel = frame->tool_panel();
  ASSERT_NE(panel, nullptr);
  int row = -1;
  for (const auto& [r, name] : doc->layer_rows)
    if (name == "ilo_azienda") row = r;
  ASSERT_GE(row, 0) << "the side panel lists the islands";
  ui::user::click_item(panel->m_layerList, row);
  const polygon* island = shape_of("ilo_azienda", "id_ilo", 1005);
  ASSERT_NE(island, nullptr);
  const std::array<double, 4> box = bounds(*island);
  doc->map.set_extent(box[0] - 10, box[3] + 10, box[2] + 10, box[1] - 10);
  doc->map.invalidate();
  ui::pump_until_idle();
  const std::optional<geo_point> in_island = square_inside(*island, 2);
  ASSERT_TRUE(in_island);
  ui::user::click(host, pixel(in_island->x, in_island->y));
  ASSERT_EQ(doc->map.find_layer("ilo_azienda_picked")->count(), 1) << "the island clicked";

  // "Edit particelle" on the main toolbar.
  ASSERT_TRUE(click_main(ID_EDIT_PARTICELLE));
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  boxes.clear();
  ASSERT_NE(doc->edit_lock_id, 0);
  ASSERT_NE(tools(), nullptr);
  ASSERT_TRUE(tools()->IsWindowVisible());
  EXPECT_EQ(tools()->m_nTab, 1) << "the Suolo tab";

  // A square of 8 m drawn inside parcel 1025, the existing soil cut by it.
  const polygon* parcel = shape_of("tolmpart", "id_particella", 1025);
  ASSERT_NE(parcel, nullptr);
  const std::optional<geo_point> centre = square_inside(*parcel, 8);
  ASSERT_TRUE(centre) << "room in the parcel on the view";
  ASSERT_TRUE(testing::click_tool_button(*tools(), 32817));
  ASSERT_EQ(doc->link.mode(), 7);
  EXPECT_FALSE(tools()->IsWindowVisible()) << "out of the way of the map";
  std::vector<ui::Point> corners;
  for (auto [dx, dy] : {std::pair{-4, -4}, std::pair{4, -4}, std::pair{4, 4}, std::pair{-4, 4}})
    corners.push_back(pixel(centre->x + dx, centre->y + dy));
  for (ui::Point p : corners) ui::user::click(host, p);
  EXPECT_EQ(doc->map.drawn_points.size(), 4u);
  ui::user::click(host, corners.back(), ui::MouseButton::Right);  // stores the polygon
  ui::user::click(host, corners.back(), ui::MouseButton::Right);  // ends the drawing
  ui::pump_until_idle();
  map_layer* picked = doc->map.find_layer("tolmsuolo_picked");
  ASSERT_EQ(picked->count(), 1) << "the new polygon is selected";
  picked->first();
  const int32_t drawn = picked->current_id();
  const auto* shape = std::get_if<polygon>(picked->current_geometry());
  ASSERT_NE(shape, nullptr);
  const double area = polygon_area(*shape);
  EXPECT_NEAR(area, 64, 12) << "8 m by 8 m, to the pixel";
  const std::array<double, 4> drawn_box = bounds(*shape);
  ASSERT_TRUE(tools()->IsWindowVisible()) << "the window is back";
  EXPECT_EQ(tools()->GetDlgItemText(IDC_SEL_COUNT), "1");

  // Its code through the "..." label and the picker.
  ui::Wnd* label = tools()->GetDlgItem(IDC_LBL_CODICE);
  ASSERT_NE(label, nullptr);
  ui::user::click(*label);
  ASSERT_NE(doc->code_picker, nullptr) << "the label opened the picker";
  CScegliCodici& picker = *doc->code_picker;
  ASSERT_TRUE(picker.IsWindowVisible());
  ASSERT_GT(picker.variety_list.GetItemCount(), 0) << "the demo's varieties";
  const std::string code = picker.variety_list.GetItemTextA(0, 0);
  ui::user::click_item(picker.variety_list, 0);
  ui::user::click(*picker.Item<ui::Button>(ui::IDOK));
  EXPECT_FALSE(picker.IsWindowVisible());
  map_layer* soil = doc->map.find_layer("tolmsuolo");
  ASSERT_TRUE(soil->seek(drawn));
  EXPECT_EQ(soil->get_text("cod_varieta"), code);
  EXPECT_EQ(tools()->GetDlgItemText(IDC_SEL_CODE), code);

  // "Salva Edit" on the main toolbar.
  ASSERT_TRUE(click_main(ID_SALVA_EDIT));
  for (const auto& b : boxes)
    if (b.buttons != ui::MB_YESNO) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_EQ(doc->edit_lock_id, 0) << "the phase ended";
  EXPECT_EQ(doc->edit_tools, nullptr);
  // The polygon stored for the parcel with its code, where it was drawn.
  std::string where = "id_particella = 1025 AND cod_varieta = " + code;
  const char* columns[] = {"minx", "miny", "maxx", "maxy"};
  for (int k = 0; k < 4; ++k)
    where +=
        std::string(" AND abs(") + columns[k] + " - " + std::to_string(drawn_box[k]) + ") < 0.01";
  const std::string stored = server_value("SELECT count(*) FROM suolo WHERE " + where);
  EXPECT_EQ(stored, "1") << "parcel 1025 held " << before << " soil records before, now "
                         << server_value(
                                "SELECT cod_varieta || ' ' || minx || ' ' || miny || ' ' || maxx "
                                "|| ' ' || maxy FROM suolo WHERE id_particella = 1025")
                         << "; drawn " << drawn_box[0] << " " << drawn_box[1] << " " << drawn_box[2]
                         << " " << drawn_box[3];
  EXPECT_EQ(server_value("SELECT count(*) FROM edit_locks WHERE rilasciato IS NULL"), "0");
}

}  // namespace
}  // namespace velmo
