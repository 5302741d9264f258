#include "client/views/ortofoto_image_service.h"

#include <cmath>
#include <vector>

#include "client/raster/image_mosaic.h"
#include "client/raster/mosaic_jpeg.h"
#include "client/views/ortofoto_grid.h"
#include "core/bin_store.h"
#include "core/files.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/ui/message_box.h"
#include "server/service_reply.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int32_t kImageKind = 5;
constexpr int32_t kCoverageKind = 12;
constexpr const char* kLatestKey = "0";

void make_folder(const std::string& folder) {
  if (!folder.empty() && !is_directory(folder)) make_dir(folder);
}

// One tile's source rectangle: 513 pixels from the cell's left and bottom
// edges.
struct tile_rect {
  double left, top, right, bottom;
};

tile_rect image_rect(double left, double bottom, double res) {
  const double side = kOrtofotoTilePixels * res;
  return {left, bottom + side, left + side, bottom};
}

// The server's image of one tile into `path`; the number of server errors.
int32_t request_tile(OrtofotoContext& context, int32_t raster_id, const std::string& coverage,
                     const tile_rect& r, const std::string& path) {
  map_control& map = context.service_map ? *context.service_map : *context.map;
  bin_store params = bin_store::init_marked();
  auto put_rect = [&] {
    params.put_double(r.left);
    params.put_double(r.top);
    params.put_double(r.right);
    params.put_double(r.bottom);
  };
  if (coverage.empty()) {
    put_rect();
    if (raster_id != 0) params.put_int(raster_id);
  }
  put_rect();
  params.put_int(kOrtofotoTilePixels);
  params.put_int(kOrtofotoTilePixels);
  params.put_int(kOrtofotoQuality);
  params.finish();
  const int32_t kind = coverage.empty() ? kImageKind : kCoverageKind;
  const std::string service =
      !coverage.empty() ? coverage : (raster_id != 0 ? "id_raster" : "ultimo_raster");
  service_reply* reply =
      map.execute_service(kind, context.server_id, context.application, service, &params, "");
  if (reply != nullptr && reply->id != 0)
    map.set_reply_handling(reply->id, "image_service", true, "", context.caption,
                           "filename=" + path);
  // Errors of a request that was not sent are shown under the same caption.
  map.request_options = context.caption;
  int32_t errors = 0;
  map.wait_replies(errors);
  params.reset();
  return errors;
}

// A white tile is the server's picture of ground it has no file for: kept,
// it would hide the orthophoto once the server finds its files. Pictures of
// real ground take far more bytes than one plain colour, so only small
// files are looked at pixel by pixel.
constexpr double kPlainTileBytes = 32 * 1024;

bool white_tile(const std::string& path) {
  return file_size(path) <= kPlainTileBytes && IsWhiteImage(path);
}

void purge_jpegs(const std::string& folder) {
  std::vector<std::string> names;
  find_files(nullptr, names, folder, "*.jpg", false);
  for (const std::string& path : names) platform::remove_file(path);
}

}  // namespace

