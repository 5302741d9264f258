// The main program's part of the field day (day_env.h), a test that the
// field day's test runs in a process of its own: File/Login as "demo" with
// year 2025 and work list 11, the municipality's and sheet 1's blocks, the
// view on the worked parcel, and the sheet's work area ("Carica area di
// lavoro - tutte"). It must show the soil polygons, the plant groups and
// the GPS polygons as the field viewer saved them (VELMO_DAY_SAVED: a copy
// of the folder taken before the upload, which empties the GPS file), and
// the parcel worked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/dialogs/lookups.h"
#include "client/dialogs/scegli_lavoro.h"
#include "client/entities/entita_area.h"
#include "client/tests/demo_blocks.h"
#include "client/tests/main_window_fixture.h"
#include "client/tests/soil_clicks.h"
#include "client/tolmview_resources.h"
#include "client/user_settings.h"
#include "client/views/tool_panel.h"
#include "client/views/view_commands.h"
#include "client/views/view_resources.h"
#include "cycle/tests/steps/day_env.h"
#include "fieldviewer/sheet/local_layers.h"
#include "fieldviewer/sheet/sheet_workspace.h"
#include "platform/base/codepage.h"
#include "platform/base/env.h"
#include "platform/login/tarno_login.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

using step = std::function<int(ui::Dialog&)>;

// The geometries of a layer's records of one parcel (ID_PARTICELLA).
std::vector<geometry_value> shapes_of(map_layer& l, int32_t parcel) {
  std::vector<geometry_value> out;
  for (l.first(); !l.eof(); l.next())
    if (l.get_long("ID_PARTICELLA") == parcel) out.push_back(*l.current_geometry());
  return out;
}

// The points of a geometry's outer contour or point list.
std::vector<geo_point> points_of(const geometry_value& g) {
  if (const auto* p = std::get_if<polygon>(&g))
    return p->contour.empty() ? std::vector<geo_point>{} : p->contour[0].points;
  if (const auto* v = std::get_if<vertex_list>(&g)) return v->points;
  return {};
}

bool same_points(const geometry_value& a, const geometry_value& b) {
  const std::vector<geo_point> p = points_of(a), q = points_of(b);
  if (p.empty() || p.size() != q.size()) return false;
  for (size_t i = 0; i < p.size(); ++i)
    if (std::abs(p[i].x - q[i].x) > 1e-6 || std::abs(p[i].y - q[i].y) > 1e-6) return false;
  return true;
}

// Each of `want` has one equal in `got`.
::testing::AssertionResult all_shown(const std::vector<geometry_value>& want,
                                     const std::vector<geometry_value>& got, const char* what) {
  if (want.empty()) return ::testing::AssertionFailure() << "no " << what << " saved";
  for (size_t i = 0; i < want.size(); ++i) {
    bool found = false;
    for (const geometry_value& g : got) found = found || same_points(want[i], g);
    if (!found)
      return ::testing::AssertionFailure() << what << " " << i << " of " << want.size()
                                           << " not shown (" << got.size() << " shown)";
  }
  return ::testing::AssertionSuccess();
}

class Office : public testing::main_window_test {
 protected:
  // File/Login: the user "demo", then the year, the work list and the
  // first job, each row clicked and OK pressed.
  void log_in_by_menu(const testing::day_env& day, const char16_t* year, const char16_t* list) {
    app.user_settings.set("port", std::to_string(day.port), kUserSection);
    auto row_with = [](CScegliLavoro& c, const std::u16string& text) {
      for (int r = 0; r < c.list.GetItemCount(); ++r)
        if (c.list.GetItemTextW(r, 0) == text || c.list.GetItemTextW(r, 1) == text) return r;
      return 0;
    };
    std::deque<step> steps = {
        [](ui::Dialog& d) {
          ui::user::type_into(*d.Item<ui::Edit>(platform::login::IDC_LOGIN_USER), u"demo");
          ui::user::type_into(*d.Item<ui::Edit>(platform::login::IDC_LOGIN_PASSWORD), u"demo");
          ui::user::click(*d.Item<ui::Button>(ui::IDOK));
          return ui::kNoAnswer;
        },
    };
    for (const char16_t* text : {year, list, u""})
      steps.push_back([&, text](ui::Dialog& d) {
        auto* choice = dynamic_cast<CScegliLavoro*>(&d);
        if (!choice) return ui::IDCANCEL;
        ui::user::click_item(choice->list, row_with(*choice, text));
        ui::user::click(*choice->Item<ui::Button>(ui::IDOK));
        return ui::kNoAnswer;
      });
    on_dialog = [&steps](ui::Dialog& d) {
      if (steps.empty()) return ui::IDCANCEL;
      step next = steps.front();
      steps.pop_front();
      return next(d);
    };
    ASSERT_TRUE(ui::user::choose_menu(*frame, {u"File", u"Login"}));
    on_dialog = nullptr;
    ASSERT_TRUE(steps.empty());
    ASSERT_TRUE(boxes.empty()) << platform::utf16_to_utf8(boxes.front().text);
  }

