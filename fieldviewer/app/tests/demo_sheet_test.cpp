// The main dialog over the demo's local database folder written by
// `gisserver demo`: sheet 1 of V001 opened through "Apri nuovo foglio"
// (technician T001, dialog 134 answered by the hook), its work saved by
// "Salva foglio" and before the next opening, an opening cancelled, and a
// picture of the dialog with the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_contain.h"
#include "core/layer_file.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "fieldviewer/sheet/input_co_fo_dlg.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/fixed_client.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class DemoSheet : public testing::tvviewer_demo_sheet_fixture {
 protected:
  // How many soil records of the soil work file have the variety.
  int soil_file_count(int32_t variety) {
    recordset rs(geometry_kind::polygon, "check", map().find_recordset("tolmsuolo"));
    EXPECT_TRUE(layer_file_load(rs, campo + "/V001_tolmsuolo.slt"));
    int n = 0;
    for (int32_t slot = 0; slot < rs.count(); ++slot)
      n += rs.record_at(slot)->get_long("cod_varieta") == variety;
    return n;
  }
  // Gives the first work soil record the variety.
  void mark_first_soil(int32_t variety) {
    map_layer& soil = layer("suolo_lav");
    soil.first();
    ASSERT_FALSE(soil.eof());
    soil.set_long("cod_varieta", variety);
  }
  // The record of the layer with the largest area, 0 when it has none.
  static int32_t largest_record(map_layer& parcels) {
    std::vector<int32_t> all;
    parcels.all_ids(all);
    int32_t record = 0;
    double largest = 0;
    for (int32_t id : all)
      if (const double area = parcels.area(id); area > largest) {
        largest = area;
        record = id;
      }
    return record;
  }
};

TEST_F(DemoSheet, OpenSaveAndCancelASheet) {
  EXPECT_GT(layer("decvari").count(), 0) << "the decode tables of the demo";
  EXPECT_GT(layer("tolmunar_deco").count(), 0);
  answer_sheet_one();
  EXPECT_TRUE(click_toolbar(ID_APRI_FOGLIO));
  EXPECT_EQ(dlg->GetWindowText(), "TolmviewV2 LT V001 F. 1");
  EXPECT_TRUE(map().centre_message.empty()) << "the prompt goes";
  EXPECT_EQ(ws.cod_tecnico, "T001");
  const int32_t worked = layer("part_lav").count();
  ASSERT_GT(worked, 0);
  ASSERT_GT(layer("suolo_lav").count(), 0);

  // "Salva foglio" writes the work back.
  mark_first_soil(4242);
  EXPECT_EQ(soil_file_count(4242), 0);
  EXPECT_TRUE(click_toolbar(ID_SALVA_FOGLIO));
  EXPECT_EQ(soil_file_count(4242), 1);
  EXPECT_TRUE(boxes.empty()) << "no message";

  // The next opening saves first; "Annulla" keeps the sheet and caption.
  mark_first_soil(4343);
  int saved_before_dialog = -1;
  hooks.dialog = [&](ui::Dialog&) {
    saved_before_dialog = soil_file_count(4343);
    return ui::IDCANCEL;
  };
  rehook();
  EXPECT_TRUE(click_toolbar(ID_APRI_FOGLIO));
  EXPECT_EQ(saved_before_dialog, 1);
  EXPECT_EQ(dlg->GetWindowText(), "TolmviewV2 LT V001 F. 1");
  EXPECT_EQ(layer("part_lav").count(), worked);
  EXPECT_EQ(dlg->m_comune, "V001");
  EXPECT_EQ(dlg->m_foglio, 1);
}

