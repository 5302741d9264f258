// The 3D view drawn for real (Mesa in software) and read back: colours at
// known model points, the parcel prism, picking, screenshots and two golden
// pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "golden_image.h"
#include "platform/base/clock.h"
#include "platform/base/fs.h"
#include "platform/base/local_time.h"
#include "platform/gfx/bitmap.h"
#include "platform/gl/gl.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "terrain3d/win3d.h"
#include "view_fixture.h"

namespace terrain3d {
namespace {

using platform::gfx::Color;
using terrain3d_test::kE;
using terrain3d_test::kN;
using terrain3d_test::plane_z;

constexpr int kW = 320, kH = 240;
constexpr double kPi = 3.14159265358979323846;
// The camera distance that shows the whole 1000 m square with a margin.
constexpr float kDistance = -2100.0f;

struct pixel {
  int x, y;
};

class RenderTest : public terrain3d_test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    view_.SetModelAspect(kW, kH);
    ASSERT_TRUE(view_.Create(nullptr, kViewId, {0, 0, kW, kH}));
    view_.ShowWindow(true);
    platform::ui::pump_until_idle();
  }
  void TearDown() override {
    view_.DestroyWindow();
    ViewFixture::TearDown();
  }

  void load(bool parcel) {
    ASSERT_TRUE(view_.LoadModel(write("terrain.tri", terrain3d_test::grid_tri())));
    if (parcel) {
      ASSERT_TRUE(view_.LoadParcel(write("particella.pts", terrain3d_test::middle_parcel_pts())));
    }
    Win3D::camera c;
    c.zoom = kDistance - view_.model().camera_distance();
    view_.set_camera(c);
  }

  // Renders the view and reads the picture back.
  std::unique_ptr<platform::gfx::Bitmap> frame(const std::string& name) {
    const std::string png = dir_.file(name);
    EXPECT_TRUE(platform::ui::save_window_png(view_, png));
    if (const char* keep = std::getenv("VELMO_KEEP_SHOT")) {
      std::string bytes;
      if (platform::read_file(png, bytes))
        platform::write_file_atomic(std::string(keep) + "/" + name, bytes, 0644);
    }
    last_png_ = png;
    return platform::gfx::Bitmap::from_file(std::string_view(png));
  }

  // Where a model point lands with tilt and heading 0 (the camera looks down
  // on the model, north up).
  pixel screen_of(float x, float y, float z) const {
    const terrain_point& c = view_.model().centring();
    const double ex = double(x) + c.x, ey = double(y) + c.y, ez = double(z) + c.z + kDistance;
    const double f = 1.0 / std::tan(22.5 * kPi / 180.0);
    const double nx = f / (double(kW) / kH) * ex / -ez, ny = f * ey / -ez;
    return {int((nx + 1) / 2 * kW), int((1 - ny) / 2 * kH)};
  }

  static uint8_t height_green(float z) {
    return uint8_t(((z - 100.0f) / 10.0f * 0.8f + 0.2f) * 255.0f);
  }

  Win3D view_;
  std::string last_png_;
};

void expect_near(Color actual, Color expected, int slack, const std::string& where) {
  EXPECT_LE(std::abs(actual.r() - expected.r()), slack) << where << " red " << int(actual.r());
  EXPECT_LE(std::abs(actual.g() - expected.g()), slack) << where << " green " << int(actual.g());
  EXPECT_LE(std::abs(actual.b() - expected.b()), slack) << where << " blue " << int(actual.b());
}

