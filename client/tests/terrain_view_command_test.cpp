// "Info superficie 3D" in the main window logged in to the demo GIS server,
// with the terrain viewer's table replaced by a recorder: the request, the
// four files it writes (or leaves away), the display it takes its pictures
// in and ends in, and the viewer calls it makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/tests/demo_window_fixture.h"
#include "client/tolmview_resources.h"
#include "client/views/terrain_view_command.h"
#include "client/views/view_resources.h"
#include "core/files.h"
#include "platform/base/codepage.h"
#include "platform/base/env.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/net/child_process.h"
#include "platform/ui/menu.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

// What the demo's terrain is: 20 m cells over E 2,479,000-2,481,000,
// N 4,639,600-4,640,400, two counter-clockwise triangles a cell (corners
// (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1)), heights 180 + 60 u (1 - u) +
// 30 v^2 - 15 u v with u, v from 0 to 1 across the grid. The lines of
// the triangles whose box meets the window, "%.3f" in the "C" locale.
std::string demo_terrain_lines(double x1, double y1, double x2, double y2) {
  const double west = std::min(x1, x2), east = std::max(x1, x2);
  const double south = std::min(y1, y2), north = std::max(y1, y2);
  const int corners[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
  std::string text;
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 100; ++i)
      for (const auto& tri : corners) {
        const double cx = 2479000.0 + i * 20.0, cy = 4639600.0 + j * 20.0;
        if (cx + 20.0 < west || cx > east || cy + 20.0 < south || cy > north) continue;
        for (const auto& k : tri) {
          const double u = (i + k[0]) * 1.0 / 100, v = (j + k[1]) * 1.0 / 40;
          const double z = 180.0 + 60.0 * u * (1.0 - u) + 30.0 * v * v - 15.0 * u * v;
          char line[96];
          std::snprintf(line, sizeof line, "%.3f %.3f %.3f\n", 2479000.0 + (i + k[0]) * 20.0,
                        4639600.0 + (j + k[1]) * 20.0, z);
          text += line;
        }
      }
  return text;
}

std::string file_name(const char16_t* path) {
  const std::string p = platform::utf16_to_cp1252(path);
  return p.substr(p.rfind('/') + 1);
}

// The viewer's calls as texts, paths by file name; Create3D gives the
// handles 1, 2 ... or always `refused` handle 0.
struct viewer_recorder {
  std::vector<std::string> calls;
  std::vector<std::u16string> paths;
  int32_t handles = 0;
  bool refuse = false;

  terrain3d_imports table() {
    terrain3d_imports t;
    t.Create3D = [this](const char16_t* title, int32_t x, int32_t y, int32_t w, int32_t h) {
      calls.push_back("Create3D " + platform::utf16_to_cp1252(title) + " " + std::to_string(x) +
                      " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
      return refuse ? 0 : ++handles;
    };
    auto path = [this](int32_t handle, const char16_t* p) {
      paths.emplace_back(p);
      return std::to_string(handle) + " " + file_name(p);
    };
    t.LoadModel = [this, path](int32_t handle, const char16_t* p) {
      calls.push_back("LoadModel " + path(handle, p));
      return true;
    };
    t.LoadTexture = [this, path](int32_t handle, const char16_t* p, int32_t slot) {
      calls.push_back("LoadTexture " + path(handle, p) + " " + std::to_string(slot));
      return true;
    };
    t.ApplyTexture = [this, path](int32_t handle, const char16_t* p, int32_t slot) {
      calls.push_back("ApplyTexture " + path(handle, p) + " " + std::to_string(slot));
      return true;
    };
    t.LoadParcel = [this, path](int32_t handle, const char16_t* p) {
      calls.push_back("LoadParcel " + path(handle, p));
      return true;
    };
    t.Reset_dll_3D = [this] { calls.push_back("Reset_dll_3D"); };
    return t;
  }
};

const std::vector<std::string> kFullRun = {
    "Create3D Visualizzazione tridimensionale 200 100 800 500",
    "LoadModel 1 terrain.tri",
    "LoadTexture 1 texture1.jpg 0",
    "LoadTexture 1 texture2.jpg 1",
    "ApplyTexture 1 texture2.jpg 1",
    "LoadParcel 1 particella.pts",
};
std::vector<std::string> first(size_t n) {
  return std::vector<std::string>(kFullRun.begin(), kFullRun.begin() + long(n));
}

class TerrainView : public testing::demo_window_test {
 protected:
  void SetUp() override {
    demo_window_test::SetUp();
    if (HasFatalFailure()) return;
    view_at(2479200.0, 4640100.0);
    Terrain3dImports() = viewer.table();
    g.requests();
  }
  void TearDown() override {
    Terrain3dImports() = LinkedTerrain3d();
    demo_window_test::TearDown();
  }

