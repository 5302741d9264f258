// The document's orthophoto loading: which loader each kind of slot goes
// to and with what, recorded by a loader that only notes its calls; the
// tile paths come from the demo server's flight table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/tests/login_content_fixture.h"
#include "core/files.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/message_box.h"

namespace velmo {
namespace {

using names = std::vector<std::string>;

struct loader_call {
  std::string road;  // "image" or "tiles"
  int32_t raster_id = 0;
  std::string layer, folder, ecw_flag;
  const CRasterMosaic* mosaic = nullptr;
  int32_t slot = -1;
  std::string tile_path;
  server_connection* connection = nullptr;
  int32_t levels = 0;
  bool exact = true;
  std::string store_path;
  int32_t server_id = 0;
  std::string cache_root, local_root;
};

class recording_loader : public ortofoto_loaders {
 public:
  recording_loader(std::vector<loader_call>& calls, std::string refusal)
      : calls_(calls), refusal_(std::move(refusal)) {}
  void LoadOrtofotoImageService(OrtofotoContext& context, int32_t raster_id,
                                const std::string& layer, const std::string& folder,
                                const std::string& ecw_flag, CRasterMosaic& mosaic,
                                int32_t slot) override {
    loader_call c = from(context);
    c.road = "image";
    c.raster_id = raster_id;
    c.layer = layer;
    c.folder = folder;
    c.ecw_flag = ecw_flag;
    c.mosaic = &mosaic;
    c.slot = slot;
    calls_.push_back(c);
  }
  bool LoadOrtofotoTiles(server_connection* connection, CTilePyramid& pyramid,
                         OrtofotoContext& context, const std::string& tile_path,
                         const std::string& layer, std::string& message) override {
    loader_call c = from(context);
    c.road = "tiles";
    c.layer = layer;
    c.tile_path = tile_path;
    c.connection = connection;
    c.levels = pyramid.level_count();
    c.exact = pyramid.exact;
    c.store_path = pyramid.store_path.string();
    calls_.push_back(c);
    message = refusal_;
    return refusal_.empty();
  }

