// What one orthophoto load hands to the loaders that fill the raster layer
// "0ortofoto": the load context (OrtofotoContext) and the two loaders, the
// image loader (from a slot's ECW files or the server's image services) and
// the tiled loader (the server's tile grid), behind one interface so that
// the document's choice of source does not depend on how they fetch.
//
// The context lives for one load; the loaders are owned by the document
// (CTolmviewV2Doc::ortofoto_loader). UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "client/raster/raster_mosaic.h"
#include "client/raster/tile_pyramid.h"

namespace velmo {

class map_control;
class server_connection;

struct OrtofotoContext {
  // Fills the fields and makes the cache root folder (one level; an
  // existing one is left alone). `data_folder` is the application's data
  // folder, ending in "/".
  OrtofotoContext(int32_t server_id, map_control& map, const std::string& data_folder,
                  const std::string& local_root);

  int32_t server_id;
  map_control* map;
  std::string cache_root;  // data folder + "local_orto/"
  std::string local_root;  // orto_local + "/", "" when not set
};

class ortofoto_loaders {
 public:
  virtual ~ortofoto_loaders() = default;
  // The view's orthophoto into the layer: from the slot's files when the
  // ECW flag is "Y", else from the server (the coverage service named by
  // the folder text, else by raster id, the latest raster for id 0).
  // Refusals and server errors are shown by the loader itself.
  virtual void LoadOrtofotoImageService(OrtofotoContext& context, int32_t raster_id,
                                        const std::string& layer, const std::string& folder,
                                        const std::string& ecw_flag, CRasterMosaic& mosaic,
                                        int32_t slot) = 0;
  // The view's tiles of the pyramid into the layer, fetched over the
  // connection (null: only tiles already cached); false with a text for
  // the user when the view is too large to load.
  virtual bool LoadOrtofotoTiles(server_connection* connection, CTilePyramid& pyramid,
                                 OrtofotoContext& context, const std::string& tile_path,
                                 const std::string& layer, std::string& message) = 0;
};

}  // namespace velmo