  // Half a metre a pixel from the top-left corner.
  void view_at(double x, double y) {
    const ui::Rect r = host->GetClientRect();
    doc->map.set_extent(x, y, x + 0.5 * (r.Width() - 1), y - 0.5 * (r.Height() - 1));
  }
  std::string file(const char* name) const { return app.work_folder + name; }
  std::string read(const char* name) const {
    std::string bytes;
    EXPECT_TRUE(platform::read_file(file(name), bytes)) << name;
    return bytes;
  }
  void run() { ASSERT_TRUE(frame->SendCommand(ID_INFO_SUPERFICIE_3D)); }
  // A parcel of the given contours, picked.
  int32_t parcel(const std::vector<std::vector<geo_point>>& contours, bool pick = true) {
    polygon p;
    for (const auto& c : contours) p.add_contour(vertex_list{c}, 0);
    const int32_t id = doc->map.find_layer("tolmpart")->recordset()->add_geometry(p, 0);
    if (pick) doc->map.find_layer("tolmpart_picked")->pick_set()->add(id);
    return id;
  }
  void write_stale_files() {
    for (const char* name :
         {kTerrainModelFile, kTerrainTexture1File, kTerrainTexture2File, kTerrainParcelFile})
      ASSERT_TRUE(platform::write_file_atomic(file(name), "stale"));
  }

  viewer_recorder viewer;
};

// The Italian locale, whose decimal point is a comma: the machine's, or
// one made with localedef in `dir` when it has none.
bool set_comma_locale(const platform::temp_dir& dir) {
  if (!std::setlocale(LC_ALL, "it_IT.UTF-8")) {
    platform::net::child_process make;
    const std::string made = dir.file("it_IT.UTF-8");
    if (!make.start("/usr/bin/localedef", {"-i", "it_IT", "-f", "UTF-8", made}) ||
        make.wait() != 0 || !platform::is_directory(made))
      return false;
    platform::env_set("LOCPATH", dir.path());
    if (!std::setlocale(LC_ALL, "it_IT.UTF-8")) return false;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  return std::string(text) == "1,5";
}

std::string marked_double(double v) {
  std::string b(1, '\x01');
  char bytes[8];
  std::memcpy(bytes, &v, 8);  // little-endian, as the machines we build for
  return b.append(bytes, 8);
}

TEST_F(TerrainView, AsksForTheWindowsTerrainAndWritesItInTheCLocale) {
  write_stale_files();
  const extent v = doc->map.view_extent;
  const std::string expected = demo_terrain_lines(v.x1, v.y1, v.x2, v.y2);
  ASSERT_FALSE(expected.empty());
  // A locale with a decimal comma changes nothing.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  platform::temp_dir locales;
  ASSERT_TRUE(set_comma_locale(locales));
  run();
  std::setlocale(LC_ALL, before.c_str());
  platform::env_unset("LOCPATH");

  std::vector<testing::gisserver_process::received_request> sent;
  for (auto& r : g.requests())
    if (r.service == kTerrainService) sent.push_back(r);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, 1);
  EXPECT_EQ(sent[0].params,
            marked_double(v.x1) + marked_double(v.y1) + marked_double(v.x2) + marked_double(v.y2))
      << "top-left x, y, bottom-right x, y, each 01 and eight bytes";
  EXPECT_EQ(read(kTerrainModelFile), expected);
  map_layer* reply = doc->map.find_layer("svc:gis:get_3d_terrain");
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->count(), 0) << "the reply layer is emptied";
  EXPECT_FALSE(platform::path_exists(file(kTerrainParcelFile))) << "nothing picked";
  EXPECT_EQ(viewer.calls, first(5));
  EXPECT_TRUE(doc->view_3d_opened);
  ASSERT_FALSE(viewer.paths.empty());
  EXPECT_EQ(viewer.paths[0], platform::cp1252_to_utf16(file(kTerrainModelFile)));
}