 private:
  static loader_call from(const OrtofotoContext& context) {
    loader_call c;
    c.server_id = context.server_id;
    c.cache_root = context.cache_root;
    c.local_root = context.local_root;
    return c;
  }
  std::vector<loader_call>& calls_;
  std::string refusal_;
};

// The demo's flight table with a tiled flight (3) and one without tiles (4).
const char* const kTileTable = "SELECT 3, '\\\\raster\\volo2021' UNION ALL SELECT 4, '' ORDER BY 1";

class OrtofotoLoading : public testing::login_content_test {
 protected:
  void record(std::string refusal = "") {
    doc.ortofoto_loader = std::make_unique<recording_loader>(calls, std::move(refusal));
  }
  // Logged in, with the flight table of the login loaded.
  void start_with_tiles() {
    on_app("service",
           {"get_tolmfotf", "1", "--columns", "id_path:2,tile_path:3:255", "--sql", kTileTable});
    start();
    doc.LoadDecodeTables();
    doc.raster_connection = session->find_connection("gis");
    ASSERT_NE(doc.raster_connection, nullptr);
  }
  void slot(int n, int32_t id, std::string folder, std::string ecw, std::string description) {
    ortofoto_slot& s = doc.ortofoto_slots[size_t(n)];
    s.raster_id = id;
    s.folder = std::move(folder);
    s.ecw_flag = std::move(ecw);
    s.description = std::move(description);
  }
  static names file_names(const CRasterMosaic& m) {
    names out;
    for (const auto& f : m.files) out.push_back(file_name_of(f->path));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<loader_call> calls;
  platform::temp_dir ecw;
};

TEST_F(OrtofotoLoading, EachKindOfSlotGoesToItsLoader) {
  start_with_tiles();
  record();
  for (const char* f : {"a.ecw", "b.tif", "c.txt", "sub/d.ecw"}) {
    make_path(folder_of(ecw.file(f)));
    ASSERT_TRUE(platform::write_file_atomic(ecw.file(f), "x", 0644));
  }
  doc.ortofoto_local_folder = "/dati/orto";
  struct Case {
    const char* what;
    int slot;
    int32_t id;
    std::string folder, ecw_flag;
    const char* road;
    names files;             // listed into the slot's mosaic
    int32_t current_raster;  // the application's current raster id after, 77 before
  } cases[] = {
      {"ECW folder", 1, 5, ecw.path(), "Y", "image", {"a.ecw", "b.tif"}, 77},
      {"coverage", 2, 0, "cov_ortofoto_2023", "", "image", {}, 77},
      {"tile path", 3, 3, "", "", "tiles", {}, 3},
      {"latest raster", 0, 0, "", "", "image", {}, 0},
      {"id without tiles", 0, 4, "", "", "image", {}, 4},
      {"id the table lacks", 2, 9, "", "", "image", {}, 9},
  };
  for (const Case& c : cases) {
    slot(c.slot, c.id, c.folder, c.ecw_flag, "");
    ClearRasterFiles(doc.ortofoto_slots[size_t(c.slot)].mosaic);
    app.ortho_id = 77;
    calls.clear();
    doc.LoadOrtofoto(c.slot, false);
    ASSERT_EQ(calls.size(), 1u) << c.what;
    const loader_call& call = calls[0];
    EXPECT_EQ(call.road, c.road) << c.what;
    EXPECT_EQ(call.layer, "0ortofoto") << c.what;
    EXPECT_EQ(call.server_id, doc.main_session) << c.what;
    EXPECT_EQ(call.cache_root, app.work_folder + "local_orto/") << c.what;
    EXPECT_TRUE(is_directory(call.cache_root)) << c.what;
    EXPECT_EQ(call.local_root, "/dati/orto/") << c.what;
    EXPECT_EQ(file_names(doc.ortofoto_slots[size_t(c.slot)].mosaic), c.files) << c.what;
    EXPECT_EQ(app.ortho_id, c.current_raster) << c.what;
    EXPECT_EQ(doc.current_ortofoto_slot, c.slot) << c.what;
    if (call.road == "image") {
      EXPECT_EQ(call.raster_id, c.id) << c.what;
      EXPECT_EQ(call.folder, c.folder) << c.what;
      EXPECT_EQ(call.ecw_flag, c.ecw_flag) << c.what;
      EXPECT_EQ(call.mosaic, &doc.ortofoto_slots[size_t(c.slot)].mosaic) << c.what;
      EXPECT_EQ(call.slot, c.slot) << c.what;
    } else {
      EXPECT_EQ(call.tile_path, "\\\\raster\\volo2021");
      EXPECT_EQ(call.connection, doc.raster_connection) << "tiles come over the raster connection";
      EXPECT_EQ(call.levels, 7);
      EXPECT_FALSE(call.exact);
      EXPECT_EQ(call.store_path, "\\\\raster\\volo2021") << "the pyramid gets the tile path";
    }
  }
  EXPECT_TRUE(doc.ecw_library_located);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(doc.GetOrtofotoTilePath(3), "\\\\raster\\volo2021");
  EXPECT_EQ(doc.GetOrtofotoTilePath(4), "");
  EXPECT_EQ(doc.GetOrtofotoTilePath(9), "");
}

TEST_F(OrtofotoLoading, RefusedTilesAreTold) {
  start_with_tiles();
  record("L'ortofoto non \xE8 caricabile poich\xE9 supera l'estensione massima richiesta");
  slot(1, 3, "", "", "Volo 2021");
  doc.LoadOrtofoto(1, false);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].road, "tiles") << "and no image load after it";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Attenzione");
  EXPECT_EQ(boxes[0].text,
            "L'ortofoto non \xE8 caricabile poich\xE9 supera l'estensione massima richiesta");
  EXPECT_EQ(boxes[0].icon, uint32_t(platform::ui::MB_ICONEXCLAMATION));
}

TEST_F(OrtofotoLoading, FolderFilesAreListedOnTheFirstLoadOnly) {
  record();
  ASSERT_TRUE(platform::write_file_atomic(ecw.file("a.ecw"), "x", 0644));
  slot(1, 0, ecw.path(), "Y", "ECW");
  doc.LoadOrtofoto(1, false);
  ASSERT_TRUE(platform::write_file_atomic(ecw.file("b.ecw"), "x", 0644));
  doc.LoadOrtofoto(1, false);
  EXPECT_EQ(file_names(doc.ortofoto_slots[1].mosaic), names{"a.ecw"}) << "not seen until cleared";
  ClearRasterFiles(doc.ortofoto_slots[1].mosaic);
  doc.LoadOrtofoto(1, false);
  EXPECT_EQ(file_names(doc.ortofoto_slots[1].mosaic), (names{"a.ecw", "b.ecw"}));
  // A folder text that names no folder lists nothing.
  slot(2, 0, ecw.file("none"), "Y", "");
  doc.LoadOrtofoto(2, false);
  EXPECT_TRUE(doc.ortofoto_slots[2].mosaic.files.empty());
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(OrtofotoLoading, ReferenceIdCaptionAndTheQKey) {
  SetupLayers(doc.map);
  record();
  slot(0, 11, "", "", "Volo 2021");
  slot(2, 22, "", "", "Volo 2018");
  EXPECT_EQ(doc.reference_orthophoto_id, -1) << "editing is refused until slot 1 is loaded";
  doc.LoadOrtofoto(2, false);
  EXPECT_EQ(doc.reference_orthophoto_id, -1) << "slot 3 leaves it";
  EXPECT_EQ(doc.link.message(1), u"Volo 2018");
  doc.LoadOrtofoto(0, false);
  EXPECT_EQ(doc.reference_orthophoto_id, 11);
  doc.LoadOrtofoto(2, false);
  EXPECT_EQ(doc.reference_orthophoto_id, 11);

  // A shifted layer is marked; the capture mode shows the bold message.
  doc.map.set_env("0ortofoto", "deltax:3;deltay:0");
  doc.LoadOrtofoto(2, true);
  EXPECT_EQ(doc.link.message(2), u"Volo 2018 (SHIFT)");

  // Q reloads the current slot in the ordinary mode.
  calls.clear();
  doc.OnShortcutKey(0x51);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].slot, 2);
  EXPECT_EQ(doc.link.message(1), u"Volo 2018 (SHIFT)");