TEST_F(RenderTest, HeightColoursFromAbove) {
  load(false);
  platform::ui::sim_key_down(view_, 'I');  // no information lines over the terrain
  ASSERT_FALSE(view_.info_shown());
  auto shot = frame("height.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), kW);
  // The centre and points 100 m inside each corner, away from the overlays.
  struct Case {
    const char* where;
    float x, y;
  };
  const Case cases[] = {{"centre", kE + 500, kN + 500},
                        {"south-west", kE + 100, kN + 100},
                        {"south-east", kE + 900, kN + 100},
                        {"north-east", kE + 900, kN + 900},
                        {"north-west", kE + 100, kN + 900}};
  for (const Case& c : cases) {
    const float z = plane_z(c.x, c.y);
    const pixel p = screen_of(c.x, c.y, z);
    expect_near(shot->get_pixel(p.x, p.y), Color(0, height_green(z), 0), 4, c.where);
  }
  // Beyond the model: black.
  expect_near(shot->get_pixel(kW / 2, 36), Color(0, 0, 0), 0, "background");
}

TEST_F(RenderTest, ParcelPrismIsTranslucentRed) {
  load(true);
  platform::ui::sim_key_down(view_, 'I');
  auto shot = frame("prism.png");
  ASSERT_TRUE(shot);
  // The prism's top blends GL_ONE with GL_DST_COLOR: red 155 over the
  // terrain, whose green is squared.
  const float z = plane_z(kE + 500, kN + 500);
  const pixel inside = screen_of(kE + 500, kN + 500, view_.model().prism_top());
  const double g = height_green(z) / 255.0;
  expect_near(shot->get_pixel(inside.x, inside.y), Color(155, uint8_t(g * g * 255), 0), 4,
              "parcel");
  const pixel outside = screen_of(kE + 150, kN + 500, plane_z(kE + 150, kN + 500));
  expect_near(shot->get_pixel(outside.x, outside.y),
              Color(0, height_green(plane_z(kE + 150, kN + 500)), 0), 4, "beside the parcel");
  // With the highlight off the terrain shows plainly.
  platform::ui::sim_key_down(view_, 'P');
  auto plain = frame("plain.png");
  expect_near(plain->get_pixel(inside.x, inside.y), Color(0, height_green(z), 0), 4,
              "no highlight");
}

TEST_F(RenderTest, PickingFindsTheModelPointUnderThePixel) {
  load(false);
  frame("pick.png");
  struct Case {
    float x, y;
  };
  for (const Case c :
       {Case{kE + 500, kN + 500}, Case{kE + 250, kN + 700}, Case{kE + 820, kN + 300}}) {
    const float z = plane_z(c.x, c.y);
    const pixel p = screen_of(c.x, c.y, z);
    const terrain_point picked = view_.PickPoint(p.x, p.y);
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_TRUE(picked.valid);
    // A pixel is about 6 m of terrain here.
    EXPECT_NEAR(picked.x, c.x, 7);
    EXPECT_NEAR(picked.y, c.y, 7);
    EXPECT_NEAR(picked.z, plane_z(picked.x, picked.y), 0.5);
  }
  EXPECT_FALSE(view_.PickPoint(kW / 2, 36).valid);  // the background

  // A double click with the one-point tool selects the point and the
  // information shows it; the mouse over the model gives the current position.
  view_.SetTool(kToolOnePoint);
  const pixel centre = screen_of(kE + 500, kN + 500, 105);
  platform::ui::sim_mouse_move(view_, {centre.x, centre.y});
  platform::ui::sim_double_click(view_, platform::ui::MouseButton::Left, {centre.x, centre.y});
  ASSERT_EQ(view_.selected().size(), 1u);
  EXPECT_NEAR(view_.selected()[0].x, kE + 500, 7);
  EXPECT_EQ(view_.triangles_under().size() % 3, 0u);
  EXPECT_GE(view_.triangles_under().size(), 3u);
  frame("picked.png");
  EXPECT_TRUE(view_.current_position().valid);
  bool found = false;
  for (const info_line& l : view_.InfoLines())
    if (l.text.rfind("Coordinate punto selezionato:  X=16005", 0) == 0 ||
        l.text.rfind("Coordinate punto selezionato:  X=16004", 0) == 0) {
      found = true;
      EXPECT_TRUE(l.tool);
    }
  EXPECT_TRUE(found);
  // A double click off the model changes nothing.
  platform::ui::sim_double_click(view_, platform::ui::MouseButton::Left, {kW / 2, 36});
  EXPECT_EQ(view_.selected().size(), 1u);
}

TEST_F(RenderTest, PicksSeeTheTerrainThroughTheParcelPrism) {
  // The texture off and the highlight on: the translucent prism stands over
  // the parcel, and every double click of the profile tool, inside the
  // parcel or beside it, still takes the terrain's own point.
  load(true);
  ASSERT_TRUE(view_.parcel_highlight());
  ASSERT_EQ(view_.texture_display(), 0);
  ASSERT_GT(view_.model().prism_top(), plane_z(kE + 500, kN + 500) + 1);
  platform::ui::sim_key_down(view_, 'I');
  view_.SetTool(kToolProfile);
  frame("prism_pick.png");
  std::vector<std::pair<float, float>> clicks;
  for (float y : {kN + 200, kN + 500, kN + 650})
    for (float x : {kE + 350, kE + 500, kE + 800}) clicks.push_back({x, y});
  for (const auto& [x, y] : clicks) {
    const pixel p = screen_of(x, y, plane_z(x, y));
    platform::ui::sim_double_click(view_, platform::ui::MouseButton::Left, {p.x, p.y});
  }
  ASSERT_EQ(view_.selected().size(), clicks.size());
  for (size_t i = 0; i < clicks.size(); ++i) {
    const terrain_point& s = view_.selected()[i];
    SCOPED_TRACE(testing::Message() << "click " << i);
    // Within the pixel clicked, which is about 6 m of terrain here.
    EXPECT_NEAR(s.x, clicks[i].first, 7);
    EXPECT_NEAR(s.y, clicks[i].second, 7);
    EXPECT_NEAR(s.z, plane_z(s.x, s.y), 0.12);
  }
}

TEST_F(RenderTest, PicksAgreeWithTheDepthTheFrameLeftFromAnyAngle) {
  // GL's own un-projection of the depth buffer is the reference: with the
  // camera tilted and turned, the ray pick lands where the drawn terrain
  // is, to within the pixel's footprint (the depth is a pixel's centre's,
  // the un-projected position its corner, 10 m apart at most here), and
  // both miss the background.
  load(false);
  platform::ui::sim_key_down(view_, 'I');
  struct Case {
    float tilt, heading;
  };
  for (const Case c : {Case{-40, 0}, Case{-55, 35}, Case{-30, -120}, Case{0, 200}}) {
    Win3D::camera cam;
    cam.zoom = kDistance - view_.model().camera_distance();
    cam.tilt = c.tilt;
    cam.heading = c.heading;
    view_.set_camera(cam);
    frame("angle.png");
    int hits = 0, misses = 0;
    for (int y = 5; y < kH; y += 10)
      for (int x = 5; x < kW; x += 10) {
        SCOPED_TRACE(testing::Message()
                     << "tilt " << c.tilt << " heading " << c.heading << " at " << x << "," << y);
        const terrain_point picked = view_.PickPoint(x, y);
        ASSERT_TRUE(view_.MakeCurrent());
        std::array<double, 3> scene{};
        const std::array<int32_t, 4> vp = platform::gl::get_viewport();
        // GL's row of the pixel under (x, y), whose centre the ray goes through.
        const bool ok = platform::gl::unproject_pixel(x, vp[3] - y - 1, scene);
        view_.DoneCurrent();
        ASSERT_TRUE(ok);
        const model_box& b = view_.model().box();
        // The depth of the background (1) un-projects to the far plane; that
        // of the overlays (0.5, drawn with other matrices) far off the plane.
        const bool background = std::fabs(scene[2]) > 10000;
        const bool on_model = !background && scene[0] > b.min_x + 20 && scene[0] < b.max_x - 20 &&
                              scene[1] > b.min_y + 20 && scene[1] < b.max_y - 20 &&
                              std::fabs(scene[2] - plane_z(float(scene[0]), float(scene[1]))) < 10;
        if (!on_model) {
          // Off the model or near its sides, where a pixel may hold either.
          if (background) {
            EXPECT_FALSE(picked.valid);
            ++misses;
          }
          continue;
        }
        ASSERT_TRUE(picked.valid);
        ++hits;
        EXPECT_NEAR(picked.z, plane_z(picked.x, picked.y), 0.12);
        EXPECT_NEAR(picked.x, scene[0], 15);
        EXPECT_NEAR(picked.y, scene[1], 15);
      }
    EXPECT_GT(hits, 40) << c.tilt << " " << c.heading;
    EXPECT_GT(misses, 40) << c.tilt << " " << c.heading;
  }
}

TEST_F(RenderTest, SavedImagesByExtension) {
  load(false);
  frame("before.png");
  view_.MoveWindow({0, 0, kW + 3, kH + 2});  // saved sizes round down to multiples of 4
  platform::ui::pump_until_idle();
  frame("resized.png");
  for (const char* ext : {"png", "bmp"}) {
    const std::string path = dir_.file(std::string("shot.") + ext);
    view_.SaveImage(velmo::to_wide(path));
    auto saved = platform::gfx::Bitmap::from_file(std::string_view(path));
    ASSERT_TRUE(saved) << ext;
    EXPECT_EQ(saved->width(), kW) << ext;
    EXPECT_EQ(saved->height(), kH) << ext;
    std::string bytes;
    ASSERT_TRUE(platform::read_file(path, bytes));
    EXPECT_EQ(bytes.substr(0, 2), std::string(ext) == "png" ? "\x89P" : "BM") << ext;
    // The top of the file is the top of the view: the toolbar's grey.
    const Color top = saved->get_pixel(100, 2);
    EXPECT_GT(top.r(), 100) << ext;
  }
  EXPECT_TRUE(boxes_.empty());
  const std::string jpg = dir_.file("shot.jpg");
  view_.SaveImage(velmo::to_wide(jpg));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Errore in fase di salvataggio dell'immagine");
  EXPECT_FALSE(platform::path_exists(jpg));

  // Key S asks where (default "screenshot" in the folder, png); the chosen
  // folder becomes the screenshot folder, where an empty path saves a bmp
  // named by the date and time.
  platform::ui::ModalHooks h;
  std::u16string asked_initial, asked_filter;
  h.chooser = [&](const platform::ui::ChooserCall& c) -> std::optional<std::u16string> {
    asked_initial = c.initial;
    asked_filter = c.filter;
    return velmo::to_wide(dir_.file("chosen.png"));
  };
  h.message_box = [](const platform::ui::MessageBoxCall&) { return 1; };
  platform::ui::set_modal_hooks(h);
  platform::ui::sim_key_down(view_, 'S');
  EXPECT_TRUE(platform::path_exists(dir_.file("chosen.png")));
  EXPECT_EQ(asked_filter, u"png (*.png)|*.png|bitmap (*.bmp)|*.bmp||");
  EXPECT_TRUE(asked_initial.ends_with(u"/screenshot"));
  EXPECT_EQ(view_.screenshot_folder(), dir_.file(""));

  platform::local_fields at;
  at.year = 2026, at.month = 3, at.day = 4, at.hour = 5, at.minute = 6, at.second = 7;
  int64_t seconds = 0;
  ASSERT_TRUE(platform::from_local(at, seconds));
  platform::manual_clock clock(seconds);
  platform::scoped_clock use(clock);
  view_.SaveImage(u"");
  auto named =
      platform::gfx::Bitmap::from_file(std::string_view(dir_.file("Terrain3d_20260304050607.bmp")));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->width(), kW);
}

