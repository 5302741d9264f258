// What one orthophoto load hands to the loaders that fill the raster layer
// "0ortofoto": the load context (OrtofotoContext) and the two loaders, the
// image loader (from a slot's ECW files or the server's image services,
// client/views/ortofoto_image_service.h) and the tiled loader (the raster
// server's tile pyramid, client/views/ortofoto_tiles.h), behind one
// interface so that the document's choice of source does not depend on how
// they fetch. The context names the calling program (its application name,
// caption and message texts), so the field viewer loads as the main program
// does.
//
// The context lives for one load; the loaders are owned by the document
// (CTolmviewV2Doc::ortofoto_loader). UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/raster/raster_mosaic.h"
#include "client/raster/tile_pyramid.h"

namespace velmo {

class map_control;
class server_connection;

struct OrtofotoContext {
  // Fills the fields and makes the cache root folder (one level; an
  // existing one is left alone). `data_folder` is the application's data
  // folder, ending in "/" ("": no caches).
  OrtofotoContext(int32_t server_id, map_control& map, const std::string& data_folder,
                  const std::string& local_root);

  int32_t server_id;
  map_control* map;
  // The control whose session server_id names, when it is not `map` (a
  // print's own control borrows the document's for its requests).
  map_control* service_map = nullptr;
  std::string data_folder;
  std::string cache_root;  // data folder + "local_orto/"
  std::string local_root;  // orto_local + "/", "" when not set
  // The program's own: the application its requests name, the caption of
  // the server's error boxes, and the box that refuses a view too large.
  std::string application = "tolmviewv2";
  std::string caption = "Caption:Tolmview V2";
  std::string extent_message =
      "L'ortofoto non \xE8 caricabile poich\xE9 supera l'estensione massima richiesta";
  std::string error_caption = "Attenzione";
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

// The loaders of ortofoto_image_service.h and ortofoto_tiles.h.
std::unique_ptr<ortofoto_loaders> make_ortofoto_loaders();

}  // namespace velmo