  // The orthophoto of year 1 chosen as a user does: the view's toolbar
  // button "Imposta annualita (1)", the flight of code "1" in the list.
  void choose_year_one() {
    on_dialog = [](ui::Dialog& d) {
      auto* look = dynamic_cast<CLookups*>(&d);
      if (!look) return ui::IDCANCEL;
      int row = -1;
      for (int r = 0; r < look->list.GetItemCount(); ++r)
        if (look->list.GetItemTextW(r, 0) == u"1") row = r;
      if (row < 0) return ui::IDCANCEL;
      ui::user::click_item(look->list, row);
      ui::user::click(*look->Item<ui::Button>(ui::IDOK));
      return ui::kNoAnswer;
    };
    ASSERT_NE(view->toolbar(), nullptr);
    ui::user::click_toolbar(*view->toolbar(), ID_IMPOSTA_ANNUALITA_1);
    on_dialog = nullptr;
    ASSERT_EQ(doc->reference_orthophoto_id, 1) << "year 1 loaded";
  }
  // The whole sheet on the view, the island clicked, "Edit particelle".
  void start_editing(int32_t island) {
    if (!frame->IsWindowVisible()) frame->ShowWindow(true);
    doc->map.zoom_to_layer("ilo_azienda");
    doc->map.invalidate();
    ASSERT_TRUE(clicks().click_island(*frame, island));
    ui::user::click_toolbar(*frame->main_toolbar(), ID_EDIT_PARTICELLE);
    ASSERT_NE(doc->edit_lock_id, 0);
  }
  testing::soil_clicks clicks() { return {*doc, *view}; }
};

// Island 1032 of 2025 holds parcels 1205, 1206 and 1207; work list 11 lists
// only 1205.
constexpr int32_t kIsland = 1032, kParcel = 1205;

TEST_F(Office, DrawsCodesAndSavesSoil) {
  const testing::day_env day;
  box_answer = [](const ui::MessageBoxCall& m) {
    return m.buttons == ui::MB_YESNO ? ui::IDYES : ui::IDOK;
  };
  log_in_by_menu(day, u"2025", u"11");
  if (HasFatalFailure()) return;
  testing::add_demo_sheet_blocks(*doc);
  ui::pump_until_idle();
  ASSERT_NO_FATAL_FAILURE(choose_year_one());
  ASSERT_NO_FATAL_FAILURE(start_editing(kIsland));
  for (const auto& b : boxes) ADD_FAILURE() << "at the start: " << platform::utf16_to_utf8(b.text);
  boxes.clear();

  // A square of 8 m inside the listed parcel, coded through the picker.
  const polygon* parcel = clicks().shape_of("tolmpart", "id_particella", kParcel);
  ASSERT_NE(parcel, nullptr) << "the listed parcel reached the edit layer";
  const std::optional<geo_point> centre = clicks().square_inside(*parcel, 8);
  ASSERT_TRUE(centre);
  const int32_t drawn = clicks().draw_soil_square(*centre, 8);
  ASSERT_NE(drawn, 0);
  map_layer* soil = doc->map.find_layer("tolmsuolo");
  ASSERT_TRUE(soil->seek(drawn));
  const auto b = testing::soil_clicks::bounds(std::get<polygon>(*soil->current_geometry()));
  const std::string code = clicks().code_selection(0);
  ASSERT_FALSE(code.empty());

  // "Salva Edit": its questions answered yes.
  ui::user::click_toolbar(*frame->main_toolbar(), ID_SALVA_EDIT);
  for (const auto& m : boxes)
    if (m.buttons != ui::MB_YESNO) ADD_FAILURE() << platform::utf16_to_utf8(m.text);
  EXPECT_EQ(doc->edit_lock_id, 0) << "saved, the phase ended";
  std::printf("parcel: %d\ncode: %s\nbox: %.3f %.3f %.3f %.3f\n", kParcel, code.c_str(), b[0], b[1],
              b[2], b[3]);
}