// By hand on the sheet as it opens: a click inside a parcel selects it
// and draws it selected; the wheel over a point halves or doubles the map
// units per pixel with that point staying under the pointer.
TEST_F(DemoSheet, AClickPicksAParcelAndTheWheelZoomsAboutThePointer) {
  answer_sheet_one();
  ASSERT_TRUE(click_toolbar(ID_APRI_FOGLIO));
  ASSERT_EQ(dlg->GetWindowText(), "TolmviewV2 LT V001 F. 1");
  // The largest worked parcel.
  map_layer& parcels = layer("part_lav");
  const int32_t record = largest_record(parcels);
  ASSERT_NE(record, 0) << "a worked parcel on sheet 1";
  ASSERT_TRUE(parcels.seek(record));
  const int32_t parcel = parcels.get_long("ID_PARTICELLA");
  const polygon outline = std::get<polygon>(*parcels.current_geometry());
  const double* box = parcels.recordset()->record_at(parcels.recordset()->slot_of(record))->bbox();
  const geo_point inside{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  ASSERT_TRUE(polygon_contains_point(outline, inside));

  ui::pump_until_idle();
  const auto before = ui::grab_window(dlg->m_host);
  click_map(inside.x, inside.y);
  map_layer& picked = layer("part_lav_picked");
  ASSERT_EQ(picked.count(), 1) << "the parcel clicked is selected";
  picked.first();
  EXPECT_EQ(picked.get_long("ID_PARTICELLA"), parcel);
  ui::pump_until_idle();
  const auto after = ui::grab_window(dlg->m_host);
  ASSERT_TRUE(before && after);
  const auto a = map().map_to_window(box[0], box[1]), b = map().map_to_window(box[2], box[3]);
  int changed = 0;
  for (int y = int(std::min(a.y, b.y)); y <= int(std::max(a.y, b.y)); ++y)
    for (int x = int(std::min(a.x, b.x)); x <= int(std::max(a.x, b.x)); ++x)
      changed += before->get_pixel(x, y).argb() != after->get_pixel(x, y).argb();
  EXPECT_GT(changed, 0) << "drawn selected";

  // The wheel: in, then out, over the parcel.
  const double width = map().view_extent.x2 - map().view_extent.x1;
  // A pixel of the view as it opened: the pointer stands on whole pixels.
  const double pixel = width / (map().window_rect().x2 - map().window_rect().x1);
  const auto at = map().map_to_window(inside.x, inside.y);
  for (const auto& [delta, factor] : {std::pair{120, 0.5}, std::pair{-120, 1.0}}) {
    wheel_map(inside.x, inside.y, delta);
    EXPECT_NEAR(map().view_extent.x2 - map().view_extent.x1, width * factor, width * 1e-6) << delta;
    const geo_point under = map().window_to_map(at.x, at.y);
    EXPECT_NEAR(under.x, inside.x, 2 * pixel) << delta;
    EXPECT_NEAR(under.y, inside.y, 2 * pixel) << delta;
  }
  EXPECT_TRUE(boxes.empty());
}

// The zoom menu and the zoom panel over the map, by hand on the sheet as
// it opens: a window dragged, the view before, the selection, the whole
// sheet again.
TEST_F(DemoSheet, TheZoomMenuAndPanelZoomAsTheUserAsks) {
  answer_sheet_one();
  ASSERT_TRUE(click_toolbar(ID_APRI_FOGLIO));
  ui::pump_until_idle();
  const extent whole = map().view_extent;
  const double pixel = whole.absolute_width() / (map().window_rect().x2 - map().window_rect().x1);
  map_layer& parcels = layer("part_lav");
  const int32_t record = largest_record(parcels);
  ASSERT_NE(record, 0);
  const double* b = parcels.recordset()->record_at(parcels.recordset()->slot_of(record))->bbox();
  const extent box{b[0], b[1], b[2], b[3]};
  // The view fits the rectangle: it holds it, and one side of it is as
  // long as the view's (within the pixels the pointer rounds to).
  const auto expect_fits = [&](const extent& r, double slack, const char* what) {
    const extent& v = map().view_extent;
    const double vx1 = std::min(v.x1, v.x2), vx2 = std::max(v.x1, v.x2);
    const double vy1 = std::min(v.y1, v.y2), vy2 = std::max(v.y1, v.y2);
    EXPECT_LE(vx1, r.x1 + slack) << what;
    EXPECT_GE(vx2, r.x2 - slack) << what;
    EXPECT_LE(vy1, r.y1 + slack) << what;
    EXPECT_GE(vy2, r.y2 - slack) << what;
    EXPECT_TRUE(std::fabs((vx2 - vx1) - (r.x2 - r.x1)) < 2 * slack ||
                std::fabs((vy2 - vy1) - (r.y2 - r.y1)) < 2 * slack)
        << what << ": " << vx2 - vx1 << " x " << vy2 - vy1 << " for " << r.x2 - r.x1 << " x "
        << r.y2 - r.y1;
  };
  const auto expect_view = [&](const extent& want, const char* what) {
    EXPECT_NEAR(map().view_extent.x1, want.x1, 1e-6) << what;
    EXPECT_NEAR(map().view_extent.y1, want.y1, 1e-6) << what;
    EXPECT_NEAR(map().view_extent.x2, want.x2, 1e-6) << what;
    EXPECT_NEAR(map().view_extent.y2, want.y2, 1e-6) << what;
  };

  // "Zoom finestra": a drag round the parcel; the click picks again after.
  const int32_t mode_before = map().mode.mode;
  ASSERT_TRUE(choose_menu(ID_ZOOM_FINESTRA));
  EXPECT_EQ(map().mode.mode, 2);
  drag_map(box.x1, box.y2, box.x2, box.y1);
  expect_fits(box, 2 * pixel, "the window dragged");
  EXPECT_LT(map().view_extent.absolute_width(), whole.absolute_width() / 4);
  EXPECT_EQ(map().mode.mode, mode_before);
  EXPECT_EQ(layer("part_lav_picked").count(), 0) << "the drag picked nothing";

  ASSERT_TRUE(choose_menu(ID_ZOOM_PRECEDENTE));
  expect_view(whole, "the view before");

  // Nothing selected: said in the message bar, the view stays.
  ASSERT_TRUE(choose_menu(ID_ZOOM_SELEZIONE));
  expect_view(whole, "no selection");
  EXPECT_EQ(map().bottom_message, u"Zoom selezione: nessun oggetto selezionato");

  click_record("part_lav", record);
  ASSERT_EQ(layer("part_lav_picked").count(), 1);
  ASSERT_TRUE(choose_menu(ID_ZOOM_SELEZIONE));
  const double margin = std::max(box.absolute_width(), box.absolute_height()) * 0.05;
  expect_fits({box.x1 - margin, box.y1 - margin, box.x2 + margin, box.y2 + margin}, margin,
              "the selection");
  EXPECT_LT(map().view_extent.absolute_width(), whole.absolute_width() / 4);

  ASSERT_TRUE(choose_menu(ID_ZOOM_FOGLIO));
  expect_view(whole, "the whole sheet");

  // The zoom panel's icons: the window, in, back, the whole sheet.
  const auto icon = [](int i) { return ui::Point{340 + 2 + 20 * i + 10, 24 + 21 + 10}; };
  ui::user::click(dlg->m_host, icon(2));
  EXPECT_EQ(map().mode.mode, 2);
  drag_map(box.x1, box.y2, box.x2, box.y1);
  expect_fits(box, 2 * pixel, "the panel's window");
  const extent window = map().view_extent;
  ui::user::click(dlg->m_host, icon(0));
  EXPECT_NEAR(map().view_extent.absolute_width(), window.absolute_width() / 2,
              window.absolute_width() * 1e-6)
      << "zoom in";
  ui::user::click(dlg->m_host, icon(3));
  expect_view(window, "the panel's view before");
  ui::user::click(dlg->m_host, icon(4));
  expect_view(whole, "the panel's whole sheet");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DemoSheet, PictureWithSheetOneOpen) {
  answer_sheet_one();
  ASSERT_TRUE(click_toolbar(ID_APRI_FOGLIO));
  ui::size_client(*dlg, {1024, 768});
  ui::pump_until_idle();
  auto shot = ui::grab_window(*dlg);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "tvviewer_sheet_1.png");
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The demo's year-1 orthophoto (the GeoTIFFs beside the demo database) under
// sheet 1, and the crowns it shows counted inside an olive parcel.
class DemoYearOne : public DemoSheet {
 protected:
  void SetUp() override {
    DemoSheet::SetUp();
    const std::string work = dir.file("work");
    ASSERT_TRUE(platform::make_dir(work));
    dlg->m_strWorkFolder = work + "/";
    ws.orto_cov[0] = demo->file("demo");
    ws.orto_ecw[0] = "Y";
    answer_sheet_one();
    ASSERT_TRUE(click_toolbar(ID_APRI_FOGLIO));
    hooks.dialog = nullptr;
    rehook();
  }
  // The record of the first plant group's parcel, and the group's trees.
  int32_t olive_parcel(std::vector<geo_point>& trees) {
    map_layer& plants = layer("piante_lav");
    int32_t parcel = 0;
    for (plants.first(); !plants.eof() && parcel == 0; plants.next()) {
      const auto* g = std::get_if<vertex_list>(plants.current_geometry());
      if (!g || g->points.size() < 4) continue;
      parcel = plants.get_long("ID_PARTICELLA");
      trees = g->points;
    }
    map_layer& parcels = layer("part_lav");
    for (parcels.first(); !parcels.eof(); parcels.next())
      if (parcels.get_long("ID_PARTICELLA") == parcel) return parcels.current_id();
    return 0;
  }
};

TEST_F(DemoYearOne, CountedCrownsLieOnTheTreesOfTheParcel) {
  std::vector<geo_point> trees;
  const int32_t parcel = olive_parcel(trees);
  ASSERT_NE(parcel, 0) << "an olive parcel of sheet 1";
  const double* box = layer("part_lav")
                          .recordset()
                          ->record_at(layer("part_lav").recordset()->slot_of(parcel))
                          ->bbox();
  map().set_extent(box[0] - 20, box[1] - 20, box[2] + 20, box[3] + 20);
  ASSERT_TRUE(click_toolbar(ID_VISUALIZZA_ORTOFOTO_1));
  ASSERT_GT(layer("0ortofoto").count(), 0) << "the year's image";
  click_record("part_lav", parcel);
  ASSERT_EQ(layer("part_lav_picked").count(), 1) << "the parcel clicked";
  const int32_t before = layer("piante_lav").count();
  ASSERT_TRUE(choose_menu(ID_PIANTE_DA_ORTOFOTO));
  ASSERT_EQ(layer("piante_lav").count(), before + 1);
  map_layer& picked = layer("piante_lav_picked");
  ASSERT_EQ(picked.count(), 1);
  picked.first();
  const auto* counted = std::get_if<vertex_list>(picked.current_geometry());
  ASSERT_NE(counted, nullptr);
  EXPECT_GE(counted->points.size(), trees.size() / 2);
  for (const geo_point& p : counted->points) {
    double nearest = 1e9;
    for (const geo_point& t : trees) nearest = std::min(nearest, std::hypot(p.x - t.x, p.y - t.y));
    EXPECT_LT(nearest, 2.0) << p.x << "," << p.y;
  }
  EXPECT_EQ(map().find_layer("ll_tmp_p"), nullptr);
  EXPECT_EQ(map().find_raster("segm"), nullptr);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DemoYearOne, PictureOfSheetOneOverYearOne) {
  ui::size_client(*dlg, {1024, 768});
  ui::pump_until_idle();
  ASSERT_TRUE(click_toolbar(ID_VISUALIZZA_ORTOFOTO_1));
  ASSERT_GT(layer("0ortofoto").count(), 0);
  ui::pump_until_idle();
  auto shot = ui::grab_window(*dlg);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "tvviewer_sheet_1_year_1.png");
}

}  // namespace
}  // namespace velmo
