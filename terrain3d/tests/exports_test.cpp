#include "terrain3d/terrain3d.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"
#include "terrain3d/registries.h"
#include "view_fixture.h"

namespace terrain3d {
namespace {

using terrain3d_test::kE;
using terrain3d_test::kN;
using terrain3d_test::ViewFixture;

class ExportsTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    Reset_dll_3D();
  }
  void TearDown() override {
    Reset_dll_3D();
    ViewFixture::TearDown();
  }
  static int32_t create() { return Create3D(u"Visualizzazione tridimensionale", 20, 20, 320, 240); }
};

TEST_F(ExportsTest, HandlesAreStablePositionsUntilReset) {
  EXPECT_EQ(GetWin3D(), 0);
  EXPECT_EQ(create(), 1);
  EXPECT_EQ(create(), 2);
  Close3D(1);
  EXPECT_EQ(GetWin3D(), 2);
  EXPECT_EQ(create(), 3);
  EXPECT_EQ(OpenWinInclinazioneTerreno(u"Inclinazione Terreno", 10, 10), 1);
  EXPECT_EQ(OpenWinProfiloAltimetrico(u"Profilo Altimetrico", 10, 10), 1);
  EXPECT_EQ(OpenWinProfiloAltimetrico(u"Profilo Altimetrico", 10, 10), 2);
  CloseWinProfiloAltimetrico(1);
  EXPECT_EQ(GetWinProfiloAltimetrico(), 2);

  const std::u16string tri = write("terrain.tri", terrain3d_test::grid_tri(2));
  const std::u16string pts = write("particella.pts", terrain3d_test::middle_parcel_pts());
  const std::u16string png = write_png("texture1.png", 8, 8, {255, 0, 0}, {0, 0, 255});
  EXPECT_TRUE(LoadModel(2, tri.c_str()));

  // Every export with an invalid handle: 0, negative, beyond the registry,
  // closed. Results false or 0, nothing else happens.
  const float xs[2] = {1, 2}, ys[2] = {1, 2}, zs[2] = {1, 2};
  for (int32_t h : {0, -1, 4, 1}) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(LoadModel(h, tri.c_str()));
    EXPECT_FALSE(LoadTexture(h, png.c_str(), 0));
    EXPECT_FALSE(ApplyTexture(h, png.c_str(), 0));
    EXPECT_EQ(GetTextureLoaded(h), 0);
    EXPECT_FALSE(LoadParcel(h, pts.c_str()));
    GotoInitPos(h);
    SaveImage(h, write("x", "").c_str());
    Close3D(h);
    SetParamsInclinazioneTerreno(h == 1 ? 5 : h, u"a", u"b", 1, 2, 3);
    CloseWinInclinazioneTerreno(h == 1 ? 5 : h);
    SetPuntiProfiloAltimetrico(h, 2, xs, ys, zs);
    CloseWinProfiloAltimetrico(h);
  }
  EXPECT_EQ(GetWin3D(), 3);
  EXPECT_EQ(GetWinInclinazioneTerreno(), 1);
  EXPECT_EQ(GetWinProfiloAltimetrico(), 2);
  EXPECT_TRUE(LoadParcel(2, pts.c_str()));  // the open window was left alone
  Close3D(2);
  Close3D(2);  // a second close does nothing
  EXPECT_FALSE(LoadModel(2, tri.c_str()));

  Reset_dll_3D();
  EXPECT_EQ(GetWin3D(), 0);
  EXPECT_EQ(GetWinInclinazioneTerreno(), 0);
  EXPECT_EQ(GetWinProfiloAltimetrico(), 0);
  EXPECT_EQ(create(), 1);
  EXPECT_EQ(OpenWinInclinazioneTerreno(u"Inclinazione Terreno", 10, 10), 1);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ExportsTest, TexturesAreRecordedBySlotAndAppliedFromFiles) {
  const int32_t h = create();
  ASSERT_EQ(h, 1);
  const std::u16string tri = write("terrain.tri", terrain3d_test::grid_tri(2));
  const std::u16string one = write_png("texture1.png", 8, 8, {255, 0, 0}, {0, 0, 255});
  const std::u16string two = write_png("texture2.png", 4, 4, {0, 255, 0}, {0, 0, 0});
  const std::u16string corrupt = write("texture3.jpg", "\xFF\xD8\xFF not really a jpeg");
  const std::u16string missing = velmo::to_wide(dir_.file("missing.jpg"));
  ASSERT_TRUE(LoadModel(h, tri.c_str()));

  struct Case {
    const char* what;
    const std::u16string* path;
    int32_t slot;
    bool result;
    int32_t count;
  };
  const Case cases[] = {
      {"slot 1 before any path", &one, 1, false, 0},
      {"slot 0 records the first", &one, 0, true, 1},
      {"slot 2 with one recorded", &two, 2, false, 1},
      {"slot 1 appends", &two, 1, true, 2},
      {"a missing file is not recorded", &missing, 2, false, 2},
      {"slot 2 appends a third", &corrupt, 2, true, 3},
      {"slot 0 leaves exactly one", &two, 0, true, 1},
      {"slot 1 appends after it", &one, 1, true, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadTexture(h, c.path->c_str(), c.slot), c.result) << c.what;
    EXPECT_EQ(GetTextureLoaded(h), c.count) << c.what;
  }

  Win3D& view = windows_3d().get(h)->view();
  EXPECT_FALSE(ApplyTexture(h, missing.c_str(), 1));
  EXPECT_EQ(view.texture_display(), 0);
  EXPECT_TRUE(ApplyTexture(h, one.c_str(), 1));
  EXPECT_EQ(view.texture_display(), 1);
  EXPECT_EQ(view.applied_texture(), 1);
  EXPECT_EQ(view.texture_image().width, 8);
  // Rows turned upside down: the first row is the image's bottom row (all
  // rows alike here), blue, green, red bytes.
  EXPECT_EQ(view.texture_image().pixels[0], 0);
  EXPECT_EQ(view.texture_image().pixels[2], 255);
  EXPECT_EQ(GetTextureLoaded(h), 2);  // applying records nothing

  // A corrupt image fails cleanly; the previous texture is gone by then.
  EXPECT_FALSE(ApplyTexture(h, corrupt.c_str(), 1));
  EXPECT_FALSE(view.texture_image().has_pixels());
  EXPECT_FALSE(ApplyTexture(h, two.c_str(), 3));  // beyond the recorded paths
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ExportsTest, EscapeHidesAndClearsButTheHandleStays) {
  const int32_t h = create();
  const std::u16string tri = write("terrain.tri", terrain3d_test::grid_tri(2));
  ASSERT_TRUE(LoadModel(h, tri.c_str()));
  Window3D* frame = windows_3d().get(h);
  ASSERT_TRUE(frame->IsWindowVisible());
  EXPECT_EQ(frame->GetWindowTextW(), u"Visualizzazione tridimensionale");
  // The 320 x 240 asked is held at the frame's minimum.
  EXPECT_EQ(frame->view().GetClientRect(), (platform::ui::Rect{0, 0, 800, 600}));
  frame->view().SetTool(kToolSlope);
  ASSERT_NE(frame->view().slope_window(), nullptr);

  // The key in the view, the slope window over it left alone.
  platform::ui::user::key(frame->view(), platform::ui::VK_ESCAPE);
  platform::ui::pump_until_idle();
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_FALSE(frame->view().model().model_loaded());
  EXPECT_EQ(frame->view().slope_window(), nullptr);
  EXPECT_EQ(GetWin3D(), 1);
  EXPECT_TRUE(LoadModel(h, tri.c_str()));
  EXPECT_FALSE(frame->IsWindowVisible());  // nothing shows it again
}

