// The 3D view's values without looking at pixels: tilt range, information
// lines and copied text, measuring tools, selection rules, keys, buttons,
// chart windows and the parcel mask of a texture.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/shell.h"
#include "terrain3d/gl_image.h"
#include "terrain3d/win3d.h"
#include "terrain3d/window2d.h"
#include "view_fixture.h"

namespace terrain3d {
namespace {

using terrain3d_test::kE;
using terrain3d_test::kN;

TEST(TiltTest, KeptInRangeBeforeDrawing) {
  struct Case {
    float tilt, expected;
  };
  const Case cases[] = {{290, -70},       {-460.2f, -81}, {200, 200},         {0, 0},
                        {269.4f, 269.4f}, {269.5f, -90},  {-449.6f, -449.6f}, {630, -90}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(normalize_tilt(c.tilt), c.expected) << c.tilt;
}

TEST(BlendFactorsTest, ThePrismsBlendOneWithDestinationColour) {
  EXPECT_EQ(gl_blend_factors[1], 1u);       // GL_ONE
  EXPECT_EQ(gl_blend_factors[8], 0x0306u);  // GL_DST_COLOR
  EXPECT_STREQ(gl_blend_factor_names[8], "GL_DST_COLOR");
  EXPECT_STREQ(gl_blend_factor_names[10], "GL_SRC_ALPHA_SATURATE");
}

TEST(ParcelMaskTest, OnlyRedIsLeftInsideTheParcel) {
  // A 10 x 10 image over a 100 m square; the parcel covers x 20..60 m and
  // y 30..80 m, so pixel columns 2..5 and rows 3..7.
  gl_image image;
  image.width = image.height = 10;
  image.pixels.assign(300, 0);
  for (size_t i = 0; i < 300; i += 3)
    image.pixels[i] = 10, image.pixels[i + 1] = 20, image.pixels[i + 2] = 30;
  const std::vector<terrain_point> parcel = {{kE + 20, kN + 30, 0, 0},
                                             {kE + 60, kN + 30, 0, 0},
                                             {kE + 60, kN + 80, 0, 0},
                                             {kE + 20, kN + 80, 0, 0}};
  const gl_image masked = mask_parcel(image, parcel, kE, kE + 100, kN, kN + 100);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const uint8_t* px = masked.pixels.data() + (i * 10 + j) * 3;
      const bool inside = j >= 2 && j < 6 && i >= 3 && i < 8;
      EXPECT_EQ(px[0], inside ? 0 : 10) << j << "," << i;
      EXPECT_EQ(px[1], inside ? 0 : 20) << j << "," << i;
      EXPECT_EQ(px[2], 30) << j << "," << i;
    }
  EXPECT_EQ(mask_parcel(image, {}, kE, kE + 100, kN, kN + 100).pixels, image.pixels);

  struct Case {
    point_2d p;
    bool inside;
  };
  const point_2d triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  const Case cases[] = {{{1, 1}, true},   {{6, 6}, false},  {{0, 5}, true},  // the left edge counts
                        {{10, 0}, false}, {{-1, 5}, false}, {{4.9f, 5}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(point_in_polygon(c.p, triangle), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(point_in_polygon({0, 0}, {}));
}

class ViewValuesTest : public terrain3d_test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    view_.SetModelAspect(320, 240);
    ASSERT_TRUE(view_.Create(nullptr, kViewId, {0, 0, 320, 240}));
    view_.ShowWindow(true);
    platform::ui::pump_until_idle();
  }
  void TearDown() override {
    view_.DestroyWindow();
    ViewFixture::TearDown();
  }
  void load() { ASSERT_TRUE(view_.LoadModel(write("terrain.tri", terrain3d_test::grid_tri()))); }
  void paint() {
    view_.Invalidate();
    view_.UpdateWindow();
  }
  std::vector<std::string> tool_lines() const {
    std::vector<std::string> out;
    for (const info_line& l : view_.InfoLines())
      if (l.tool) out.push_back(l.text);
    return out;
  }
  Win3D view_;
};

TEST_F(ViewValuesTest, InformationLinesAndTheCopiedText) {
  platform::ui::SetClipboardText("before");
  platform::ui::sim_key_down(view_, 'C');  // without a model: nothing
  EXPECT_EQ(platform::ui::GetClipboardText(), "before");
  EXPECT_TRUE(boxes_.empty());

  load();
  ASSERT_TRUE(view_.LoadParcel(write("particella.pts", terrain3d_test::middle_parcel_pts())));
  paint();
  const std::vector<info_line> lines = view_.InfoLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].text, "XYZ minime del terreno = (1600000,4800000,100)");
  EXPECT_EQ(lines[1].text, "XYZ massime del terreno = (1601000,4801000,110)");
  EXPECT_EQ(lines[2].text, "Perimetro 2D del terreno: 4000 metri");
  // The stream's default format keeps six significant digits.
  EXPECT_EQ(lines[4].text, "Superficie 2D del terreno: 1e+06 metri quadri");
  EXPECT_EQ(lines[6].text, "Perimetro 3D della particella: 1600 metri");
  EXPECT_EQ(lines[7].text, "Superficie 2D della particella: 160000 metri quadri");
  EXPECT_FLOAT_EQ(lines[8].y, 0.58f);
  EXPECT_EQ(lines[8].text, "Posizione corrente non definita");  // the mouse is over the toolbar
  EXPECT_FALSE(lines[8].copied);

