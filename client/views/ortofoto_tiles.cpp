#include "client/views/ortofoto_tiles.h"

#include <cmath>
#include <vector>

#include "client/raster/image_mosaic.h"
#include "client/views/ortofoto_grid.h"
#include "core/bin_store.h"
#include "core/files.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "server/server_connection.h"

namespace velmo {

namespace {

constexpr int32_t kTileKind = 17;
constexpr const char* kTileService = "get_foto_tile";
// A reply of this many bytes or fewer holds no tile.
constexpr uint32_t kNoTileBytes = 10;

void make_folder(const std::string& folder) {
  if (!is_directory(folder)) make_dir(folder);
}

// The reply's blob becomes the tile file only when it is the tile asked for.
void keep_tile(bin_store& reply, const std::string& file) {
  if (reply.size() <= kNoTileBytes) return;
  const std::string part = file + ".part";
  reply.rewind();
  if (reply.get_file(part) &&
      IsJpegOfSize(part, CTilePyramid::kTileSize, CTilePyramid::kTileSize) &&
      platform::rename_replace(part, file))
    return;
  platform::remove_file(part);
}

}  // namespace

int32_t FetchFotoTile(server_connection& connection, OrtofotoContext& context, int32_t column,
                      int32_t row, int32_t level, const std::string& tile_path, bin_store& reply) {
  map_control& map = *context.map;
  const std::shared_ptr<service_descriptor> service = connection.share_service(kTileService);
  // A connection without the service is asked nothing.
  if (!service) return 1;
  bin_store params = bin_store::init_marked();
  params.put_string(tile_path);
  params.put_int(column);
  params.put_int(row);
  params.put_int(level);
  params.finish();
  const size_t collected = map.collected_errors.size();
  service_reply* sent = map.send_request(kTileKind, service, &params);
  if (sent == nullptr) {
    // Not shown on this road, neither now nor by a later wait.
    if (map.collected_errors.size() > collected) map.collected_errors.resize(collected);
    params.reset();
    return 1;
  }
  sent->set_handling("to_bin_store", true);
  sent->result_store = &reply;
  std::vector<server_error> errors;
  map.process_replies(errors);
  params.reset();
  return int32_t(errors.size());
}

bool LoadOrtofotoTiles(server_connection* connection, CTilePyramid& pyramid,
                       OrtofotoContext& context, const std::string& tile_path,
                       const std::string& layer_name, std::string& message) {
  map_control& map = *context.map;
  double dx = 0, dy = 0;
  map.get_position("COORDS:map;POS:delta", dx, dy);
  if (std::abs(dx) > kPyramidMaxExtent || std::abs(dy) > kPyramidMaxExtent) {
    message = context.extent_message;
    return false;
  }
  if (context.data_folder.empty() || pyramid.level_count() == 0) return true;
  const std::string folder = PyramidTileFolder(context.data_folder, tile_path);
  make_folder(add_trailing_backslash(context.data_folder) + "wop/");
  make_folder(folder);

  double x1, y1, x2, y2, wx, wy;
  map.get_position("pos:top-left;coords:map", x1, y1);
  map.get_position("pos:bottom-right;coords:map", x2, y2);
  map.get_position("pos:delta;coords:win", wx, wy);
  // Without the layer there is nowhere to put the mosaic.
  map_layer* layer = layer_name.empty() ? nullptr : map.find_layer(layer_name);
  if (layer == nullptr || layer->is_selection() || layer->recordset() == nullptr) return true;

  const tile_range range = pyramid.TileRange(x1, y1, x2, y2, wx, wy);
  const double span = pyramid.tile_span(range.level);
  // row_y1 is the row under the top edge, row_y2 the one under the bottom.
  const int32_t top = range.row_y1, bottom = range.row_y2;
  std::vector<MosaicTile> tiles;
  bin_store reply(0);
  for (int32_t column = range.column_min; column <= range.column_max; ++column) {
    for (int32_t row = top; row >= bottom; --row) {
      const std::string file = folder + PyramidTileName(range.level, column, row);
      if (!file_exists(file) && connection != nullptr) {
        reply.reset();
        FetchFotoTile(*connection, context, column, row, range.level, tile_path, reply);
        keep_tile(reply, file);
        reply.reset();
      }
      if (file_exists(file)) tiles.push_back({file, column - range.column_min, top - row});
    }
  }

  map.clear_layers(layer_name);
  const int32_t columns = range.column_max - range.column_min + 1;
  const int32_t rows = top - bottom + 1;
  const std::string mosaic = folder + "mosaico.jpg";
  if (!tiles.empty() && columns > 0 && rows > 0 &&
      BuildTileMosaic(CTilePyramid::kTileSize, CTilePyramid::kTileSize, rows, columns, tiles, "",
                      mosaic) == 0) {
    const double left = CTilePyramid::kOriginX + range.column_min * span;
    const double south = CTilePyramid::kOriginY + bottom * span;
    layer->recordset()->add_raster_file(mosaic, left, south + rows * span, left + columns * span,
                                        south);
    map.invalidate();
  }
  return true;
}

}  // namespace velmo
