#include "client/views/ortofoto_loaders.h"

#include "client/views/ortofoto_image_service.h"
#include "client/views/ortofoto_tiles.h"
#include "core/files.h"

namespace velmo {

namespace {

class service_loaders final : public ortofoto_loaders {
 public:
  void LoadOrtofotoImageService(OrtofotoContext& context, int32_t raster_id,
                                const std::string& layer, const std::string& folder,
                                const std::string& ecw_flag, CRasterMosaic& mosaic,
                                int32_t slot) override {
    velmo::LoadOrtofotoImageService(context, raster_id, layer, folder, ecw_flag, mosaic, slot);
  }
  bool LoadOrtofotoTiles(server_connection* connection, CTilePyramid& pyramid,
                         OrtofotoContext& context, const std::string& tile_path,
                         const std::string& layer, std::string& message) override {
    return velmo::LoadOrtofotoTiles(connection, pyramid, context, tile_path, layer, message);
  }
};

}  // namespace

OrtofotoContext::OrtofotoContext(int32_t id, map_control& control, const std::string& data,
                                 const std::string& local)
    : server_id(id),
      map(&control),
      data_folder(add_trailing_backslash(data)),
      cache_root(data.empty() ? std::string() : add_trailing_backslash(data) + "local_orto/"),
      local_root(add_trailing_backslash(local)) {
  if (!cache_root.empty() && !is_directory(cache_root)) make_dir(cache_root);
}

std::unique_ptr<ortofoto_loaders> make_ortofoto_loaders() {
  return std::make_unique<service_loaders>();
}

}  // namespace velmo