  std::string expected;
  for (size_t i = 0; i < 8; ++i) expected += lines[i].text + "\n";
  EXPECT_EQ(view_.info_text(), expected);
  platform::ui::sim_key_down(view_, 'C');
  EXPECT_EQ(platform::ui::GetClipboardText(), expected);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Informazioni copiate negli appunti");

  // Hidden information: no text is built.
  platform::ui::sim_key_down(view_, 'I');
  paint();
  EXPECT_FALSE(view_.info_shown());
  EXPECT_EQ(view_.info_text(), expected);  // kept from the last paint that built it
}

TEST_F(ViewValuesTest, MeasuresOfTheAreaAndVolumeTools) {
  load();
  // A right triangle of legs 30 and 40.
  const terrain_point a{kE + 100, kN + 100, 100, 1}, b{kE + 130, kN + 100, 100, 1},
      c{kE + 100, kN + 140, 100, 1};
  view_.SetTool(kToolArea);
  view_.SelectPoint(a);
  EXPECT_TRUE(tool_lines().empty());
  view_.SelectPoint(b);
  EXPECT_EQ(tool_lines(),
            (std::vector<std::string>{"Perimetro 2D: 30 metri", "Perimetro 3D: 30 metri"}));
  view_.SelectPoint(c);
  EXPECT_EQ(tool_lines(),
            (std::vector<std::string>{"Perimetro 2D: 120 metri", "Perimetro 3D: 120 metri",
                                      "Superficie 2D: 600 metri quadri"}));
  const std::vector<info_line> lines = view_.InfoLines();
  EXPECT_FLOAT_EQ(lines[lines.size() - 3].y, 0.66f);  // below the current position at 0.72
  EXPECT_FLOAT_EQ(lines.back().y, 0.58f);

  view_.SetTool(kToolVolume);
  EXPECT_TRUE(view_.selected().empty());
  view_.SelectPoint(a);
  view_.SelectPoint({b.x, b.y, 110, 1});
  view_.SelectPoint({c.x, c.y, 105, 1});
  const std::vector<std::string> volume = tool_lines();
  ASSERT_EQ(volume.size(), 4u);
  EXPECT_EQ(volume[3], "Volume: 6000 metri cubi");

  view_.SetTool(kToolTwoPoints);
  view_.SelectPoint(a);
  view_.SelectPoint({b.x, b.y, 112.7f, 1});
  EXPECT_EQ(tool_lines(),
            (std::vector<std::string>{"Coordinate primo punto:  X=1600100 Y=4800100 Z=100",
                                      "Coordinate secondo punto:  X=1600130 Y=4800100 Z=112",
                                      "Dislivello:  12 metri", "Distanza 2D: 30 metri",
                                      "Distanza 3D: 32 metri"}));
}

TEST_F(ViewValuesTest, SelectionRulesByTool) {
  load();
  const terrain_point p1{kE + 100, kN + 100, 100.5f, 1}, p2{kE + 200, kN + 100, 101, 1},
      p3{kE + 300, kN + 100, 101.5f, 1};
  struct Case {
    int32_t tool;
    std::vector<terrain_point> expected;
  };
  const Case cases[] = {{kToolOnePoint, {p3}},
                        {kToolTwoPoints, {p1, p3}},
                        {kToolSlope, {p3}},
                        {kToolProfile, {p1, p2, p3}},
                        {kToolArea, {p1, p2, p3}},
                        {kToolVolume, {p1, p2, p3}},
                        {kToolNone, {}}};
  for (const Case& c : cases) {
    view_.SetTool(c.tool);
    for (const terrain_point& p : {p1, p2, p3}) view_.SelectPoint(p);
    EXPECT_EQ(view_.selected(), c.expected) << "tool " << c.tool;
    view_.ClearSelection();
    EXPECT_TRUE(view_.selected().empty());
    EXPECT_EQ(view_.tool(), c.tool);
  }
}

TEST_F(ViewValuesTest, ChartWindowsFollowTheTools) {
  // A slope of 45 degrees falling to the west.
  const std::string tri =
      "1600000 4800000 100 1600100 4800000 200 1600100 4800100 200\n"
      "1600000 4800000 100 1600100 4800100 200 1600000 4800100 100\n";
  ASSERT_TRUE(view_.LoadModel(write("slope.tri", tri)));
  view_.SetTool(kToolSlope);
  Window2D* slope = view_.slope_window();
  ASSERT_NE(slope, nullptr);
  EXPECT_EQ(slope->GetWindowTextW(), u"Inclinazione Terreno");
  EXPECT_EQ(slope->view().SlopeValues().altitude, "0");
  view_.SelectPoint({kE + 60, kN + 30, 160, 1});
  ASSERT_EQ(view_.triangles_under().size(), 3u);
  EXPECT_EQ(slope->view().SlopeValues().altitude, "160");
  EXPECT_EQ(slope->view().SlopeValues().degrees, "45");
  view_.ClearSelection();
  EXPECT_EQ(slope->view().SlopeValues().altitude, "0");

  // The profile tool closes the slope window and opens its own at the
  // view's top-left corner.
  view_.SetTool(kToolProfile);
  EXPECT_EQ(view_.slope_window(), nullptr);
  Window2D* profile = view_.profile_window();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->GetWindowRect().left, view_.ClientToScreen({0, 0}).x);
  EXPECT_EQ(profile->GetClientRect(), (platform::ui::Rect{0, 0, 500, 270}));
  view_.SelectPoint({kE + 10, kN + 10, 110, 1});
  EXPECT_EQ(profile->view().points().size(), 2u);  // still the two origins
  view_.SelectPoint({kE + 80, kN + 50, 180, 1});
  ASSERT_EQ(profile->view().points().size(), 2u);
  EXPECT_EQ(profile->view().points()[1].z, 180);
  view_.ClearData();
  EXPECT_EQ(view_.profile_window(), nullptr);
}