// A new process: the saved polygon shown, by the soil block and at the next
// editing start of the island.
TEST_F(Office, ShowsTheSavedSoil) {
  const testing::day_env day;
  const std::vector<std::string> box = split(platform::env_get("VELMO_DAY_BOX"), " ");
  const std::string code = platform::env_get("VELMO_DAY_CODE");
  ASSERT_EQ(box.size(), 4u);
  log_in_by_menu(day, u"2025", u"11");
  if (HasFatalFailure()) return;
  testing::add_demo_sheet_blocks(*doc);
  ui::pump_until_idle();
  // The saved one among the parcel's soil polygons, by its box and code.
  auto shown = [&](const char* where) {
    map_layer* soil = doc->map.find_layer("tolmsuolo");
    int found = 0;
    for (soil->first(); !soil->eof(); soil->next()) {
      if (soil->get_long("id_particella") != kParcel) continue;
      const polygon* p = std::get_if<polygon>(soil->current_geometry());
      if (!p) continue;
      const auto b = testing::soil_clicks::bounds(*p);
      bool same = soil->get_text("cod_varieta") == code;
      for (int k = 0; k < 4; ++k)
        same = same && std::abs(b[size_t(k)] - text_to_double(box[size_t(k)])) < 0.01;
      found += same;
    }
    EXPECT_EQ(found, 1) << where;
  };
  // The soil block loaded over the parcel.
  const polygon* island = nullptr;
  {
    doc->map.zoom_to_layer("ilo_azienda");
    island = clicks().shape_of("ilo_azienda", "id_ilo", kIsland);
    ASSERT_NE(island, nullptr);
    const auto b = testing::soil_clicks::bounds(*island);
    doc->map.set_extent(b[0] - 30, b[3] + 30, b[2] + 30, b[1] - 30);
  }
  CToolPanel* panel = frame->tool_panel();
  int soil_row = -1;
  for (int r = 0; r < panel->m_blockList.GetItemCount(); ++r)
    if (const entitaBase* e = panel->BlockEntity(r); e && e->GetKind() == 5) soil_row = r;
  ASSERT_GE(soil_row, 0) << "a soil block";
  ui::user::click_item(panel->m_blockList, soil_row);
  ui::user::click_toolbar(panel->m_blockToolBar, ID_BLOCK_LOAD_NO_ZOOM);
  shown("in the soil block");

  ASSERT_NO_FATAL_FAILURE(choose_year_one());
  ASSERT_NO_FATAL_FAILURE(start_editing(kIsland));
  shown("at the editing start");
  box_answer = [](const ui::MessageBoxCall&) { return ui::IDYES; };
  ui::user::click_toolbar(*frame->main_toolbar(), ID_ANNULLA_EDIT);
  EXPECT_EQ(doc->edit_lock_id, 0);
}

