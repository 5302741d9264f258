#include "client/views/terrain_view_command.h"

#include <string_view>
#include <variant>

#include "client/dialogs/service_table.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/map_host.h"
#include "client/views/tool_panel.h"
#include "core/bin_store.h"
#include "core/files.h"
#include "core/geometry_simplify.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"
#include "platform/base/numtext.h"
#include "server/service_reply.h"
#include "terrain3d/terrain3d.h"

namespace velmo {

namespace {

constexpr const char* kPickedParcels = "tolmpart_picked";
constexpr const char* kConnectionTag = "gis";

std::u16string wide(const std::string& path) { return platform::cp1252_to_utf16(path); }

std::string number(double v) { return platform::format_fixed(v, 3); }

// The reply's triangles as the model file's lines; the layer is emptied.
std::string take_terrain_lines(map_control& map) {
  const std::string name = service_layer_name(kConnectionTag, kTerrainService);
  std::string text;
  map_layer* layer = map.find_layer(name);
  if (layer == nullptr) return text;
  for (layer->first(); !layer->eof(); layer->next())
    text += number(layer->get_double("x")) + " " + number(layer->get_double("y")) + " " +
            number(layer->get_double("z")) + "\n";
  map.clear_layers(name);
  return text;
}

// The outline of the first picked parcel: its only contour, or the convex
// hull of its contours; empty without a pick.
std::string picked_outline(map_control& map) {
  map_layer* picked = map.find_layer(kPickedParcels);
  if (picked == nullptr) return {};
  picked->first();
  if (picked->eof()) return {};
  const polygon* shape = std::get_if<polygon>(picked->current_geometry());
  if (shape == nullptr || shape->count() < 1) return {};
  polygon hull;
  const vertex_list* contour = &shape->contour[0];
  if (shape->count() > 1) {
    polygon_convex_hull(*shape, hull);
    if (hull.count() < 1) return {};
    contour = &hull.contour[0];
  }
  std::string text;
  for (const geo_point& p : contour->points) text += number(p.x) + " " + number(p.y) + "\n";
  return text;
}

}  // namespace

terrain3d_imports LinkedTerrain3d() {
  terrain3d_imports t;
  t.Create3D = ::Create3D;
  t.LoadModel = ::LoadModel;
  t.LoadTexture = ::LoadTexture;
  t.ApplyTexture = ::ApplyTexture;
  t.LoadParcel = ::LoadParcel;
  t.Reset_dll_3D = ::Reset_dll_3D;
  return t;
}

terrain3d_imports& Terrain3dImports() {
  static terrain3d_imports table = LinkedTerrain3d();
  return table;
}

void InfoSuperficie3D(CTolmviewV2Doc& doc, const std::string& folder) {
  const std::string model = folder + kTerrainModelFile;
  const std::string texture1 = folder + kTerrainTexture1File;
  const std::string texture2 = folder + kTerrainTexture2File;
  const std::string parcel = folder + kTerrainParcelFile;
  for (const std::string* f : {&model, &texture1, &texture2, &parcel})
    if (file_exists(*f)) platform::remove_file(*f);

  map_control& map = doc.map;
  // The view itself, not an edit window: the pictures show the view.
  double left = 0, top = 0, right = 0, bottom = 0;
  map.get_position("COORDS:map;POS:top-left", left, top);
  map.get_position("COORDS:map;POS:bottom-right", right, bottom);
  bin_store params = bin_store::init_marked();
  for (double v : {left, top, right, bottom}) params.put_double(v);
  params.finish();
  service_reply* reply =
      map.execute_service(1, doc.main_session, kMainApplication, kTerrainService, &params, "");
  if (reply == nullptr) return;
  reply->set_handling("svc:layer", true);
  if (!map.wait_replies_default_caption()) return;
  const std::string lines = take_terrain_lines(map);
  if (!platform::write_file_atomic(model, lines)) return;

  if (doc.map_view != nullptr && doc.map_host != nullptr) {
    if (!doc.ortofoto_only.hidden) doc.map_view->ToggleOrtofoto();
    MapHostSaveMapImage(*doc.map_host, texture1);
    if (doc.ortofoto_only.hidden) doc.map_view->ToggleOrtofoto();
    MapHostSaveMapImage(*doc.map_host, texture2);
  }

  const std::string outline = picked_outline(map);
  if (!outline.empty()) platform::write_file_atomic(parcel, outline);

  if (!file_exists(model)) return;
  doc.view_3d_opened = true;
  terrain3d_imports& viewer = Terrain3dImports();
  const int32_t handle = viewer.Create3D(kTerrainWindowTitle, 200, 100, 800, 500);
  if (handle == 0) return;
  viewer.LoadModel(handle, wide(model).c_str());
  if (!file_exists(texture1)) return;
  viewer.LoadTexture(handle, wide(texture1).c_str(), 0);
  if (!file_exists(texture2)) return;
  const std::u16string second = wide(texture2);
  viewer.LoadTexture(handle, second.c_str(), 1);
  viewer.ApplyTexture(handle, second.c_str(), 1);
  if (file_exists(parcel)) viewer.LoadParcel(handle, wide(parcel).c_str());
}

void CToolPanel::OnInfoSuperficie3D() {
  if (CTolmviewV2Doc* doc = document()) InfoSuperficie3D(*doc, theApp().work_folder);
}

}  // namespace velmo
