// Definition files ("filter:", "style:" and "theme:" blocks). Input: the
// file, loaded as the pseudo-layer "tarnoenv" into a control with a small
// polygon layer; every filter is then applied to the layer, every theme
// asked for each record's style, and the definitions written back. The
// warnings about unreadable styles and unknown filter fields are answered
// by the modal hook.
#include <cstdint>
#include <string>

#include "core/record_filter.h"
#include "fuzz/fuzz_input.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/modal_hooks.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::temp_dir dir("velmo-fuzz");
  static const platform::ui::ScopedModalHooks boxes([] {
    platform::ui::ModalHooks h;
    h.message_box = [](const platform::ui::MessageBoxCall&) { return platform::ui::IDOK; };
    return h;
  }());
  const std::string path = dir.file("defs.txt");
  if (!platform::write_file_atomic(path,
                                   std::string_view(reinterpret_cast<const char*>(data), size)))
    return 0;
  map_control ctl;
  ctl.create_recordset("defs", "TIPO_ISOLA string(3),anno int");
  map_layer* layer = ctl.add_layer("isole", geometry_kind::polygon, "defs");
  recordset& rs = *layer->recordset();
  polygon p;
  p.add_contour(vertex_list{{{1720000, 4630000}, {1720100, 4630000}, {1720100, 4630100}}}, 0);
  rs.add_geometry(p, 1);
  rs.record_at(0)->set_text_at(0, "DIS");
  rs.insert_geometry(2, geometry_value{});
  ctl.load_layer_file("tarnoenv", path, "");
  for (const auto& [name, filter] : ctl.filters()) ctl.apply_filter("isole_picked", name);
  for (const auto& [name, theme] : ctl.themes()) {
    ctl.set_layer_theme(name, "isole");
    for (int32_t slot = 0; slot < rs.count(); ++slot)
      theme->style_on_top(*rs.record_at(slot), rs.geometry_at(slot), rs.kind());
  }
  for (const auto& [name, style] : ctl.styles()) ctl.set_layer_style(name, "isole");
  velmo_fuzz::touch(ctl.definition_text());
  return 0;
}