TEST_F(Office, ShowsTheUploadedFieldWork) {
  const testing::day_env day;
  const int32_t parcel = string_to_int(platform::env_get("VELMO_DAY_PARCEL"));
  const std::string saved = platform::env_get("VELMO_DAY_SAVED");
  ASSERT_NE(parcel, 0);

  // What the field viewer saved.
  map_control files;
  sheet_workspace ws;
  setup_local_layers(ws, &files);
  auto load = [&](const char* layer, const char* file) -> map_layer& {
    EXPECT_TRUE(files.load_layer_file(layer, saved + file, "")) << file;
    return *files.find_layer(layer);
  };
  const std::vector<geometry_value> soil =
      shapes_of(load("tuttosuolo", "V001_tolmsuolo.slt"), parcel);
  const std::vector<geometry_value> plants =
      shapes_of(load("tuttopiante", "V001_tolmpiante.slt"), parcel);
  std::vector<geometry_value> gps;
  map_layer& gps_file = load("gps_poly", "V001_gps_poligoni.slt");
  for (gps_file.first(); !gps_file.eof(); gps_file.next())
    gps.push_back(*gps_file.current_geometry());

  // File/Login: the user, then year 2025, work list 11 and the first job.
  log_in_by_menu(day, u"2025", u"11");
  if (HasFatalFailure()) return;
  EXPECT_EQ(doc->campaign_year, 2025);
  EXPECT_EQ(doc->work_list_id, 11);

  // The municipality's and the sheet's blocks.
  const int32_t sheet_key = testing::add_demo_sheet_blocks(*doc);
  ui::pump_until_idle();
  // The view on the parcel, where the download put it.
  const std::vector<geo_point> outline =
      points_of(shapes_of(load("tuttopart", "V001_tolmpart.slt"), parcel).at(0));
  ASSERT_FALSE(outline.empty());
  extent box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
  for (const geo_point& q : outline)
    box = {std::min(box.x1, q.x), std::min(box.y1, q.y), std::max(box.x2, q.x),
           std::max(box.y2, q.y)};
  doc->map.set_extent(box.x1 - 30, box.y1 - 30, box.x2 + 30, box.y2 + 30);
  // The blocks of the views loaded by the map window, each with "Carica
  // senza zoom", as the user loads them over the parcel.
  CToolPanel* panel = frame->tool_panel();
  // A command of the block's context menu.
  auto block_command = [&](int row, int32_t command) {
    popup_answer = command;
    ui::user::right_click_item(panel->m_blockList, row);
    popup_answer = 0;
  };
  int loaded = 0;
  for (int r = 0; r < panel->m_blockList.GetItemCount(); ++r) {
    const entitaBase* e = panel->BlockEntity(r);
    if (!e || (e->GetKind() != 3 && e->GetKind() != 5 && e->GetKind() != 11 && e->GetKind() != 12))
      continue;
    ui::user::click_item(panel->m_blockList, r);
    ui::user::click_toolbar(panel->m_blockToolBar, ID_BLOCK_LOAD_NO_ZOOM);
    ++loaded;
  }
  EXPECT_EQ(loaded, 4) << "parcels, soil, plants and GPS";
  ASSERT_NE(doc->map.find_layer("tolmpart")->recordset()->seek_key(std::to_string(parcel)), 0)
      << "the parcel on the map";
  ui::pump_until_idle();

  // The parcel's soil and plants are what the field viewer saved, no more.
  const std::vector<geometry_value> soil_shown =
      shapes_of(*doc->map.find_layer("tolmsuolo"), parcel);
  const std::vector<geometry_value> plants_shown =
      shapes_of(*doc->map.find_layer("tolmpiante"), parcel);
  EXPECT_TRUE(all_shown(soil, soil_shown, "soil"));
  EXPECT_EQ(soil_shown.size(), soil.size());
  EXPECT_TRUE(all_shown(plants, plants_shown, "plants"));
  EXPECT_EQ(plants_shown.size(), plants.size());
  std::vector<geometry_value> gps_shown;
  map_layer& gps_layer = *doc->map.find_layer("pocket_gpspolygons");
  for (gps_layer.first(); !gps_layer.eof(); gps_layer.next())
    gps_shown.push_back(*gps_layer.current_geometry());
  EXPECT_TRUE(all_shown(gps, gps_shown, "GPS polygons"));

  // The sheet's work area, every parcel: the parcel worked.
  int sheet_row = -1;
  for (int r = 0; r < panel->m_blockList.GetItemCount(); ++r)
    if (panel->m_blockList.GetItemData(r) == uint64_t(sheet_key)) sheet_row = r;
  ASSERT_GE(sheet_row, 0);
  block_command(sheet_row, ID_LOAD_AREA_LAV_ALL);
  map_layer* area = doc->map.find_layer(doc->work_area.list_layer);
  ASSERT_NE(area, nullptr);
  std::string lav;
  for (area->first(); !area->eof(); area->next())
    if (area->get_long("id_particella") == parcel) lav = area->get_text("lav");
  EXPECT_EQ(lav, "S") << "the parcel worked";
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace velmo
