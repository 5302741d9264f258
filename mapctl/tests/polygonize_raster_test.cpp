#include "mapctl/polygonize_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/geometry_measures.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/command_fixture.h"
#include "mapctl/tests/host_log.h"
#include "mapctl/tests/polygon_validity.h"
#include "mapctl/tests/raster_art.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/codec.h"
#include "platform/raster/raster.h"

namespace velmo {
namespace {

using namespace testing;
namespace gfx = platform::gfx;

// A raster layer ("ortho") with no record yet.
map_layer* raster_layer(map_control& ctl) {
  ctl.create_recordset("ortho_def", "PATH string(200)");
  map_layer* layer = ctl.add_layer("ortho", geometry_kind::polygon, "ortho_def");
  ctl.set_column_role("ortho", "PATH", "raster_full_path");
  return layer;
}

// Writes the image as a PNG, or as a GeoTIFF through platform/raster.
void write_image(const gfx::Bitmap& image, const std::string& path) {
  if (path.ends_with(".png")) {
    ASSERT_EQ(gfx::save_image(image, path, "image/png"), gfx::Status::kOk);
    return;
  }
  platform::geotiff_writer out;
  ASSERT_TRUE(out.create(path, image.width(), image.height(), {}, ""));
  std::vector<uint8_t> rgb(size_t(3) * image.width());
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x) {
      const uint32_t c = image.row(y)[x];
      rgb[3 * x] = uint8_t(c >> 16);
      rgb[3 * x + 1] = uint8_t(c >> 8);
      rgb[3 * x + 2] = uint8_t(c);
    }
    ASSERT_TRUE(out.write_line(y, rgb));
  }
  ASSERT_TRUE(out.finish());
}

void add_image(map_layer& layer, const std::string& path, double x1, double y1, double x2,
               double y2) {
  ASSERT_NE(layer.recordset()->add_raster_file(path, x1, y1, x2, y2), 0);
}

TEST(RasterPixelValues, RegistryOfNamedRasters) {
  map_control ctl;
  ctl.create_raster("segm");
  work_raster* segm = ctl.find_raster("segm");
  ASSERT_NE(segm, nullptr);
  ctl.create_raster("segm");
  EXPECT_EQ(ctl.find_raster("segm"), segm);
  EXPECT_EQ(ctl.find_raster("SEGM"), nullptr);
  ctl.remove_raster("other");
  EXPECT_EQ(ctl.rasters.size(), 1u);
  ctl.remove_raster("segm");
  EXPECT_EQ(ctl.find_raster("segm"), nullptr);
}

