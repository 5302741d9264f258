// The field viewer's part of the field day (day_env.h), a test that the
// field day's test runs in a process of its own, with no server at all:
// the main dialog over the downloaded folder "11/" opens sheet 1 of V001
// for technician T001 and shows the year-1 orthophoto behind it; on the
// worked parcel with the largest soil polygon the technician zooms in with
// the wheel, cuts that polygon in two with a line clicked on the map, clicks
// the new piece and gives it a variety in dialog 135, dots a group of three
// plants, walks a GPS polygon round the parcel with a receiver on a
// pseudo-terminal, clicks the parcel and marks it worked; "Esci" and the
// dialog's end save the work files. Toolbar buttons, dialogs and the map
// are clicked; menu items are chosen through the dialog's menu.
//
// Prints "parcel: ID" for the field day's test, which checks the saved
// files against what the upload stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "cycle/tests/steps/day_env.h"
#include "fieldviewer/app/tests/gps_feed.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "fieldviewer/sheet/input_co_fo_dlg.h"
#include "fieldviewer/sheet/tests/open_sheet_by_hand.h"
#include "fieldviewer/tools/gps_walk.h"
#include "platform/base/codepage.h"
#include "platform/serial/pty_pair.h"
#include "platform/ui/controls.h"
#include "platform/ui/fixed_client.h"
#include "platform/ui/testing/user_driver.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class FieldViewer : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    ASSERT_TRUE(feed.use_as_com1(settings));
    // Dialog 134 as the technician answers it, and dialog 135 with the
    // first variety it offers.
    hooks.dialog = [this](ui::Dialog& d) {
      if (auto* in = dynamic_cast<InputCoFoDlg*>(&d)) {
        testing::open_sheet_by_hand(*in, "V001", 1);
        return ui::kNoAnswer;
      }
      if (auto* v = dynamic_cast<dlgLavorazioni*>(&d)) {
        if (v->m_listVarieta.GetCount() == 0) {
          ADD_FAILURE() << "no variety offered";
          return ui::IDCANCEL;
        }
        platform::ui::user::choose(v->m_listVarieta, 0);
        variety = int32_t(v->m_listVarieta.GetItemData(0));
        platform::ui::user::click(*v->Item<ui::Button>(ui::IDOK));
        return ui::kNoAnswer;
      }
      ADD_FAILURE() << "dialog " << d.template_id();
      return ui::IDCANCEL;
    };
    rehook();
  }

  // The ids of the layer's records.
  std::set<int32_t> ids(std::string_view name) {
    std::vector<int32_t> all;
    layer(name).all_ids(all);
    return {all.begin(), all.end()};
  }

  testing::scoped_env registry{"VELMO_REGISTRY", dir.file("registry")};
  platform::serial::pty_pair pty;
  testing::gps_feed feed{pty};
  int32_t variety = 0;
};