TEST_F(TerrainView, AnEmptyReplyGivesAnEmptyModelAndTheWindowStillOpens) {
  view_at(2400000.0, 4600000.0);
  run();
  EXPECT_EQ(read(kTerrainModelFile), "");
  EXPECT_EQ(viewer.calls, first(5));
}

TEST_F(TerrainView, NoRequestOrAServerErrorLeavesNoFileOfAnEarlierRun) {
  struct Case {
    const char* what;
    bool stop_server;
  } cases[] = {{"no session", false}, {"server gone", true}};
  for (const Case& c : cases) {
    write_stale_files();
    doc->main_session = c.stop_server ? session->server_id : 0;
    if (c.stop_server) g.stop();
    run();
    for (const char* name :
         {kTerrainModelFile, kTerrainTexture1File, kTerrainTexture2File, kTerrainParcelFile})
      EXPECT_FALSE(platform::path_exists(file(name))) << c.what << ": " << name;
    EXPECT_TRUE(viewer.calls.empty()) << c.what;
    EXPECT_FALSE(doc->view_3d_opened) << c.what;
  }
}

TEST_F(TerrainView, TheParcelOutlineIsTheFirstPickedParcelsContourOrItsHull) {
  const std::vector<geo_point> square = {
      {2479300, 4640000}, {2479340, 4640000}, {2479340, 4640040}, {2479300, 4640040}};
  const std::vector<geo_point> left = {
      {2480000, 4640000}, {2480010, 4640000}, {2480010, 4640010}, {2480000, 4640010}};
  const std::vector<geo_point> right = {
      {2480020, 4640000}, {2480030, 4640005}, {2480030, 4640010}, {2480025, 4640010}};
  struct Case {
    const char* what;
    int parcels;                  // 1: the square; 2: the two-polygon parcel; 3: both, picked
    std::set<std::string> lines;  // distinct lines; empty: no file
  } cases[] = {
      {"one contour",
       1,
       {"2479300.000 4640000.000", "2479340.000 4640000.000", "2479340.000 4640040.000",
        "2479300.000 4640040.000"}},
      {"two polygons: their hull",
       2,
       {"2480000.000 4640000.000", "2480030.000 4640005.000", "2480030.000 4640010.000",
        "2480000.000 4640010.000", "2480020.000 4640000.000"}},
      {"two picked: the first",
       3,
       {"2479300.000 4640000.000", "2479340.000 4640000.000", "2479340.000 4640040.000",
        "2479300.000 4640040.000"}},
      {"none picked", 0, {}},
  };
  for (const Case& c : cases) {
    doc->map.find_layer("tolmpart")->clear();
    viewer.calls.clear();
    if (c.parcels == 1 || c.parcels == 3) parcel({square});
    if (c.parcels >= 2) parcel({left, right});
    run();
    if (c.lines.empty()) {
      EXPECT_FALSE(platform::path_exists(file(kTerrainParcelFile))) << c.what;
      EXPECT_EQ(viewer.calls.size(), 5u) << c.what;
      continue;
    }
    std::vector<std::string> lines;
    std::string text = read(kTerrainParcelFile);
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), c.lines) << c.what;
    EXPECT_LE(lines.size(), c.lines.size() + 1) << c.what << ": one contour, closed at most";
    EXPECT_EQ(viewer.calls.size(), 6u) << c.what;
    EXPECT_EQ(viewer.calls.back(),
              "LoadParcel " + std::to_string(viewer.handles) + " " + kTerrainParcelFile)
        << c.what;
  }
}

// Pixels of the parcels' outline green (line colour 0,120,0 at alpha 150),
// darker than the light green of the map's background; only the upper three
// quarters count, above the scale bar.
int outline_pixels(const gfx::Bitmap& b) {
  int n = 0;
  for (int y = 0; y < b.height() * 3 / 4; ++y)
    for (int x = 0; x < b.width(); ++x) {
      const gfx::Color p = b.get_pixel(x, y);
      if (p.r() < 150 && p.g() - p.r() > 50 && p.g() - p.b() > 50) ++n;
    }
  return n;
}