  // Without loaders slot 1 still sets the reference and the caption.
  doc.ortofoto_loader.reset();
  slot(0, 12, "", "", "Volo 2023");
  doc.LoadOrtofoto(0, false);
  EXPECT_EQ(doc.reference_orthophoto_id, 12);
  EXPECT_EQ(doc.link.message(1), u"Volo 2023 (SHIFT)");
}

// Tiles drawn from a slot's files and tiles of the latest raster are the
// document's own: they go as it closes; other files stay.
TEST_F(OrtofotoLoading, TheDocumentEmptiesItsDrawnAndLatestTilesAsItCloses) {
  const std::string work = theApp().work_folder;
  const char* files[] = {"ecw/0/05a.jpg", "ecw/3/05b.jpg", "ecw/3/nota.txt", "local_orto/0/05c.jpg",
                         "local_orto/7/05d.jpg"};
  const bool kept[] = {false, false, true, false, true};
  {
    CTolmviewV2Doc closing;
    closing.ortofoto_loader = std::make_unique<recording_loader>(calls, "");
    closing.ortofoto_slots[0].raster_id = 0;
    closing.LoadOrtofoto(0, false);
    ASSERT_EQ(calls.size(), 1u);
    for (const char* f : files) {
      const std::string path = work + f;
      std::filesystem::create_directories(path.substr(0, path.rfind('/')));
      ASSERT_TRUE(platform::write_file_atomic(path, "x", 0644)) << f;
    }
  }
  for (size_t i = 0; i < std::size(files); ++i)
    EXPECT_EQ(file_exists(work + files[i]), kept[i]) << files[i];
}

}  // namespace
}  // namespace velmo