TEST_F(ExportsTest, ChartWindowsStartEmptyAndTakeTheirValues) {
  const int32_t slope = OpenWinInclinazioneTerreno(u"Inclinazione Terreno", 30, 30);
  const int32_t profile = OpenWinProfiloAltimetrico(u"Profilo Altimetrico", 30, 30);
  Window2D* s = slope_windows().get(slope);
  Window2D* p = profile_windows().get(profile);
  ASSERT_TRUE(s && p);
  EXPECT_EQ(s->GetClientRect(), (platform::ui::Rect{0, 0, 265, 210}));
  EXPECT_EQ(p->GetClientRect(), (platform::ui::Rect{0, 0, 500, 270}));
  EXPECT_EQ(s->view().SlopeValues().longitude, "0\xB0 0' 0''");
  EXPECT_EQ(s->view().SlopeValues().direction, "358");
  EXPECT_EQ(p->view().points().size(), 2u);

  SetParamsInclinazioneTerreno(slope, u"12\u00B0 30' 15''", u"41\u00B0 54' 10''", 523, 30, 90);
  EXPECT_EQ(s->view().SlopeValues().latitude, "41\xB0 54' 10''");
  EXPECT_EQ(s->view().SlopeValues().altitude, "523");
  const float xs[3] = {kE, kE + 30, kE + 70}, ys[3] = {kN, kN + 40, kN + 70},
              zs[3] = {212, 225, 241};
  SetPuntiProfiloAltimetrico(profile, 3, xs, ys, zs);
  ASSERT_EQ(p->view().points().size(), 3u);
  EXPECT_EQ(p->view().points()[2], (terrain_point{kE + 70, kN + 70, 241, 0}));
  SetPuntiProfiloAltimetrico(profile, 0, xs, ys, zs);
  EXPECT_TRUE(p->view().points().empty());
  SetPuntiProfiloAltimetrico(profile, -3, xs, ys, zs);
  EXPECT_TRUE(p->view().points().empty());
}

}  // namespace
}  // namespace terrain3d