TEST_F(RenderTest, GoldenViewWithOverlaysAndInformation) {
  load(true);
  view_.SetTool(kToolArea);
  for (float x : {kE + 300.0f, kE + 700.0f})
    view_.SelectPoint({x, kN + 200, plane_z(x, kN + 200), 1});
  view_.SelectPoint({kE + 700, kN + 800, plane_z(kE + 700, kN + 800), 1});
  Win3D::camera c = view_.view_camera();
  c.tilt = -30;
  c.heading = 20;
  view_.set_camera(c);
  platform::ui::sim_mouse_move(view_, {40, 16});  // over toolbar button 1: its tooltip
  frame("golden_view.png");
  EXPECT_TRUE(terrain3d_test::matches_golden(last_png_, "view_overlays.png"));
}

TEST_F(RenderTest, GoldenTextureWithParcelMask) {
  load(false);
  const std::u16string tex =
      write_png("texture1.png", 64, 64, Color(220, 180, 40), Color(40, 120, 220));
  ASSERT_TRUE(view_.LoadTexture(0, tex));
  ASSERT_TRUE(view_.ApplyTexture(tex, 0));
  ASSERT_TRUE(view_.LoadParcel(write("particella.pts", terrain3d_test::middle_parcel_pts())));
  platform::ui::sim_key_down(view_, 'I');
  auto shot = frame("golden_texture.png");
  // Inside the parcel only red is left (the texture's colours modulated by white).
  const pixel in_left = screen_of(kE + 400, kN + 500, plane_z(kE + 400, kN + 500));
  const pixel out_right = screen_of(kE + 850, kN + 500, plane_z(kE + 850, kN + 500));
  expect_near(shot->get_pixel(in_left.x, in_left.y), Color(220, 0, 0), 4, "parcel, left half");
  expect_near(shot->get_pixel(out_right.x, out_right.y), Color(40, 120, 220), 4, "right half");
  EXPECT_TRUE(terrain3d_test::matches_golden(last_png_, "view_texture.png"));
  // T turns the texture off: height colours and the prism again.
  platform::ui::sim_key_down(view_, 'T');
  EXPECT_EQ(view_.texture_display(), 0);
}

}  // namespace
}  // namespace terrain3d
