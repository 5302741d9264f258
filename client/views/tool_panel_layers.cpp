// The side panel's "Layers" tab: the list of the map's described layers,
// the pick layer and the layer commands of toolbar 156. Environment values
// are compared with "on" and "off" without regard to case.
#include <algorithm>
#include <vector>

#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/tool_panel.h"
#include "core/text_utils.h"

namespace velmo {

namespace {

constexpr int kImageOn = 0;
constexpr int kImageOff = 1;
constexpr int kColumnOn = 1;
constexpr int kColumnSnap = 2;
// The map's user-window mode, whose window goes to the map view's callback.
constexpr int32_t kWindowMode = 9;
// The editing tool window's label of the pick layer.

bool env_is(const map_control& map, const std::string& layer, std::string_view key,
            std::string_view value) {
  return compare_nocase(map.get_env(layer, key), value) == 0;
}

}  // namespace

void CToolPanel::FillLayerList() {
  CTolmviewV2Doc* doc = document();
  if (!doc) return;
  doc->layer_rows.clear();
  m_layerList.DeleteAllItems();
  const map_control& map = doc->map;
  struct described {
    std::u16string description;
    std::string name;
  };
  std::vector<described> layers;
  for (const auto& [key, slot] : map.layers()) {
    if (!slot.layer) continue;
    std::u16string d = map.get_layer_env(slot.layer->name, "descr");
    if (!d.empty()) layers.push_back({std::move(d), slot.layer->name});
  }
  // Code unit by code unit, a prefix first: never a locale's collation.
  std::stable_sort(layers.begin(), layers.end(), [](const described& a, const described& b) {
    return a.description < b.description;
  });
  for (const described& l : layers) {
    const int row =
        m_layerList.InsertItem(kReportAppend, l.description,
                               std::vector<std::u16string>{map.get_layer_env(l.name, "on_off"),
                                                           map.get_layer_env(l.name, "snap")});
    if (row < 0) continue;
    m_layerList.SetItemImage(row, 0, env_is(map, l.name, "on_off", "off") ? kImageOff : kImageOn);
    doc->layer_rows[row] = l.name;
  }
}

void CToolPanel::SetPickLayer(const std::string& layer_name) {
  CTolmviewV2Doc* doc = document();
  // While trees are entered or merged the pick does not change.
  if (!doc || doc->pending_action == CTolmviewV2Doc::kPendingTrees) return;
  map_control& map = doc->map;
  for (const auto& [row, name] : doc->layer_rows)
    if (compare_nocase(name, layer_name) == 0 && row != m_layerList.GetSelectionMark()) {
      m_layerList.UnselectAll();
      m_layerList.SelectItem(row);
    }
  doc->current_layer_description =
      theApp().message_catalogue.get_wstring("lbl_Nothing", u"", "GLOBAL");
  if (env_is(map, layer_name, "pickable", "on")) {
    // The control's entry texts drop a key without a value; the value is
    // not read.
    map.set_env(layer_name, "pick_context:on");
    doc->current_layer_description = map.get_layer_env(layer_name, "descr");
  } else {
    map.set_env("tarnoenv", "clear_pick_context");
  }
  if (doc->edit_tools) doc->edit_tools->ShowPickLayer(doc->current_layer_description);
  doc->window_select_layer.clear();
  map.invalidate();
}

std::optional<std::pair<int, std::string>> CToolPanel::SelectedLayer() const {
  CTolmviewV2Doc* doc = document();
  const int row = m_layerList.GetSelectionMark();
  if (!doc || row < 0) return std::nullopt;
  auto it = doc->layer_rows.find(row);
  if (it == doc->layer_rows.end()) return std::nullopt;
  return std::make_pair(row, it->second);
}

void CToolPanel::OnLayerListClick() {
  CTolmviewV2Doc* doc = document();
  const auto selected = SelectedLayer();
  if (!doc || !selected) return;
  SetPickLayer(selected->second);
  for (size_t i = 0; i < doc->overlay_entities.size(); ++i)
    if (compare_nocase(doc->overlay_entities[i]->GetLayerName(), selected->second) == 0)
      doc->current_overlay = static_cast<int32_t>(i);
}

void CToolPanel::OnLayerOn() {
  const auto selected = SelectedLayer();
  if (!selected) return;
  map_control& map = document()->map;
  if (!env_is(map, selected->second, "on_off", "off")) return;
  m_layerList.SetItemText(selected->first, kColumnOn, u"on");
  m_layerList.SetItemImage(selected->first, 0, kImageOn);
  map.set_env(selected->second, "on_off:on");
  map.invalidate();
}

void CToolPanel::OnLayerOff() {
  const auto selected = SelectedLayer();
  if (!selected) return;
  map_control& map = document()->map;
  if (!env_is(map, selected->second, "on_off", "on")) return;
  m_layerList.SetItemText(selected->first, kColumnOn, u"off");
  m_layerList.SetItemImage(selected->first, 0, kImageOff);
  map.set_env(selected->second, "on_off:off");
  map.invalidate();
}

void CToolPanel::OnToggleSnap() {
  const auto selected = SelectedLayer();
  if (!selected) return;
  map_control& map = document()->map;
  const bool off = env_is(map, selected->second, "snap", "off");
  m_layerList.SetItemText(selected->first, kColumnSnap, off ? u"on" : u"off");
  map.set_env(selected->second, off ? "snap:on" : "snap:off");
  map.invalidate();
}

void CToolPanel::OnZoomLayer() {
  const auto selected = SelectedLayer();
  if (!selected) return;
  map_control& map = document()->map;
  map.zoom_to_layer(selected->second);
  map.invalidate();
}

void CToolPanel::OnSelectFromWindow() {
  const auto selected = SelectedLayer();
  if (!selected) return;
  CTolmviewV2Doc& doc = *document();
  if (!env_is(doc.map, selected->second, "on_off", "on") ||
      !env_is(doc.map, selected->second, "pickable", "on") || doc.link.mode() == kWindowMode)
    return;
  doc.window_select_layer = selected->second;
  doc.link.set_mode(kWindowMode, 0);
}

}  // namespace velmo
