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
#include "client/tests/soil_clicks.h"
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
};

TEST_F(EditRoadByClicks, ASoilPolygonDrawnCodedAndSavedByClicksIsOnTheServer) {
  if (!frame->IsWindowVisible()) frame->ShowWindow(true);
  ui::pump_until_idle();
  testing::soil_clicks clicks(*doc, *view);
  const std::string before = server_value("SELECT count(*) FROM suolo WHERE id_particella = 1025");

  // The island layer chosen in the side panel, island 1005 clicked.
  const polygon* island = clicks.shape_of("ilo_azienda", "id_ilo", 1005);
  ASSERT_NE(island, nullptr);
  const std::array<double, 4> box = testing::soil_clicks::bounds(*island);
  doc->map.set_extent(box[0] - 10, box[3] + 10, box[2] + 10, box[1] - 10);
  doc->map.invalidate();
  ASSERT_TRUE(clicks.click_island(*frame, 1005)) << "the island clicked";

  // "Edit particelle" on the main toolbar.
  ASSERT_TRUE(click_main(ID_EDIT_PARTICELLE));
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  boxes.clear();
  ASSERT_NE(doc->edit_lock_id, 0);
  ASSERT_NE(tools(), nullptr);
  ASSERT_TRUE(tools()->IsWindowVisible());
  EXPECT_EQ(tools()->m_nTab, 1) << "the Suolo tab";

  // A square of 8 m drawn inside parcel 1025, the existing soil cut by it.
  const polygon* parcel = clicks.shape_of("tolmpart", "id_particella", 1025);
  ASSERT_NE(parcel, nullptr);
  const std::optional<geo_point> centre = clicks.square_inside(*parcel, 8);
  ASSERT_TRUE(centre) << "room in the parcel on the view";
  const int32_t drawn = clicks.draw_soil_square(*centre, 8);
  ASSERT_NE(drawn, 0);
  map_layer* picked = doc->map.find_layer("tolmsuolo_picked");
  const auto* shape = std::get_if<polygon>(picked->current_geometry());
  ASSERT_NE(shape, nullptr);
  const double area = polygon_area(*shape);
  EXPECT_NEAR(area, 64, 12) << "8 m by 8 m, to the pixel";
  const std::array<double, 4> drawn_box = testing::soil_clicks::bounds(*shape);
  ASSERT_TRUE(tools()->IsWindowVisible()) << "the window is back";
  EXPECT_EQ(tools()->GetDlgItemText(IDC_SEL_COUNT), "1");

  // Its code through the "..." label and the picker.
  const std::string code = clicks.code_selection(0);
  ASSERT_FALSE(code.empty());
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