TEST_F(ViewValuesTest, KeysWheelAndButtonsMoveTheCamera) {
  using namespace platform::ui;
  sim_key_down(view_, VK_UP);  // nothing without a model
  EXPECT_EQ(view_.view_camera(), Win3D::camera{});
  load();
  paint();  // the overlay images are loaded at the first paint
  // Model 1000 x 1000 x 10: dx = dy = 10, dz = 0.2.
  struct Case {
    int vk;
    Win3D::camera expected;
  };
  const Case cases[] = {{VK_PRIOR, {0, 0, 0, -0.2f, 0, 0}}, {VK_NEXT, {0, 0, 0, 0.2f, 0, 0}},
                        {VK_UP, {0, 0, 0, 0, 10, 0}},       {VK_DOWN, {0, 0, 0, 0, -10, 0}},
                        {VK_LEFT, {0, 0, 10, 0, 0, 0}},     {VK_RIGHT, {0, 0, -10, 0, 0, 0}}};
  for (const Case& c : cases) {
    view_.set_camera({});
    sim_key_down(view_, c.vk);
    EXPECT_EQ(view_.view_camera(), c.expected) << c.vk;
  }
  view_.set_camera({});
  sim_wheel(view_, -360, {160, 120});
  EXPECT_FLOAT_EQ(view_.view_camera().wheel, -2.5f);  // one step whatever the delta
  sim_wheel(view_, 120, {160, 120});
  EXPECT_FLOAT_EQ(view_.view_camera().wheel, 0);

  sim_key_down(view_, 'L');
  EXPECT_TRUE(view_.labels_shown());
  view_.set_camera({5, 6, 7, 8, 9, 10});
  sim_key_down(view_, 'R');
  EXPECT_EQ(view_.view_camera(), Win3D::camera{});
  view_.set_camera({5, 6, 7, 8, 9, 10});
  sim_click(view_, MouseButton::Left, {16, 16});  // toolbar button 0
  EXPECT_EQ(view_.view_camera(), Win3D::camera{});
  sim_click(view_, MouseButton::Left, {48, 16});  // button 1: parcel highlight
  EXPECT_FALSE(view_.parcel_highlight());
  sim_click(view_, MouseButton::Left, {176, 16});  // button 5: information
  EXPECT_FALSE(view_.info_shown());

  // Texture button 1 applies the second recorded texture.
  const std::u16string one = write_png("one.png", 4, 4, {255, 0, 0}, {255, 0, 0});
  const std::u16string two = write_png("two.png", 4, 4, {0, 255, 0}, {0, 255, 0});
  ASSERT_TRUE(view_.LoadTexture(0, one));
  ASSERT_TRUE(view_.LoadTexture(1, two));
  sim_click(view_, MouseButton::Left, {320 - 2 * 32 + 16, 16});
  EXPECT_EQ(view_.applied_texture(), 1);
  EXPECT_EQ(view_.texture_display(), 1);
  sim_click(view_, MouseButton::Left, {80, 16});  // button 2: texture off
  EXPECT_EQ(view_.texture_display(), 0);
  sim_key_down(view_, 'T');
  EXPECT_EQ(view_.texture_display(), 1);
}