TEST_F(TerrainView, TheFirstPictureShowsTheOrthophotoAloneAndTheViewEndsNormal) {
  // A parcel across the middle of the window, not picked.
  const extent v = doc->map.view_extent;
  const double w = v.x2 - v.x1, h = v.y1 - v.y2;
  parcel({{{v.x1 + w / 4, v.y2 + h / 4},
           {v.x2 - w / 4, v.y2 + h / 4},
           {v.x2 - w / 4, v.y1 - h / 4},
           {v.x1 + w / 4, v.y1 - h / 4}}},
         false);
  for (bool orthophoto_only : {false, true}) {
    if (orthophoto_only) view->ToggleOrtofoto();
    ASSERT_EQ(doc->ortofoto_only.hidden, orthophoto_only);
    run();
    const auto alone = gfx::Bitmap::from_file(file(kTerrainTexture1File));
    const auto normal = gfx::Bitmap::from_file(file(kTerrainTexture2File));
    ASSERT_TRUE(alone && normal) << orthophoto_only;
    const ui::Rect r = host->GetClientRect();
    EXPECT_EQ(alone->width(), r.Width());
    EXPECT_EQ(alone->height(), r.Height());
    EXPECT_EQ(outline_pixels(*alone), 0) << orthophoto_only;
    EXPECT_GT(outline_pixels(*normal), r.Width() / 2) << orthophoto_only;
    EXPECT_FALSE(doc->ortofoto_only.hidden) << orthophoto_only;
    std::string shown = doc->map.get_env("tolmpart", "on_off");
    for (char& ch : shown) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(shown, "on") << orthophoto_only;
  }
}

TEST_F(TerrainView, TheViewerCallsStopWhereTheirInputIsMissing) {
  struct Case {
    const char* what;
    bool refuse;
    const char* blocked;  // a folder in this file's place: it cannot be written
    bool pick;
    size_t calls;
  } cases[] = {
      {"Create3D gives 0", true, nullptr, true, 1},
      {"no texture1.jpg", false, kTerrainTexture1File, true, 2},
      {"no texture2.jpg", false, kTerrainTexture2File, true, 3},
      {"no particella.pts", false, nullptr, false, 5},
      {"everything", false, nullptr, true, 6},
  };
  parcel({{{2479300, 4640000}, {2479340, 4640000}, {2479340, 4640040}}}, false);
  for (const Case& c : cases) {
    viewer = {};
    viewer.refuse = c.refuse;
    Terrain3dImports() = viewer.table();
    doc->map.find_layer("tolmpart_picked")->pick_set()->clear();
    if (c.pick) doc->map.find_layer("tolmpart_picked")->pick_set()->add(0);
    if (c.blocked) {
      platform::remove_file(file(c.blocked));
      ASSERT_TRUE(platform::make_dir(file(c.blocked)));
    }
    run();
    if (c.blocked) std::filesystem::remove(file(c.blocked));
    EXPECT_EQ(viewer.calls, first(c.calls)) << c.what;
  }
}

TEST(TerrainViewMenu, TheCommandIsAnItemOfTheMainMenusLavorazione) {
  register_tolmview_resources();
  ui::Menu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  int found = 0;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    ui::Menu* popup = menu.GetSubMenu(i);
    if (popup == nullptr) continue;
    for (int k = 0; k < popup->GetMenuItemCount(); ++k)
      if (popup->GetMenuItemID(k) == ID_INFO_SUPERFICIE_3D) {
        ++found;
        EXPECT_EQ(popup->GetMenuItemText(ID_INFO_SUPERFICIE_3D), u"Info superficie 3D");
      }
  }
  EXPECT_EQ(found, 1);
}

TEST_F(TerrainView, EveryRunOpensAWindowOfItsOwn) {
  run();
  run();
  ASSERT_EQ(viewer.calls.size(), 10u);
  EXPECT_EQ(viewer.calls[5], kFullRun[0]);
  EXPECT_EQ(viewer.calls[6], "LoadModel 2 terrain.tri");
}

}  // namespace
}  // namespace velmo
