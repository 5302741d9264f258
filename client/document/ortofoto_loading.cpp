// The document's orthophoto loading: which source fills "0ortofoto" for a
// year slot, and what that source needs (the slot's ECW file list, the
// tile path, the tile pyramid).
#include <string>

#include "client/raster/tile_pyramid.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/ortofoto_image_service.h"
#include "core/files.h"
#include "core/text_utils.h"
#include "platform/ui/message_box.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kOrtofotoLayer = "0ortofoto";
constexpr std::string_view kTileTable = "get_tolmfotf";
constexpr double kTileBaseResolution = 0.5;

// Every raster file of the folder itself (not its sub-folders), in the
// order found, each mask in turn.
void list_slot_files(const std::string& folder, CRasterMosaic& mosaic) {
  const std::string base = add_trailing_backslash(folder);
  for (const std::string& mask : raster_file_masks()) {
    std::vector<std::string> names;
    find_files(nullptr, names, folder, mask, false);
    for (const std::string& name : names) AddRasterFile(mosaic, base + name);
  }
}

}  // namespace

std::string CTolmviewV2Doc::GetOrtofotoTilePath(int32_t orthophoto_id) {
  if (main_session == 0) return {};
  map_layer* layer = map.find_layer(service_layer_name("gis", kTileTable));
  if (layer == nullptr || layer->is_selection() || layer->recordset() == nullptr) return {};
  if (layer->recordset()->seek_key(int_to_string(orthophoto_id)) == 0) return {};
  return layer->get_text("tile_path");
}

void CTolmviewV2Doc::LoadOrtofoto(int32_t slot, bool message_mode) {
  if (slot < 0 || slot >= int32_t(ortofoto_slots.size())) return;
  ortofoto_slot& s = ortofoto_slots[size_t(slot)];
  CTolmviewV2App& app = theApp();
  OrtofotoContext context(main_session, map, app.work_folder, ortofoto_local_folder);
  context.extent_message =
      app.message_catalogue.get("err_extension", "ortofoto", context.extent_message.c_str());
  context.error_caption = app.message_catalogue.get("lbl_error", "GLOBAL", "Attenzione");
  ortofoto_data_folder = context.data_folder;
  if (slot == 0) reference_orthophoto_id = s.raster_id;
  current_ortofoto_slot = slot;
  if (!ecw_library_located) {
    LocateEcwLibrary("");
    ecw_library_located = true;
  }
  if (s.folder.empty()) {
    app.ortho_id = s.raster_id;
  } else if (s.mosaic.files.empty()) {
    // Tiles rendered from the slot's files before (an older folder, or a
    // run that ended early) are not this listing's.
    PurgeEcwCache(context.data_folder, slot);
    list_slot_files(s.folder, s.mosaic);
  }

  bool tiled = false;
  if (s.folder.empty() && s.raster_id > 0) {
    const std::string tile_path = GetOrtofotoTilePath(s.raster_id);
    if (!tile_path.empty()) {
      tiled = true;
      CTilePyramid pyramid(tile_path, false, kTileBaseResolution);
      std::string message;
      if (ortofoto_loader &&
          !ortofoto_loader->LoadOrtofotoTiles(raster_connection, pyramid, context, tile_path,
                                              std::string(kOrtofotoLayer), message))
        ui::MessageBox(nullptr, message, context.error_caption, ui::MB_ICONEXCLAMATION | ui::MB_OK);
    }
  }
  if (!tiled && ortofoto_loader)
    ortofoto_loader->LoadOrtofotoImageService(context, s.raster_id, std::string(kOrtofotoLayer),
                                              s.folder, s.ecw_flag, s.mosaic, slot);
  if (delta_foto != nullptr) {
    delta_foto->PointAtSlot(slot, &s.shift_x, &s.shift_y);
    delta_foto->SetDeltaSliders(s.shift_x, s.shift_y);
  }
  app.ApplyOrtofotoShift(link, s.description, message_mode);
  map.invalidate();
}

}  // namespace velmo