void LoadOrtofotoImageService(OrtofotoContext& context, int32_t raster_id,
                              const std::string& layer_name, const std::string& coverage,
                              const std::string& ecw_mark, CRasterMosaic& mosaic, int32_t slot) {
  map_control& map = *context.map;
  if (context.data_folder.empty()) return;  // nowhere to keep tiles
  double dx = 0, dy = 0;
  map.get_position("COORDS:map;POS:delta", dx, dy);
  if (std::abs(dx) > kImageServiceMaxExtent || std::abs(dy) > kImageServiceMaxExtent) {
    ui::MessageBox(nullptr, context.extent_message, context.error_caption,
                   ui::MB_ICONEXCLAMATION | ui::MB_OK);
    return;
  }
  // Without the layer the record would land in whichever layer is current.
  map_layer* layer = layer_name.empty() ? nullptr : map.find_layer(layer_name);
  if (layer == nullptr || layer->is_selection() || layer->recordset() == nullptr) return;

  double x1, y1, x2, y2, wx, wy, mx, my;
  map.get_position("pos:top-left;coords:map", x1, y1);
  map.get_position("pos:bottom-right;coords:map", x2, y2);
  map.get_position("pos:delta;coords:win", wx, wy);
  map.get_position("pos:delta;coords:map", mx, my);
  const ortofoto_level level = OrtofotoLevelFor(std::abs(my / wy));
  const double res = level.resolution;
  const double cell = kOrtofotoCellPixels * res;

  const bool ecw = ecw_mark == "Y";
  const std::string key = OrtofotoKey(coverage, raster_id);
  const ortofoto_folders folders = OrtofotoFolders(context, key, ecw, slot);
  if (ecw) make_folder(add_trailing_backslash(context.data_folder) + "ecw/");
  make_folder(folders.cache);

  map.clear_layers(layer_name);
  map.set_env(layer_name, "deltay:0;deltax:0");

  const ortofoto_walk walk = OrtofotoWalk(x1, y1, x2, y2, cell);
  std::vector<MosaicTile> tiles;
  int32_t columns = 0;
  bool stopped = false;
  for (int32_t c = 0; c < walk.columns && !stopped; ++c, ++columns) {
    const int32_t column = walk.first_column + c;
    const double left = kOrtofotoOriginX + column * cell;
    for (int32_t r = 0; r < walk.rows && !stopped; ++r) {
      const int32_t row = walk.first_row - r;
      const double bottom = kOrtofotoOriginY + row * cell;
      const std::string name = OrtofotoTileName(column, row);
      const std::string local = OrtofotoLocalTilePath(folders.local, level.name, name);
      const std::string cached = OrtofotoCacheTilePath(folders.cache, level.name, name);
      std::string use;
      if (file_exists(cached) && white_tile(cached)) platform::remove_file(cached);
      if (file_exists(local)) {
        use = local;
      } else if (file_exists(cached)) {
        use = cached;
      } else {
        const tile_rect rect = image_rect(left, bottom, res);
        if (ecw) {
          mosaic.world_window = {rect.left, rect.top, rect.right, rect.bottom};
          mosaic.output_rect = {0, 0, double(kOrtofotoTilePixels), double(kOrtofotoTilePixels)};
          BuildRasterMosaic(mosaic, nullptr, cached, kOrtofotoQuality);
        } else {
          stopped = request_tile(context, raster_id, coverage, rect, cached) > 0;
          // Bytes that are not the tile asked for are not kept.
          if (file_exists(cached) &&
              (!IsJpegOfSize(cached, kOrtofotoTilePixels, kOrtofotoTilePixels) ||
               white_tile(cached)))
            platform::remove_file(cached);
        }
        if (file_exists(cached)) use = cached;
      }
      if (!use.empty()) tiles.push_back({use, c, r, 0, kOrtofotoTilePixels - kOrtofotoCellPixels});
    }
  }
  if (tiles.empty()) return;
  const std::string mosaic_path = folders.cache + "mosaico.jpg";
  if (BuildTileMosaic(kOrtofotoCellPixels, kOrtofotoCellPixels, walk.rows, columns, tiles, "",
                      mosaic_path) != 0)
    return;
  int32_t width = 0, height = 0;
  if (!ReadImageSize(mosaic_path, width, height)) return;
  map.select_layer(layer_name);
  layer->recordset()->add_raster_file(mosaic_path, walk.x0, walk.y0, walk.x0 + width * res,
                                      walk.y0 - height * res);
  map.invalidate();
}

void PurgeEcwCache(const std::string& data_folder, int32_t slot) {
  const std::string root = add_trailing_backslash(data_folder) + "ecw/";
  make_folder(root);
  const std::string folder = root + std::to_string(slot) + "/";
  make_folder(folder);
  purge_jpegs(folder);
}

void PurgeLatestRasterCache(const std::string& data_folder) {
  purge_jpegs(add_trailing_backslash(data_folder) + "local_orto/" + OrtofotoKeyFolder(kLatestKey) +
              "/");
}

}  // namespace velmo
