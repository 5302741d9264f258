// The side panel's shapefile layer (tool_panel.h): one file from disk as
// the pickable layer "shapefile" over its layout "shp_struct", with the
// styles "shapefile" and "shapefile_evid" by geometry kind; a second file
// replaces the first. The information command lists the picked features.
#include <string>

#include "client/tolmview_doc.h"
#include "client/views/tool_panel.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr const char* kLayer = "shapefile";
constexpr const char* kPickedLayer = "shapefile_picked";
constexpr const char* kLayout = "shp_struct";
constexpr const char* kPickedStyle = "shapefile_evid";
constexpr int32_t kNoKind = 4;
constexpr int32_t kPolygonKind = 3;
constexpr int32_t kListed = 5;

}  // namespace

void CToolPanel::OnLoadShapefile() {
  ui::FileDialogOptions options;
  options.must_exist = true;
  const auto chosen = ui::ChooseOpenFile(this, options);
  if (!chosen) return;
  LoadShapefile(platform::utf16_to_cp1252(*chosen));
}

bool CToolPanel::LoadShapefile(const std::string& path) {
  CTolmviewV2Doc* doc = document();
  if (!doc) return false;
  map_control& map = doc->map;
  const int32_t kind = map.check_shapefile(path);
  if (kind == kNoKind) return false;
  // A field name outside letters, digits and "_" would break the layout
  // text: the file is refused, and the user told which field.
  std::string odd;
  if (const int32_t field = map.dbf_odd_field(path, odd); field >= 0) {
    const std::string which = odd.empty() ? "Il campo n. " + std::to_string(field + 1) +
                                                " della tabella dello shapefile non ha nome"
                                          : "Il campo \"" + odd +
                                                "\" della tabella dello shapefile ha un nome con "
                                                "caratteri non ammessi";
    ui::MessageBox(this,
                   which + " (solo lettere, cifre e \"_\"): lo shapefile non \xE8 stato caricato.",
                   std::string("Attenzione"), ui::MB_ICONWARNING | ui::MB_OK);
    return false;
  }
  map.remove_layer(kLayer);
  map.remove_recordset(kLayout);
  map.create_recordset(kLayout, map.dbf_column_spec(path));
  map.add_layer(kLayer, geometry_kind(kind), kLayout);
  if (kind == kPolygonKind) {
    map.define_style(kLayer, "fill_color:0,255,120,120;line_color:255,120,120,120;on_off:on");
    map.define_style(kPickedStyle, "fill_color:100,255,255,0;line_color:255,120,120,120;on_off:on");
  } else {
    map.define_style(kLayer,
                     "fill_color:200,255,255,255;line_color:200,0,0,0;line_width:8;on_off:on");
    map.define_style(kPickedStyle,
                     "fill_color:200,0,0,0;line_color:200,255,255,255;on_off:on;line_width:8");
  }
  map.set_layer_style(kLayer, kLayer);
  map.set_layer_style(kPickedStyle, kPickedLayer);
  map.set_env(kLayer, "descr:Shapefile;pickable:on");
  map.load_shapefile(path, kLayer, true, false);
  FillLayerList();
  SetPickLayer(kLayer);
  map.zoom_to_layer(kLayer);
  map.invalidate();
  return true;
}

void CToolPanel::OnZoomShapefile() {
  CTolmviewV2Doc* doc = document();
  if (!doc || !doc->map.find_layer(kLayer)) return;
  doc->map.zoom_to_layer(kLayer);
  doc->map.invalidate();
}

void CToolPanel::OnClearShapefile() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  map_layer* layer = doc->map.find_layer(kLayer);
  if (!layer) return;
  layer->clear();
  doc->map.invalidate();
}

std::string CToolPanel::ShapefileListing() {
  CTolmviewV2Doc* doc = document();
  map_layer* picked = doc ? doc->map.find_layer(kPickedLayer) : nullptr;
  std::string text;
  int32_t count = 0;
  if (picked) {
    const record_schema* layout = picked->recordset() ? picked->recordset()->schema() : nullptr;
    for (picked->first(); !picked->eof(); picked->next(), ++count) {
      if (count >= kListed || !layout) continue;
      for (int32_t c = 0; c < layout->column_count(); ++c)
        text += layout->column_name(c) + " = " + picked->get_text_at(c) + "\n";
      text += "---------------------\n";
    }
  }
  text += "Record trovati: " + std::to_string(count);
  if (count > kListed) text += "\n(mostro solo i primi 5)";
  return text;
}

}  // namespace velmo