TEST(RasterPixelValues, SizeAndExtentFromTheOptions) {
  platform::temp_dir dir;
  struct Case {
    const char* options;
    raster_fill_result result;
    int32_t w, h;
    extent area;
  };
  const Case cases[] = {
      {"ext_x1:1650000;ext_y1:4810000;ext_x2:1650100.5;ext_y2:4810050;pixel_value:2",
       raster_fill_result::filled, 51, 25, {1650000, 4810000, 1650100.5, 4810050}},
      {"EXT_X1=1650000\tExt_Y1=4810000\rext_x2=1650010\next_y2=4810005", raster_fill_result::filled,
       10, 5, {1650000, 4810000, 1650010, 4810005}},
      // x1 equal to x2: the layer's own extent, here its one image's box.
      {"ext_x1:5;ext_x2:5;pixel_value:0.5", raster_fill_result::filled, 80, 40,
       {1650000, 4810000, 1650040, 4810020}},
      {"", raster_fill_result::filled, 40, 20, {1650000, 4810000, 1650040, 4810020}},
      // 100,000 columns would overflow the fills' 16-bit coordinates.
      {"ext_x1:1650000;ext_y1:4810000;ext_x2:1650100;ext_y2:4810050;pixel_value:0.001",
       raster_fill_result::size_refused, 0, 0, {1650000, 4810000, 1650100, 4810050}},
      {"pixel_value:0", raster_fill_result::size_refused, 0, 0, {1650000, 4810000, 1650040, 4810020}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    map_control ctl;
    map_layer* ortho = raster_layer(ctl);
    gfx::Bitmap image(4, 2, gfx::PixelFormat::kRgb32);
    write_image(image, dir.file("tile.png"));
    add_image(*ortho, dir.file("tile.png"), 1650000, 4810000, 1650040, 4810020);
    ctl.create_raster("segm");
    work_raster& segm = *ctl.find_raster("segm");
    segm.initialise(3, 3, {});  // an older fill
    EXPECT_EQ(ctl.raster_pixel_values("segm", "ortho", c.options), c.result);
    EXPECT_EQ(segm.width(), c.w);
    EXPECT_EQ(segm.height(), c.h);
    EXPECT_EQ(segm.has_bitmap(), c.w != 0);
    EXPECT_EQ(segm.area, c.area);
  }
}

TEST(RasterPixelValues, UnknownNamesAndLayersThatAreNotRasters) {
  map_control ctl;
  raster_layer(ctl);
  polygon_layer(ctl, "parcels", {rect(0, 0, 10, 10)});
  ctl.create_raster("segm");
  const char* options = "ext_x1:1650000;ext_y1:4810000;ext_x2:1650010;ext_y2:4810010";
  EXPECT_EQ(ctl.raster_pixel_values("none", "ortho", options), raster_fill_result::no_raster);
  EXPECT_EQ(ctl.raster_pixel_values("segm", "nothing", options),
            raster_fill_result::no_raster_layer);
  EXPECT_EQ(ctl.raster_pixel_values("segm", "parcels", options),
            raster_fill_result::no_raster_layer);
  EXPECT_EQ(ctl.raster_pixel_values("segm", "ortho_picked", options),
            raster_fill_result::no_raster_layer);
  EXPECT_FALSE(ctl.find_raster("segm")->has_bitmap());
  EXPECT_EQ(ctl.raster_pixel_values("segm", "ortho", options), raster_fill_result::filled);
  EXPECT_EQ(ctl.find_raster("segm")->width(), 10);
}

TEST(RasterPixelValues, ImagesLandMirroredThroughTheMapping) {
  // An image red above and blue below, drawn as two tiles: the second, 10 m
  // east of the first, half outside the extent; a tile that cannot be read
  // is skipped.
  for (const char* name : {"tile.png", "tile.tif"}) {
    SCOPED_TRACE(name);
    platform::temp_dir dir;
    gfx::Bitmap image(10, 4, gfx::PixelFormat::kRgb32);
    for (int32_t x = 0; x < 10; ++x)
      for (int32_t y = 0; y < 4; ++y) image.row(y)[x] = y < 2 ? 0xFFFF0000u : 0xFF0000FFu;
    write_image(image, dir.file(name));
    map_control ctl;
    map_layer* ortho = raster_layer(ctl);
    add_image(*ortho, dir.file(name), 1650000, 4810000, 1650010, 4810004);
    add_image(*ortho, dir.file(name), 1650010, 4810000, 1650020, 4810004);
    add_image(*ortho, dir.file(name), 1650000, 4810000, 1650020, 4810004);
    std::filesystem::remove(dir.file(name));  // the third record's image is gone too
    write_image(image, dir.file(std::string("b") + name));
    ortho->recordset()->record_at(0)->set_text_at(0, dir.file(std::string("b") + name));
    ortho->recordset()->record_at(1)->set_text_at(0, dir.file(std::string("b") + name));
    ctl.create_raster("segm");
    ASSERT_EQ(ctl.raster_pixel_values(
                  "segm", "ortho", "ext_x1:1650000;ext_y1:4810000;ext_x2:1650015;ext_y2:4810004"),
              raster_fill_result::filled);
    work_raster& segm = *ctl.find_raster("segm");
    ASSERT_TRUE(segm.lock());
    EXPECT_EQ(segm.width(), 15);
    for (int32_t x = 0; x < 15; ++x) {
      EXPECT_EQ(segm.pixels().at(x, 0), 0xFF0000FFu) << x;  // south row: the image's bottom
      EXPECT_EQ(segm.pixels().at(x, 3), 0xFFFF0000u) << x;
    }
    // Each record was current while its image was drawn; the loop ends on
    // the last.
    EXPECT_EQ(ortho->current_id(), 3);
  }
}

// One polygon as its rings' corners in pixels of a raster at one metre a
// pixel from (kRasterEast, kRasterNorth).
struct expected_polygon {
  std::vector<std::vector<std::pair<double, double>>> outer, holes;
};

// The rings as text, in pixels from the raster's corner: "outer ... | hole ...".
std::string describe(const polygon& p) {
  std::string text;
  for (size_t k = 0; k < p.contour.size(); ++k) {
    text += p.hole[k] ? " | hole" : " | outer";
    for (const geo_point& v : p.contour[k].points)
      text += " " + std::to_string(int(v.x - kRasterEast)) + "," +
              std::to_string(int(v.y - kRasterNorth));
  }
  return text;
}

std::string describe(const expected_polygon& e) {
  polygon p;
  for (const auto* rings : {&e.outer, &e.holes})
    for (const auto& r : *rings) {
      vertex_list v;
      for (auto [x, y] : r) v.points.push_back(corner_at(x, y));
      p.add_contour(v, rings == &e.holes);
    }
  return describe(p);
}

TEST(PolygonizeRaster, EveryPatchOfOneColourBecomesAPolygon) {
  struct Case {
    const char* what;
    std::vector<std::string> art;
    std::vector<expected_polygon> polygons;  // in id order
  };
  const Case cases[] = {
      {"ground and a square",
       {"xxxxxxxxxx", "xxxxxxxxxx", "xxxggggxxx", "xxxggggxxx", "xxxggggxxx", "xxxxxxxxxx",
        "xxxxxxxxxx"},
       {{{{{1, 1}, {9, 1}, {9, 6}, {1, 6}}}, {{{3, 2}, {7, 2}, {7, 5}, {3, 5}}}},
        {{{{3, 2}, {7, 2}, {7, 5}, {3, 5}}}, {}}}},
      {"a patch at the edge is closed along the frame",
       {"xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "gggxxxxx", "gggxxxxx", "gggxxxxx"},
       {{{{{1, 1}, {3, 1}, {3, 3}, {1, 3}}}, {}},
        {{{{3, 1}, {7, 1}, {7, 5}, {1, 5}, {1, 3}, {3, 3}}}, {}}}},
      {"squares touching at a corner are two, both holes of the ground",
       {"xxxxxxxx", "xxxxxxxx", "xxxxbbxx", "xxxxbbxx", "xxggxxxx", "xxggxxxx", "xxxxxxxx",
        "xxxxxxxx"},
       {{{{{1, 1}, {7, 1}, {7, 7}, {1, 7}}},
         {{{2, 2}, {4, 2}, {4, 4}, {2, 4}}, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}}},
        {{{{2, 2}, {4, 2}, {4, 4}, {2, 4}}}, {}},
        {{{{4, 4}, {6, 4}, {6, 6}, {4, 6}}}, {}}}},
      {"a ring with an island in its middle",
       {"xxxxxxxxxxx", "xxxxxxxxxxx", "xxgggggggxx", "xxgxxxxxgxx", "xxgxbbbxgxx", "xxgxbbbxgxx",
        "xxgxxxxxgxx", "xxgggggggxx", "xxxxxxxxxxx", "xxxxxxxxxxx"},
       {{{{{1, 1}, {10, 1}, {10, 9}, {1, 9}}}, {{{2, 2}, {9, 2}, {9, 8}, {2, 8}}}},
        {{{{2, 2}, {9, 2}, {9, 8}, {2, 8}}}, {{{3, 3}, {8, 3}, {8, 7}, {3, 7}}}},
        {{{{3, 3}, {8, 3}, {8, 7}, {3, 7}}}, {{{4, 4}, {7, 4}, {7, 6}, {4, 6}}}},
        {{{{4, 4}, {7, 4}, {7, 6}, {4, 6}}}, {}}}},
      // Only the last inner column: never a seed, so it stays a notch.
      {"a patch in the last inner column has no polygon of its own",
       {"xxxxxx", "xxxxxx", "xxxxgx", "xxxxxx", "xxxxxx"},
       {{{{{1, 1}, {5, 1}, {5, 2}, {4, 2}, {4, 3}, {5, 3}, {5, 4}, {1, 4}}}, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_control ctl;
    map_layer* out = polygon_layer(ctl, "patches", {rect(0, 0, 1, 1)});
    ctl.create_raster("segm");
    work_raster& segm = *ctl.find_raster("segm");
    paint_art(segm, c.art);
    segm.unlock();
    host_log log;
    log.install(ctl, ctl.raster_jobs);
    ctl.polygonize_raster("segm", "patches", "type:polygonize");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"repaint@1", "invalidate@0"}));
    EXPECT_TRUE(ctl.is_map_dirty());
    EXPECT_EQ(walk_ids(*out).size(), c.polygons.size() + 1);
    for (size_t i = 0; i < c.polygons.size(); ++i)
      EXPECT_EQ(describe(polygon_at(*out, int32_t(i) + 2)), describe(c.polygons[i])) << "polygon " << i;
    // The patches are black now inside the yellow frame: a second run
    // finds nothing.
    segm.lock();
    const std::vector<std::string> after = read_art(segm);
    segm.unlock();
    EXPECT_EQ(after.front(), std::string(c.art[0].size(), 'y'));
    ctl.polygonize_raster("segm", "patches", "");
    EXPECT_EQ(walk_ids(*out).size(), c.polygons.size() + 1);
  }
}

TEST(PolygonizeRaster, PolygonAreasCoverTheInnerRaster) {
  // A speckled raster at national-grid coordinates: the polygons tile the
  // raster inside its frame exactly, holes taken off.
  std::vector<std::string> art(24, std::string(30, 'x'));
  uint32_t seed = 7;
  for (std::string& row : art)
    for (char& c : row) {
      seed = seed * 1103515245u + 12345u;
      c = "xgb."[(seed >> 16) % 4];
    }
  map_control ctl;
  map_layer* out = polygon_layer(ctl, "patches", {});
  ctl.create_raster("segm");
  work_raster& segm = *ctl.find_raster("segm");
  paint_art(segm, art);
  segm.unlock();
  ctl.polygonize_raster("segm", "patches", "type=Polygonize");
  // Exactly the pixels that were polygonised (they are black now).
  segm.lock();
  int32_t filled = 0;
  for (int32_t y = 1; y < 23; ++y)
    for (int32_t x = 1; x < 29; ++x) filled += segm.pixels().at(x, y) == kRasterFilled;
  segm.unlock();
  double total = 0;
  for (int32_t id : walk_ids(*out)) {
    const polygon& p = polygon_at(*out, id);
    EXPECT_TRUE(valid_polygon(p)) << id;
    total += polygon_area(p);
  }
  EXPECT_DOUBLE_EQ(total, filled);
  EXPECT_GT(filled, 27 * 21);
  EXPECT_GT(out->count(), 100);
}

TEST(PolygonizeRaster, NeedsALayerOfTheRightKind) {
  map_control ctl;
  map_layer* shapes = polygon_layer(ctl, "patches", {});
  map_layer* trees = fill_layer(ctl, "trees", geometry_kind::point, {});
  ctl.create_raster("segm");
  paint_art(*ctl.find_raster("segm"), {"xxxxx", "x#..x", "x.#.x", "xxxxx"});
  ctl.find_raster("segm")->unlock();
  ctl.create_raster("empty");
  host_log log;
  log.install(ctl, ctl.raster_jobs);
  ctl.polygonize_raster("segm", "patches", "type:olicount");
  ctl.polygonize_raster("segm", "trees", "type:polygonize");
  ctl.polygonize_raster("segm", "trees", "");
  ctl.polygonize_raster("segm", "patches_picked", "");
  ctl.polygonize_raster("segm", "nothing", "");
  ctl.polygonize_raster("empty", "patches", "");
  ctl.polygonize_raster("none", "patches", "");
  EXPECT_EQ(shapes->count(), 0);
  EXPECT_EQ(trees->count(), 0);
  EXPECT_TRUE(log.calls.empty());
  // A type of no meaning leaves the one before it.
  ctl.polygonize_raster("segm", "trees", "type:olicount;type:other");
  EXPECT_EQ(log.calls.size(), 2u);
}

TEST(PolygonizeRaster, Options) {
  const polygonize_options o = parse_polygonize_options(
      "type:olicount;th_min:10;th_max:70;size_min:2.5;size_max:9;ratio_min:0.4;ratio_max:0.9;"
      "surf_ratio_min:0.3;surf_ratio_max:0.7;search:8;colour:red");
  EXPECT_EQ(o.type, polygonize_type::olicount);
  EXPECT_EQ(o.crowns.th_min, 10);
  EXPECT_EQ(o.crowns.th_max, 70);
  EXPECT_FLOAT_EQ(o.crowns.size_min, 2.5f);
  EXPECT_FLOAT_EQ(o.crowns.size_max, 9);
  EXPECT_FLOAT_EQ(o.crowns.ratio_min, 0.4f);
  EXPECT_FLOAT_EQ(o.crowns.ratio_max, 0.9f);
  EXPECT_FLOAT_EQ(o.crowns.surf_ratio_min, 0.3f);
  EXPECT_FLOAT_EQ(o.crowns.surf_ratio_max, 0.7f);
  EXPECT_EQ(o.crowns.connectivity, 8);
  EXPECT_EQ(parse_polygonize_options("SEARCH=4\tTYPE=OLICOUNT").crowns.connectivity, 4);
  EXPECT_EQ(parse_polygonize_options("search:5").crowns.connectivity, 8);
  EXPECT_EQ(parse_polygonize_options("").type, polygonize_type::polygonize);
}

// The main program's count of the trees of an orthophoto.
constexpr const char* kOlicount =
    "type:olicount;th_min:0;th_max:80;size_min:3;size_max:8;ratio_min:0.5;ratio_max:1;"
    "surf_ratio_min:0.4;surf_ratio_max:0.8;search:4";

TEST(PolygonizeRaster, OlicountFindsTheTreesOfAnOrthophoto) {
  // 20 crowns of 5 pixels in a grid of 5 x 4, 11 m apart, on a light
  // ground; one metre a pixel.
  for (const char* name : {"ortho.png", "ortho.tif"}) {
    SCOPED_TRACE(name);
    platform::temp_dir dir;
    gfx::Bitmap image(60, 50, gfx::PixelFormat::kRgb32);
    std::vector<geo_point> centres;
    for (int32_t y = 0; y < 50; ++y)
      for (int32_t x = 0; x < 60; ++x) image.row(y)[x] = 0xFFB4BE96u;
    for (int32_t j = 0; j < 4; ++j)
      for (int32_t i = 0; i < 5; ++i) {
        const int32_t cx = 7 + 11 * i, cy = 7 + 11 * j;
        for (int32_t dy = -2; dy <= 2; ++dy)
          for (int32_t dx = -2; dx <= 2; ++dx)
            if (dx * dx + dy * dy <= 6) image.row(cy + dy)[cx + dx] = 0xFF283C1Eu;
        // The image's top row is the north edge.
        centres.push_back({1650000 + cx + 0.5, 4810050 - cy - 0.5});
      }
    write_image(image, dir.file(name));
    map_control ctl;
    map_layer* ortho = raster_layer(ctl);
    add_image(*ortho, dir.file(name), 1650000, 4810000, 1650060, 4810050);
    map_layer* trees = fill_layer(ctl, "trees", geometry_kind::point, {at(-5, -5)});
    ctl.create_raster("segm");
    ASSERT_EQ(ctl.raster_pixel_values("segm", "ortho", "pixel_value:1"),
              raster_fill_result::filled);
    host_log log;
    log.install(ctl, ctl.raster_jobs);
    ctl.polygonize_raster("segm", "trees", kOlicount);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"repaint@1", "invalidate@0"}));
    ctl.remove_raster("segm");
    ASSERT_EQ(trees->count(), 21);
    // Each tree once, within a pixel of its crown's centre, under the next
    // ids.
    std::vector<int32_t> found(centres.size(), 0);
    for (int32_t id = 2; id <= 21; ++id) {
      ASSERT_TRUE(trees->seek(id));
      const geo_point p = std::get<geo_point>(*trees->current_geometry());
      for (size_t k = 0; k < centres.size(); ++k)
        if (std::abs(p.x - centres[k].x) <= 1 && std::abs(p.y - centres[k].y) <= 1) ++found[k];
    }
    EXPECT_EQ(found, std::vector<int32_t>(centres.size(), 1));
  }
}

}  // namespace
}  // namespace velmo
