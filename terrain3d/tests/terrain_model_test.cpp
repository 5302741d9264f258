#include "terrain3d/terrain_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "terrain3d/terrain_measures.h"

namespace terrain3d {
namespace {

// National-grid origin of the fixtures; whole metres stay exact in floats.
constexpr float kE = 1600000.0f;
constexpr float kN = 4800000.0f;

// The square of side 10 as two triangles, z from 100 to 110.
std::string square_tri() {
  return "1600000 4800000 100  1600010 4800000 105  1600010 4800010 110\n"
         "1600000 4800000 100  1600010 4800010 110  1600000 4800010 105\n";
}

class ModelTest : public ::testing::Test {
 protected:
  std::u16string write(const std::string& name, const std::string& text) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(platform::write_file_atomic(path, text));
    return velmo::to_wide(path);
  }
  platform::temp_dir dir_;
  TerrainModel model_;
};

TEST_F(ModelTest, SquareOfTwoTrianglesIsCentredAndMeasured) {
  ASSERT_TRUE(model_.LoadModel(write("terrain.tri", square_tri())));
  EXPECT_EQ(model_.vertices().size(), 6u);
  const model_box& b = model_.box();
  EXPECT_EQ(b.min_x, kE);
  EXPECT_EQ(b.max_x, kE + 10);
  EXPECT_EQ(b.min_y, kN);
  EXPECT_EQ(b.max_y, kN + 10);
  EXPECT_EQ(b.min_z, 100);
  EXPECT_EQ(b.max_z, 110);
  EXPECT_EQ(model_.centring(), (terrain_point{-(kE + 5), -(kN + 5), -105, 0}));
  // The classic -105 * 10 / 110 would put the square inside the near plane,
  // 100 away: its top comes to 110 with a tenth to spare instead.
  EXPECT_FLOAT_EQ(model_.camera_distance(), -(110 + 5));

  // The ring: left side up from the bottom-left corner (shared corner twice),
  // the top-right corner twice, then the bottom-right corner.
  std::vector<terrain_point> ring = {{kE, kN, 100, 0},      {kE, kN, 100, 0},
                                     {kE, kN + 10, 105, 0}, {kE + 10, kN + 10, 110, 0},
                                     {kE + 10, kN + 10, 110, 0}, {kE + 10, kN, 105, 0}};
  EXPECT_EQ(model_.outline(), ring);
  EXPECT_EQ(model_.terrain_measures().perimeter_2d, 40);
  EXPECT_EQ(model_.terrain_measures().perimeter_3d, 44);  // 4 x sqrt(125), truncated
  EXPECT_EQ(model_.terrain_measures().area_2d, 100);
}

TEST_F(ModelTest, ModelThatCannotBeReadLeavesNothing) {
  ASSERT_TRUE(model_.LoadModel(write("terrain.tri", square_tri())));
  ASSERT_TRUE(model_.LoadParcel(write("p.pts", "1600002 4800002 1600008 4800002 1600005 4800008")));
  for (const std::string& text : {std::string("0 0 1 1 0 1 1 1 1 0 1 1"), std::string("0 0 1 1 abc"),
                                  std::string("")}) {
    ASSERT_TRUE(model_.LoadModel(write("terrain.tri", square_tri())));
    EXPECT_FALSE(model_.LoadModel(write("bad.tri", text))) << text;
    EXPECT_FALSE(model_.model_loaded());
    EXPECT_FALSE(model_.parcel_loaded());
    EXPECT_TRUE(model_.outline().empty());
    EXPECT_EQ(model_.terrain_measures().area_2d, 0);
  }
  ASSERT_TRUE(model_.LoadModel(write("terrain.tri", square_tri())));
  ASSERT_TRUE(model_.LoadParcel(write("p.pts", "1600002 4800002 1600008 4800002 1600005 4800008")));
  EXPECT_FALSE(model_.LoadModel(velmo::to_wide(dir_.file("missing.tri"))));
  EXPECT_FALSE(model_.model_loaded());
  EXPECT_FALSE(model_.parcel_loaded());
  EXPECT_TRUE(model_.TrianglesAt({kE + 5, kN + 5, 0, 0}).empty());
}

TEST_F(ModelTest, ParcelGetsPrismHeightsOfTheTrianglesItMeets) {
  // Two squares side by side; the eastern one climbs to 130.
  ASSERT_TRUE(model_.LoadModel(write("strip.tri", square_tri() +
      "1600010 4800000 105  1600020 4800000 125  1600020 4800010 130\n"
      "1600010 4800000 105  1600020 4800010 130  1600010 4800010 110\n")));
  struct Case {
    const char* pts;
    float bottom, top, perimeter, area;
  } cases[] = {
      // 4 x 3 inside the western square's lower triangle.
      {"1600005 4800001 1600009 4800001 1600009 4800004 1600005 4800004", 100, 110, 14, 12},
      // The same inside the eastern square's lower triangle.
      {"1600015 4800001 1600019 4800001 1600019 4800004 1600015 4800004", 105, 130, 14, 12},
      // Across both squares, as a triangle.
      {"1600005 4800001 1600015 4800001 1600010 4800005", 100, 130, 22, 20},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(model_.LoadParcel(write("particella.pts", c.pts))) << c.pts;
    for (const terrain_point& p : model_.parcel()) EXPECT_EQ(p.z, 0);
    EXPECT_EQ(model_.prism_bottom(), c.bottom) << c.pts;
    EXPECT_EQ(model_.prism_top(), c.top) << c.pts;
    EXPECT_EQ(model_.parcel_measures().perimeter_2d, c.perimeter) << c.pts;
    EXPECT_EQ(model_.parcel_measures().perimeter_3d, model_.parcel_measures().perimeter_2d);
    EXPECT_EQ(model_.parcel_measures().area_2d, c.area) << c.pts;
  }
}

TEST_F(ModelTest, ParcelOutsideOrUnreadableIsDropped) {
  ASSERT_TRUE(model_.LoadModel(write("terrain.tri", square_tri())));
  const std::u16string good = write("good.pts", "1600002 4800002 1600008 4800002 1600005 4800008");

  ASSERT_TRUE(model_.LoadParcel(good));
  EXPECT_FALSE(model_.LoadParcel(write("out.pts", "1600100 4800100 1600110 4800100 1600105 4800110")));
  EXPECT_FALSE(model_.parcel_loaded());
  EXPECT_EQ(model_.parcel_measures().area_2d, 0);

  // Touching the model along its right edge only: no area in common.
  ASSERT_TRUE(model_.LoadParcel(good));
  EXPECT_FALSE(model_.LoadParcel(write("touch.pts", "1600010 4800000 1600020 4800000 1600020 4800010 1600010 4800010")));
  EXPECT_FALSE(model_.parcel_loaded());

  ASSERT_TRUE(model_.LoadParcel(good));
  EXPECT_FALSE(model_.LoadParcel(write("empty.pts", "")));
  EXPECT_FALSE(model_.parcel_loaded());

  // A missing file keeps the parcel there was.
  ASSERT_TRUE(model_.LoadParcel(good));
  EXPECT_FALSE(model_.LoadParcel(velmo::to_wide(dir_.file("missing.pts"))));
  EXPECT_TRUE(model_.parcel_loaded());

  // Without a model no parcel intersects.
  TerrainModel none;
  EXPECT_FALSE(none.LoadParcel(good));
}

TEST_F(ModelTest, TopAtZeroIsLookedAtFromBeyondTheNearPlane) {
  ASSERT_TRUE(model_.LoadModel(write("flat.tri", "0 0 0 20 0 0 20 10 0")));
  EXPECT_FLOAT_EQ(model_.camera_distance(), -110);
  EXPECT_EQ(model_.centring().z, 0);
}

TEST(CameraDistance, EveryModelStartsInView) {
  // Looking down the view axis (tilt and heading 0), the model's box must
  // lie between the near and far planes and, where the far plane allows,
  // fit the field of view; the classic distance stays wherever it shows
  // the model.
  const double tangent = std::tan(kFieldOfView / 2 * 3.14159265358979323846 / 180);
  struct Case {
    const char* what;
    float side, min_z, max_z;
    bool classic;  // the classic distance is kept
  };
  const Case cases[] = {
      {"a 1000 m terrain from 100 to 110", 1000, 100, 110, true},
      {"a mountain", 5000, 0, 1000, true},
      {"a coastal model from -10 to 5", 1000, -10, 5, false},
      {"its middle height at 0", 1000, -5, 5, false},
      {"under the sea", 1000, -10, -0.01f, false},
      {"its top at 0", 1000, -30, 0, false},
      {"a 10 m square", 10, 100, 110, false},
      {"a tall needle", 50, 0, 5000, false},
      {"300 km, wider than the far plane shows", 300000, 100, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const model_box b{kE, kE + c.side, kN, kN + c.side * 0.6f, c.min_z, c.max_z};
    const double d = initial_camera_distance(b);
    const double half_height = (double(c.max_z) - c.min_z) / 2;
    EXPECT_GT(-d - half_height, kNearPlane);  // the top beyond the near plane
    EXPECT_LT(-d + half_height, kFarPlane);   // the bottom before the far one
    if (c.classic) {
      EXPECT_FLOAT_EQ(float(d), -((c.min_z + c.max_z) / 2) * c.side / c.max_z);
      continue;
    }
    const double needed = std::max(c.side / 2 / tangent, kNearPlane);
    if (needed + 2 * half_height < kFarPlane) {
      EXPECT_GE(-d - half_height, needed);         // the whole side in the field of view
      EXPECT_LE(-d - half_height, 1.25 * needed);  // and filling it
    }
  }
}

}  // namespace
}  // namespace terrain3d
