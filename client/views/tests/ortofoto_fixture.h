// The orthophoto loaders' tests: a map control logged in to the served demo
// (entry "gis", connection tagged "gis"), the layer "0ortofoto" as the
// program makes it, a data folder, and readers of the images produced.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/tests/demo_login.h"
#include "client/views/ortofoto_loaders.h"
#include "core/recordset.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/raster/raster.h"
#include "platform/ui/modal_hooks.h"
#include "server/server_session.h"
#include "testsupport/gisserver.h"

namespace velmo::testing {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

// An RGB picture read whole: 3 bytes a pixel, rows from the top.
struct rgb_image {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> px;
  const uint8_t* at(int32_t x, int32_t y) const { return &px[(size_t(y) * width + x) * 3]; }
};

// The file's pixels, or its part (x, y, w, h) drawn at ow x oh.
inline bool read_rgb(const std::string& path, rgb_image& out, int32_t x = 0, int32_t y = 0,
                     int32_t w = 0, int32_t h = 0, int32_t ow = 0, int32_t oh = 0) {
  platform::raster_image img;
  if (!img.open(path, {"JPEG", "GTiff"})) return false;
  if (w == 0) {
    w = ow = img.width();
    h = oh = img.height();
  }
  if (!img.set_view(x, y, w, h, ow, oh)) return false;
  out.width = ow;
  out.height = oh;
  out.px.clear();
  std::vector<uint8_t> line;
  for (int32_t l = 0; l < oh; ++l) {
    if (!img.read_line(l, line)) return false;
    out.px.insert(out.px.end(), line.begin(), line.end());
  }
  return true;
}

inline double mean_level(const rgb_image& img, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  double sum = 0;
  for (int32_t y = y0; y < y0 + h; ++y)
    for (int32_t x = x0; x < x0 + w; ++x) {
      const uint8_t* p = img.at(x, y);
      sum += p[0] + p[1] + p[2];
    }
  return sum / (3.0 * w * h);
}

// A plain JPEG of one colour.
inline void write_plain_jpeg(const std::string& path, int32_t w, int32_t h, gfx::Color c) {
  gfx::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.set_pixel(x, y, c);
  ASSERT_EQ(gfx::save_image(b, path, "image/jpeg"), gfx::Status::kOk) << path;
}

inline std::string hex_of(const std::string& bytes) {
  static const char* const digits = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char ch : bytes) {
    hex += digits[ch >> 4];
    hex += digits[ch & 15];
  }
  return hex;
}

// The served demo, one per test suite.
class served_demo : public ::testing::Test {
 protected:
  // Besides the demo's, coverage services of their own: "cov_rotto"
  // answers bytes that are no picture, "cov_storto" a JPEG of 300 x 300
  // pixels, "cov_interrotto" fails for tiles low enough.
  static void SetUpTestSuite() {
    g = new gisserver_process;
    gfx::Bitmap b(300, 300);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        b.set_pixel(x, y, gfx::Color(uint8_t(x * 7 ^ y * 13), uint8_t(x * y), uint8_t(x + y)));
    const std::string jpeg_path = g->folder() + "storto.jpg";
    ASSERT_EQ(gfx::save_image(b, jpeg_path, "image/jpeg"), gfx::Status::kOk);
    std::string jpeg;
    ASSERT_TRUE(platform::read_file(jpeg_path, jpeg));
    ASSERT_GT(jpeg.size(), 10000u) << "a value of fewer bytes is none";
    // A 513 x 513 tile, then a service that answers it for tiles whose
    // bottom edge lies at or above 4,639,700 and fails (an SQL overflow)
    // below.
    gfx::Bitmap t(513, 513);
    for (int y = 0; y < 513; ++y)
      for (int x = 0; x < 513; ++x)
        t.set_pixel(x, y,
                    gfx::Color(uint8_t(90 + (x / 16 % 2) * 60), uint8_t(120 + (y / 16 % 2) * 50),
                               uint8_t(60 + ((x + y) / 24 % 2) * 40)));
    const std::string tile_path = g->folder() + "tile.jpg";
    ASSERT_EQ(gfx::save_image(t, tile_path, "image/jpeg"), gfx::Status::kOk);
    std::string tile;
    ASSERT_TRUE(platform::read_file(tile_path, tile));
    ASSERT_GT(tile.size(), 10000u);
    ASSERT_LT(tile.size(), 60000u) << "one argument of the command";
    make_demo_database(*g, {{"service", "tolmviewv2", "cov_rotto", "12", "--sql",
                             "SELECT randomblob(12000)", "--reply", "value"},
                            {"service", "tolmviewv2", "cov_storto", "12", "--sql",
                             "SELECT X'" + hex_of(jpeg) + "'", "--reply", "value"},
                            {"service", "tolmviewv2", "cov_interrotto", "12", "--parameters",
                             "l:5,t:5,r:5,b:5,w:2,h:2,q:2", "--sql",
                             "SELECT CASE WHEN ?4 >= 4639700 THEN X'" + hex_of(tile) +
                                 "' ELSE abs(-9223372036854775807 - 1) END",
                             "--reply", "value"}});
    ASSERT_TRUE(g->start());
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  static gisserver_process* g;
};
inline gisserver_process* served_demo::g = nullptr;

class ortofoto_session : public served_demo {
 protected:
  void SetUp() override {
    server_session* s = log_in_demo(*g, map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    s->name = "gis";
    server_id = s->server_id;
    map.create_recordset("raster", "filename varchar2(150)");
    map.add_layer("0ortofoto", geometry_kind::polygon, "raster");
    map.set_column_role("0ortofoto", "filename", "raster_full_path");
    map.set_env("0ortofoto", "descr:Ortofoto;pickable:off");
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(platform::utf16_to_cp1252(c.caption) + "|" +
                      platform::utf16_to_cp1252(c.text));
      return ui::IDOK;
    };
    ui::set_modal_hooks(h);
    g->requests();
  }
  void TearDown() override { ui::clear_modal_hooks(); }

  // The view (x1, y1) top-left to (x2, y2) bottom-right drawn at w x h pixels.
  void view(double x1, double y1, double x2, double y2, int32_t w, int32_t h) {
    map.set_window_rect(0, 0, w, h);
    map.set_extent(x1, y1, x2, y2);
  }
  OrtofotoContext context(const std::string& local_root = "", std::string folder = "") {
    return OrtofotoContext(server_id, map, folder.empty() ? data.path() : folder, local_root);
  }
  // The layer's raster records: file and box (x1, y1, x2, y2).
  struct placed {
    std::string file;
    double box[4] = {0, 0, 0, 0};
  };
  std::vector<placed> records(const char* layer = "0ortofoto") {
    std::vector<placed> out;
    recordset* rs = map.find_layer(layer)->recordset();
    rs->compute_centroids();
    for (rs->first(); !rs->eof(); rs->next()) {
      placed p;
      p.file = rs->current_record()->get_text_at(rs->raster_path_column);
      if (const double* b = rs->current_bbox())
        for (int i = 0; i < 4; ++i) p.box[i] = b[i];
      out.push_back(p);
    }
    return out;
  }
  // The demo's GeoTIFF of the sheet.
  std::string demo_tiff(int sheet) const {
    const std::string db = g->db();
    return db.substr(0, db.rfind('/')) + "/demo/ortofoto_foglio_" + std::to_string(sheet) + ".tif";
  }

  map_control map;
  int32_t server_id = 0;
  platform::temp_dir data;
  std::vector<std::string> boxes;
};

}  // namespace velmo::testing