TEST_F(FieldViewer, WorksOneParcelOfSheetOne) {
  const testing::day_env day;
  open(day.folder());
  dlg->m_strWorkFolder = dir.path() + "/";
  ws.orto_cov[0] = day.server_folder + "demo";
  ws.orto_ecw[0] = "Y";
  ui::size_client(*dlg, {1024, 768});
  ASSERT_TRUE(click_toolbar(ID_APRI_FOGLIO));
  EXPECT_EQ(dlg->GetWindowText(), "TolmviewV2 LT V001 F. 1");
  ASSERT_GT(layer("part_lav").count(), 0) << "parcels";
  ASSERT_GT(layer("suolo_lav").count(), 0) << "soil";
  ASSERT_GT(layer("piante_lav").count(), 0) << "plants";

  // The worked parcel with the largest soil polygon.
  map_layer& soil = layer("suolo_lav");
  int32_t piece = 0, parcel = 0;
  double largest = 0;
  for (soil.first(); !soil.eof(); soil.next()) {
    const double area = soil.area(soil.current_id());
    if (area > largest) {
      largest = area;
      piece = soil.current_id();
      parcel = soil.get_long("ID_PARTICELLA");
    }
  }
  ASSERT_NE(piece, 0);
  map_layer& parcels = layer("part_lav");
  int32_t parcel_record = 0;
  for (parcels.first(); !parcels.eof(); parcels.next())
    if (parcels.get_long("ID_PARTICELLA") == parcel) parcel_record = parcels.current_id();
  ASSERT_NE(parcel_record, 0);
  // Plants dotted on another parcel of the sheet, which stays unflagged:
  // the upload tells of it before sending. The largest other parcel, while
  // the whole sheet is in view.
  int32_t other = 0;
  geo_point in_other{};
  double other_area = 0;
  for (parcels.first(); !parcels.eof(); parcels.next()) {
    const double area = parcels.area(parcels.current_id());
    if (parcels.get_long("ID_PARTICELLA") == parcel || area <= other_area) continue;
    other_area = area;
    other = parcels.get_long("ID_PARTICELLA");
    in_other = testing::point_inside(std::get<polygon>(*parcels.current_geometry()));
  }
  ASSERT_NE(other, 0);
  {
    const std::set<int32_t> groups = ids("piante_lav");
    ASSERT_TRUE(choose_menu(ID_PIANTE_PUNTINATURA));
    click_map(in_other.x, in_other.y);
    click_map(in_other.x, in_other.y, ui::MouseButton::Right);
    EXPECT_EQ(ws.busy_kind, kBusyIdle);
    ASSERT_EQ(ids("piante_lav").size(), groups.size() + 1) << "a group on the other parcel";
  }
  const double* box = soil.recordset()->record_at(soil.recordset()->slot_of(piece))->bbox();
  const double x1 = box[0], y1 = box[1], x2 = box[2], y2 = box[3];
  // The wheel over the polygon, notch by notch, while the polygon and 20 m
  // round it stay in view.
  const geo_point centre{(x1 + x2) / 2, (y1 + y2) / 2};
  for (int notch = 0; notch < 20; ++notch) {
    const extent v = map().view_extent;
    const auto half = [&](double a, double c) { return c + (a - c) / 2; };
    const extent next{half(v.x1, centre.x), half(v.y1, centre.y), half(v.x2, centre.x),
                      half(v.y2, centre.y)};
    if (std::min(next.x1, next.x2) > x1 - 20 || std::max(next.x1, next.x2) < x2 + 20 ||
        std::min(next.y1, next.y2) > y1 - 20 || std::max(next.y1, next.y2) < y2 + 20)
      break;
    wheel_map(centre.x, centre.y, 120);
    EXPECT_LT(map().view_extent.x2 - map().view_extent.x1, v.x2 - v.x1) << "the wheel zooms";
  }
  ASSERT_TRUE(click_toolbar(ID_VISUALIZZA_ORTOFOTO_1));
  EXPECT_GT(layer("0ortofoto").count(), 0) << "the orthophoto behind";

  // The cut: a line across the polygon's middle, ended by the right button.
  const std::set<int32_t> before = ids("suolo_lav");
  ASSERT_TRUE(click_toolbar(ID_SUOLO_TAGLIA));
  const double mid = (x1 + x2) / 2;
  click_map(mid, y2 + 5);
  click_map(mid, y1 - 5);
  click_map(mid, y1 - 5, ui::MouseButton::Right);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  std::vector<int32_t> fresh;
  for (int32_t id : ids("suolo_lav"))
    if (!before.count(id)) fresh.push_back(id);
  ASSERT_FALSE(fresh.empty()) << "the cut made new pieces";
  EXPECT_EQ(ids("suolo_lav").size(), before.size() + 1) << "one polygon became two";

  // The new piece clicked, and its code.
  ASSERT_TRUE(soil.seek(fresh.back()));
  const geo_point in_piece = testing::point_inside(std::get<polygon>(*soil.current_geometry()));
  click_map(in_piece.x, in_piece.y);
  ASSERT_EQ(ids("suolo_lav_picked"), std::set<int32_t>{fresh.back()}) << "the piece clicked";
  ASSERT_TRUE(choose_menu(ID_SUOLO_CODICE_VARIETA));
  ASSERT_NE(variety, 0);
  ASSERT_TRUE(soil.seek(fresh.back()));
  EXPECT_EQ(soil.get_long("COD_VARIETA"), variety);
  layer("suolo_lav_picked").clear();

  // Three plants dotted inside the polygon's west half.
  const std::set<int32_t> groups = ids("piante_lav");
  ASSERT_TRUE(choose_menu(ID_PIANTE_PUNTINATURA));
  const double px = x1 + (mid - x1) / 2, py = (y1 + y2) / 2;
  for (int i = 0; i < 3; ++i) click_map(px, py + i);
  click_map(px, py, ui::MouseButton::Right);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  EXPECT_EQ(ids("piante_lav").size(), groups.size() + 1) << "one group more";

  // The GPS polygon walked round the parcel, continuously.
  const std::vector<fieldviewer::grid_point> ring = fieldviewer::parcel_ring(day.folder(), parcel);
  ASSERT_GE(ring.size(), 4u);
  ASSERT_TRUE(choose_menu(ID_ATTIVA_GPS));
  ASSERT_TRUE(dlg->m_pGps);
  platform::ui::user::click(*dlg->m_pGps->GetDlgItem(IDC_GPS_START));
  ASSERT_TRUE(choose_menu(ID_GPS_POLIGONO_CONTINUO));
  EXPECT_EQ(ws.busy_kind, kBusyGpsContinuous);
  const std::vector<fieldviewer::grid_point> walk = fieldviewer::walk_round(ring, 5.0, 1);
  feed.survey(*dlg, walk.front().east, walk.front().north);
  ASSERT_TRUE(dlg->m_pGpsPoly);
  for (size_t i = 1; i < walk.size(); ++i) feed.send(*dlg, walk[i].east, walk[i].north);
  platform::ui::user::click(*dlg->m_pGpsPoly->Item<ui::Button>(IDC_GPS_TERMINA));
  feed.send(*dlg, walk.back().east, walk.back().north);
  EXPECT_EQ(ws.busy_kind, kBusyIdle);
  // The recorded polygon lies on the walk: WGS 84 from the receiver back to
  // the national grid.
  map_layer& gps = layer("gps_poly");
  int recorded = 0;
  for (gps.first(); !gps.eof(); gps.next()) {
    if (gps.get_long("from_gps") != 1) continue;
    ++recorded;
    const auto* ring = std::get_if<polygon>(gps.current_geometry());
    ASSERT_NE(ring, nullptr);
    ASSERT_GE(ring->contour.at(0).points.size(), 3u);
    for (const geo_point& v : ring->contour[0].points) {
      double nearest = 1e9;
      for (const fieldviewer::grid_point& w : walk)
        nearest = std::min(nearest, std::hypot(v.x - w.east, v.y - w.north));
      EXPECT_LT(nearest, 0.5) << v.x << " " << v.y;
    }
  }
  EXPECT_EQ(recorded, 1) << "the walked polygon";

  // The parcel clicked on the map, through "Informazioni particella" that
  // makes the parcels what a click picks, and marked worked.
  ASSERT_TRUE(click_toolbar(ID_INFO_PARTICELLA));
  ASSERT_TRUE(parcels.seek(parcel_record));
  const polygon parcel_outline = std::get<polygon>(*parcels.current_geometry());
  const geo_point in_parcel = testing::point_inside(parcel_outline);
  click_map(in_parcel.x, in_parcel.y);
  ASSERT_EQ(ids("part_lav_picked"), std::set<int32_t>{parcel_record}) << "the parcel clicked";
  ASSERT_TRUE(choose_menu(ID_FLAG_LAVORAZIONE));
  map_layer& work = layer("lavorazioni");
  std::string code;
  for (work.first(); !work.eof(); work.next())
    if (work.get_long("id_particella") == parcel) code = work.get_text("COD_LAVORAZIONE");
  EXPECT_EQ(code, "M");

  ASSERT_TRUE(choose_menu(ID_FILE_ESCI));
  dlg.reset();
  EXPECT_TRUE(boxes.empty()) << platform::utf16_to_utf8(boxes.front().text);
  std::cout << "parcel: " << parcel << "\n";
  std::cout << "unflagged: " << other << "\n";
  std::cout << "variety: " << variety << "\n";
}

}  // namespace
}  // namespace velmo
