// The side panel's standing entity views, made once per document at the
// first login, after the overlay list and the decode tables: ten fixed
// views, then one overlay view per layer-kind record of ovr_header, each
// with its two map layers, styles, description environment and code lists.
#include <memory>
#include <string>
#include <vector>

#include "client/entities/entita_factory.h"
#include "client/entities/entita_overlay.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/text_utils.h"
#include "platform/base/codepage.h"

namespace velmo {

namespace {

// A fixed view: its class by kind number and its display name in the
// message catalogue, with the text shown when the key is missing; the side
// panel's hooks go to the views that ask for them.
struct fixed_view_row {
  int32_t kind;
  std::string_view section;
  std::string_view key;
  std::u16string_view fallback;
  bool side_panel_hooks;
};

// In creation order.
constexpr fixed_view_row kFixedViews[] = {
    {3, "GLOBAL", "ntt_particelle", u"Particelle", true},
    {5, "GLOBAL", "lbl_suolo", u"", false},
    {11, "GLOBAL", "lbl_piante", u"", false},
    {7, "GLOBAL", "lbl_refresh", u"", false},
    {8, "GLOBAL", "ntt_isole", u"Isole", true},
    {10, "GLOBAL", "ntt_sospensioni", u"Sospensioni", false},
    {12, "GLOBAL", "ntt_poligoni_gps", u"Poligoni", false},
    {13, "GLOBAL", "ntt_scatti", u"Punti", false},
    {14, "GLOBAL", "ntt_fotocampo", u"Foto", false},
    {16, "GLOBAL", "ntt_rilievi_vino", u"Poligoni", false},
};

// Every view's description.
constexpr std::string_view kViewDescriptionSection = "entita";
constexpr std::string_view kViewDescriptionKey = "vista";
constexpr std::u16string_view kViewDescriptionDefault = u"Vista corr.";

constexpr std::string_view kOverlayTable = "OVR_LAYER";

struct overlay_header {
  int32_t id;
  std::u16string name;
};

// The layer-kind overlays of ovr_header, read before any code list is
// asked for.
std::vector<overlay_header> layer_overlays(map_control& map) {
  std::vector<overlay_header> out;
  map_layer* header = map.find_layer("ovr_header");
  if (header == nullptr) return out;
  for (header->first(); !header->eof(); header->next())
    if (compare_nocase(header->get_text("table_name"), kOverlayTable) == 0)
      out.push_back({header->get_long("ovr_id"), header->get_wtext("descrizione")});
  return out;
}

}  // namespace

void CTolmviewV2Doc::CreateEntityViews() {
  if (views_created != 0) return;
  views_created = 1;
  const settings_store& catalogue = theApp().message_catalogue;
  const std::u16string description = catalogue.get_wstring(
      kViewDescriptionKey, kViewDescriptionDefault, kViewDescriptionSection);
  for (const fixed_view_row& row : kFixedViews) {
    std::unique_ptr<entitaBase> view = make_entita(row.kind);
    view->SetKeys(catalogue.get_wstring(row.key, row.fallback, row.section), description,
                  views_created, 0);
    const int32_t before = last_entity_number;
    NewEntita(view.get());
    // The copy gets the hooks: copying an entity keeps only its identity.
    if (row.side_panel_hooks && last_entity_number != before)
      entities.at(last_entity_number)->hooks = side_panel_hooks;
  }

  map.clear_layers("ovr_codici");
  for (const overlay_header& header : layer_overlays(map)) {
    entitaOverlay view;
    view.SetKeys(header.name, description, header.id, 0);
    view.LoadOverlayCodes(map, main_session);
    const std::string part = view.layer + "_part";
    map.add_layer(view.layer, geometry_kind::polygon, "ovr_layer");
    map.add_layer(part, geometry_kind::polygon, "ovr_part_layer");
    map.set_layer_style("ovr_layer", view.layer);
    map.set_layer_style("ovr_layer_evid", view.layer + "_picked");
    map.set_env(view.layer, "descr:" + platform::utf16_to_cp1252(header.name));
    NewEntita(&view);
  }
}

}  // namespace velmo