TEST_F(ViewValuesTest, DraggingTheCompassHalvesTurnsOppositeWays) {
  using namespace platform::ui;
  load();
  paint();
  // The compass is the bottom-right 100 x 100 pixels.
  auto drag_down = [&](int x) {
    view_.set_camera({});
    sim_mouse_down(view_, MouseButton::Left, {x, 160});
    EXPECT_EQ(view_.drag(), kDragCompass);
    sim_mouse_move(view_, {x, 170}, MK_LBUTTON);
    sim_mouse_up(view_, MouseButton::Left, {x, 170});
    return view_.view_camera().heading;
  };
  const float left = drag_down(240), right = drag_down(300);
  EXPECT_NE(left, 0);
  EXPECT_LT(left * right, 0);

  // Elsewhere a drag rotates the view.
  view_.set_camera({});
  sim_mouse_down(view_, MouseButton::Left, {150, 100});
  EXPECT_EQ(view_.drag(), kDragRotate);
  sim_mouse_move(view_, {170, 130}, MK_LBUTTON);
  EXPECT_FLOAT_EQ(view_.view_camera().heading, 2);
  EXPECT_FLOAT_EQ(view_.view_camera().tilt, 3);
  sim_mouse_move(view_, {2, 130}, MK_LBUTTON);  // near the border the drag ends
  EXPECT_EQ(view_.drag(), kDragNone);
}

TEST_F(ViewValuesTest, MenusRunTheirCommands) {
  using namespace platform::ui;
  load();
  paint();
  std::vector<std::vector<int32_t>> shown;
  int32_t answer = 0;
  std::u16string chosen;
  ModalHooks h;
  h.popup_menu = [&](const PopupMenuCall& c) {
    std::vector<int32_t> ids;
    for (const auto& item : c.items) ids.push_back(item.id);
    shown.push_back(ids);
    return answer;
  };
  h.chooser = [&](const ChooserCall& c) -> std::optional<std::u16string> {
    EXPECT_EQ(c.filter, u"Other points (*.pts)|*.pts||");
    return chosen;
  };
  h.message_box = [this](const MessageBoxCall& c) {
    boxes_.push_back(velmo::to_narrow(c.text));
    return 1;
  };
  set_modal_hooks(h);

  // The right button shows the File menu; toolbar button 4 the tools.
  answer = kCmdLoadParcel;
  chosen = write("outside.pts", "1700000 4900000 1700010 4900000 1700010 4900010\n");
  sim_click(view_, MouseButton::Right, {150, 120});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (std::vector<int32_t>{kCmdLoadTexture1, kCmdLoadTexture2, kCmdLoadTexture3, kCmdLoadParcel}));
  EXPECT_EQ(boxes_, (std::vector<std::string>{"La particella caricata non interseca il modello 3D"}));
  EXPECT_FALSE(view_.model().parcel_loaded());

  answer = kCmdArea;
  sim_click(view_, MouseButton::Left, {144, 16});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], (std::vector<int32_t>{kCmdOnePoint, kCmdTwoPoints, kCmdSlope, kCmdProfile, kCmdArea,
                                            kCmdVolume, kCmdClearSelection}));
  EXPECT_EQ(view_.tool(), kToolArea);
}

}  // namespace
}  // namespace terrain3d
